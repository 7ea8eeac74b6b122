/*
 * Builds the splash, title, tutorial and debug screens in code and registers them, with the level
 * select and the gallery, as scenes under their ScreenId. The splash, title and tutorial builders
 * make a camera, the persistent objects and a canvas, then add widgets inside a screen frame and
 * hand them to the game component that runs the screen. Clicks are mostly bound by method name,
 * and clips find their targets by child name, so both kinds of string must match. The debug
 * builder makes only a canvas, because it opens over another screen; its rows read and write the
 * live game settings.
 */
#include "content/screens/ScreensContent.h"

#include "content/kit/InnerBorder.h"
#include "content/kit/ScreenAnimators.h"
#include "content/kit/UiKit.h"
#include "content/screens/MapScreens.h"
#include "engine/anim/Animator.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/context/DataAssets.h"
#include "game/context/GameSettings.h"
#include "game/context/LevelInfoObject.h"
#include "game/progress/SaveData.h"
#include "game/scenery/Margins.h"
#include "game/screens/AboutPopup.h"
#include "game/screens/AppBanner.h"
#include "game/screens/ButtonSE.h"
#include "game/screens/DebugPanel.h"
#include "game/screens/ScreenButton.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/Splash.h"
#include "game/screens/Title.h"
#include "game/screens/Tutorial.h"
#include "game/screens/UIAnimation.h"

#include <cstdio>
#include <functional>
#include <string_view>

namespace content
{

using namespace engine;
using game::ScreenId;

namespace
{
// The art must hold a picture and a caption for pages 0 to 4; raise this only together with both.
constexpr int TUTORIAL_PAGES = 5;

// The park, drawn by the world camera behind the title's UI.
void AddParkBackdrop(Engine& p_engine)
{
    struct Layer
    {
        const char* sprite;
        float y;
        Vec2 size;
    };
    // Wide enough for the widest window: the camera shows 2 x 10 x aspect units across.
    constexpr float WIDTH = 80.0f;
    // Listed from back to front, as the sorting order counts up along the list. At orthographic
    // size 10 the camera sees 20 units of height, so a width of 80 fills windows up to four times
    // as wide as they are high. A larger camera size in the title or the tutorial needs wider
    // strips here.
    const Layer layers[] = {
        {"bg/park/layer0", 8.0f, {WIDTH, 40.0f}},  {"bg/park/layer1", -2.5f, {WIDTH, 14.0f}},
        {"bg/park/layer2", -5.0f, {WIDTH, 10.0f}}, {"bg/park/layer3", -5.9f, {WIDTH, 6.0f}},
        {"bg/park/layer4", -9.25f, {WIDTH, 2.5f}}, {"bg/park/layer5", -9.2f, {WIDTH, 3.2f}}};
    int order = 0;
    for (const Layer& layer : layers)
    {
        GameObject& object = p_engine.CreateObject("Backdrop");
        object.GetTransform().SetPosition({0.0f, layer.y, 0.0f});
        auto& renderer = object.AddComponent<SpriteRenderer>(ArtSprite(p_engine, layer.sprite));
        // Tiled repeats the picture over the size set next instead of stretching it to 80 units.
        renderer.SetDrawMode(SpriteDrawMode::Tiled);
        renderer.SetSize(layer.size);
        renderer.SetSortingLayerName("Background");
        renderer.SetSortingOrder(order++);
    }
}

// The size is half the visible height in world units: 10 shows 20. The camera object from
// MakeMainCamera must carry a Camera, as the result is used unchecked.
GameObject& MakeWorldCamera(Engine& p_engine, Color p_background, float p_size)
{
    GameObject& camera = MakeMainCamera(p_engine, p_background);
    camera.GetComponent<Camera>()->SetOrthographicSize(p_size);
    return camera;
}

// ---- Splash -----------------------------------------------------------------------------

void BuildSplash(Engine& p_engine, const ScreensOptions&)
{
    // No world backdrop here, so the camera's size is left as MakeMainCamera sets it.
    MakeMainCamera(p_engine, palette::PAPER);
    AddPersistentObjects(p_engine, ScreenId::SCREEN_SPLASH);
    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    Transform& root = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK).GetTransform();
    ui::Image& logo = AddImage(p_engine, root, "Logo", "ui/splash_logo", {0.0f, 40.0f});
    auto& pulse = logo.GetGameObject().AddComponent<Animator>();
    // The pulse clip has no path, so it writes the logo's own scale; a scale set on this object by
    // hand would be lost.
    pulse.SetController(PULSE_CONTROLLER);
    AddText(p_engine, root, "Credit", "Bramblecode", {0.0f, -420.0f}, {800.0f, 60.0f}, 36.0f,
            {palette::INK.r, palette::INK.g, palette::INK.b, 0.6f}, true);
    p_engine.CreateObject("Splash").AddComponent<game::Splash>();
}

// ---- Title ------------------------------------------------------------------------------

game::AboutPopup& AddAboutPopup(Engine& p_engine, Transform& p_canvas)
{
    ui::RectTransform& root = AddStretched(p_engine, p_canvas, "AboutPopup");
    GameObject& object = root.GetGameObject();
    // The popup clips fade this group and scale the child named "Frame", so both must stay.
    object.AddComponent<ui::CanvasGroup>();
    // Added before the frame, so that it lies beneath it.
    AddDimmer(p_engine, root.GetTransform());
    ui::Image& frame = AddImage(p_engine, root.GetTransform(), "Frame", "ui/popup_about", {});
    frame.SetRaycastTarget(true);
    // The title and the close button reach over the frame's rim on purpose; they are excused by
    // object name, so these strings must match the names given to them below.
    frame.GetGameObject()
        .AddComponent<InnerBorder>()
        .Set({1200.0f, 900.0f}, PANEL_RIM)
        .AllowOverhang("Title")
        .AllowOverhang("Close");
    Transform& inside = frame.GetTransform();
    AddImage(p_engine, inside, "Title", "ui/label_about", {0.0f, 420.0f});

    // The licence text in a vertical scroll view.
    ui::RectTransform& viewport = AddRect(p_engine, inside, "Viewport", {-20.0f, -30.0f}, {1010.0f, 720.0f});
    viewport.GetGameObject().AddComponent<ui::RectMask>();
    auto& catcher = viewport.GetGameObject().AddComponent<ui::Image>();
    catcher.SetColor({1.0f, 1.0f, 1.0f, 0.0f}); // invisible, but catches the drag
    // The column of paragraphs the popup lays out; the two styles are its models, not shown.
    ui::RectTransform& content = AddRect(p_engine, viewport.GetTransform(), "Column", {}, {980.0f, 720.0f});
    // Hung by its top edge from the viewport's top, so the column grows downwards as paragraphs
    // are added and the text starts at the top. The position is set last because it is measured
    // from the anchors and the pivot.
    content.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    ui::Text& heading = AddText(p_engine, content.GetTransform(), "HeadingStyle", "", {}, {980.0f, 80.0f},
                                44.0f, palette::INK, true);
    heading.SetAlignment(ui::HorizontalAlignment::Center, ui::VerticalAlignment::Top);
    ui::Text& text =
        AddText(p_engine, content.GetTransform(), "TextStyle", "", {}, {980.0f, 40.0f}, 24.0f, palette::INK);
    text.SetAlignment(ui::HorizontalAlignment::Left, ui::VerticalAlignment::Top);
    auto& scroll = viewport.GetGameObject().AddComponent<ui::ScrollRect>();
    scroll.SetContent(&content);
    scroll.SetHorizontal(false);

    // Its top stops short of the close button in the frame's corner.
    ui::Image& track =
        AddImage(p_engine, inside, "Scrollbar", "", {525.0f, -50.0f}, {0.5f, 0.5f}, {24.0f, 680.0f});
    // The track runs from y -390 to 290. Its foot is level with the viewport's, which spans -390
    // to 330.
    track.SetColor({palette::INK.r, palette::INK.g, palette::INK.b, 0.15f});
    track.SetRaycastTarget(true);
    ui::RectTransform& area = AddStretched(p_engine, track.GetTransform(), "Sliding Area");
    ui::Image& handle =
        AddImage(p_engine, area.GetTransform(), "Handle", "", {}, {0.5f, 0.5f}, {24.0f, 100.0f});
    handle.SetColor({0.96f, 0.55f, 0.35f, 1.0f});
    handle.SetRaycastTarget(true);
    auto& scrollbar = track.GetGameObject().AddComponent<ui::Scrollbar>();
    // The value grows upwards, so the handle stands at the top for the start of the text.
    scrollbar.SetDirection(ui::UiDirection::BottomToTop);
    scrollbar.SetHandleRect(&handle.GetRectTransform());
    scrollbar.SetTargetGraphic(&handle);
    scroll.SetVerticalScrollbar(&scrollbar);

    // The popup is handed the finished column, its two model texts, the scrollbar and the
    // animator; they are all built above so that it can be wired in one place.
    auto& popup = object.AddComponent<game::AboutPopup>();
    popup.SetColumn(&content);
    popup.SetHeadingStyle(&heading);
    popup.SetParagraphStyle(&text);
    popup.SetScrollbar(&scrollbar);
    auto& animator = AddUiAnimator(object, POPUP_CONTROLLER);
    popup.SetAnimator(&animator);

    game::AnimButton& close = AddAnimButton(p_engine, inside, "Close", "ui/button_close", {560.0f, 410.0f});
    close.GetGameObject().AddComponent<game::ButtonSE>().SetIsBackButton(true);
    // "Hide" is a string looked up on the popup's object, so renaming the method means changing it
    // here too.
    BindClick(close, object, "Hide");
    // Switched off last, once the wiring is done; the title's About button opens it.
    object.SetActive(false);
    return popup;
}

game::AppBanner& AddBanner(Engine& p_engine, Transform& p_parent)
{
    // Anchored to the bottom middle: 130 up and 200 high leaves 30 units free below the banner.
    ui::RectTransform& root =
        AddRect(p_engine, p_parent, "Banner", {0.0f, 130.0f}, {1000.0f, 200.0f}, {0.5f, 0.0f});
    GameObject& object = root.GetGameObject();
    ui::Image& image = AddImage(p_engine, root.GetTransform(), "Image", "ui/banner_0", {});
    image.SetRaycastTarget(true);
    auto& button = image.GetGameObject().AddComponent<ui::Button>();
    // The animator goes on the banner's root because the clip fades the child by the path "Image".
    // The AppBanner, whose functions the clip's events name, is on the same object.
    auto& animator = object.AddComponent<Animator>();
    animator.SetController(BANNER_CONTROLLER);
    auto& banner = object.AddComponent<game::AppBanner>();
    banner.SetAnimator(&animator);
    banner.SetBannerImage(&image);
    // Pairs of picture and page to open. The first picture is the one the image was created with,
    // so the banner starts out matching its list.
    banner.SetBanners({{ArtSprite(p_engine, "ui/banner_0"), "https://www.libsdl.org/"},
                       {ArtSprite(p_engine, "ui/banner_1"), "https://box2d.org/"},
                       {ArtSprite(p_engine, "ui/banner_2"), "https://www.debian.org/"}});
    // The button is on the image, but OpenApp belongs to the banner on the root.
    BindClick(button, object, "OpenApp");
    return banner;
}

// A gentle idle pulse on a holder of p_child's place, started p_offset seconds into its loop,
// so that the title's buttons breathe one after another rather than in step.
Transform& IdleHolder(Engine& p_engine, Transform& p_parent, const std::string& p_name, Vec2 p_position,
                      float p_offset)
{
    // The pulse and the button clips both write localScale, so the pulse gets an object of its
    // own: the button inside can shrink and bounce while the holder breathes, and the two scales
    // multiply. A name of "Play" gives a holder called "PlayIdle".
    ui::RectTransform& holder = AddRect(p_engine, p_parent, p_name + "Idle", p_position, {10.0f, 10.0f});
    AddUiAnimator(holder.GetGameObject(), PULSE_CONTROLLER);
    holder.GetGameObject().AddComponent<game::UIAnimation>(p_offset);
    return holder.GetTransform();
}

void BuildTitle(Engine& p_engine, const ScreensOptions& p_options)
{
    // The size of 10 is the one the park strips are measured for.
    MakeWorldCamera(p_engine, Color::Hex(0xBFE8FF), 10.0f);
    AddPersistentObjects(p_engine, ScreenId::SCREEN_TITLE);
    AddParkBackdrop(p_engine);
    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    Transform& root = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK).GetTransform();
    auto& title = canvas.AddComponent<game::Title>();
    // On the frame's area, whose children (Logo, TapText, Buttons) its clips animate.
    auto& animator = root.GetGameObject().AddComponent<Animator>();
    animator.SetController(TITLE_CONTROLLER);
    title.SetAnimator(&animator);

    ui::Image& logo = AddImage(p_engine, root, "Logo", "ui/title_logo", {0.0f, 250.0f});
    // The title clips write only the logo's rotation, so this scale stays.
    logo.GetTransform().SetLocalScale({0.9f, 0.9f, 1.0f});

    ui::RectTransform& tapText = AddRect(p_engine, root, "TapText", {0.0f, -130.0f}, {504.0f, 108.0f});
    // The prompt is a picture only and lets taps through to whatever lies behind it.
    tapText.GetGameObject()
        .AddComponent<ui::Image>(ArtSprite(p_engine, "ui/label_tap_to_start"))
        .SetRaycastTarget(false);
    // Starts hidden; the Intro clip switches it on, and Idle and Outro switch it off.
    tapText.GetGameObject().SetActive(false);
    title.SetTapText(&tapText.GetGameObject());
    title.SetTapToStartClip(p_engine.GetSubsystem<AudioSystem>().LoadClip("audio/se/tap_to_start"));

    ui::RectTransform& buttons = AddStretched(p_engine, root, "Buttons");
    // The Idle and Outro clips write this group's alpha, which fades everything placed in the row
    // together, the banner included.
    buttons.GetGameObject().AddComponent<ui::CanvasGroup>();
    Transform& row = buttons.GetTransform();
    // The offsets grow from left to right: Tutorial at x -340 starts at 0, Play at 0 starts at 0.5
    // and Gallery at 340 starts at 1.0, so the pulse seems to travel along the row.
    game::ScreenButton& play =
        AddScreenButton(p_engine, IdleHolder(p_engine, row, "Play", {0.0f, -60.0f}, 0.5f), "Play",
                        "ui/button_wide_play", {}, ScreenId::SCREEN_LEVELSELECT);
    title.SetPlayButton(&play);
    game::ScreenButton& tutorial =
        AddScreenButton(p_engine, IdleHolder(p_engine, row, "Tutorial", {-340.0f, -60.0f}, 0.0f), "Tutorial",
                        "ui/button_tutorial", {}, ScreenId::SCREEN_TUTORIAL);
    title.SetTutorialButton(&tutorial.GetGameObject());
    AddScreenButton(p_engine, IdleHolder(p_engine, row, "Gallery", {340.0f, -60.0f}, 1.0f), "Gallery",
                    "ui/button_gallery", {}, ScreenId::SCREEN_COLLECTION);
    // The level editor, in the corner across from About.
    AddScreenButton(p_engine, row, "Editor", "ui/button_editor", {110.0f, -110.0f}, ScreenId::SCREEN_EDITOR,
                    {0.0f, 1.0f});
    // The corner buttons have no idle holder and stay still.
    game::AnimButton& about =
        AddAnimButton(p_engine, row, "About", "ui/button_about", {-110.0f, -110.0f}, {1.0f, 1.0f});
    about.GetGameObject().AddComponent<game::ButtonSE>().SetClip(
        p_engine.GetSubsystem<AudioSystem>().LoadClip("audio/se/popup_open"));
    // The target is the canvas because the Title component, which has ShowAbout, sits there and
    // not on the frame's area.
    BindClick(about, canvas, "ShowAbout");
    title.SetBanner(&AddBanner(p_engine, row));

    // A child of the canvas added after the frame, so the popup and its dimmer lie over all the
    // title's widgets.
    title.SetAboutPopup(&AddAboutPopup(p_engine, canvas.GetTransform()));
    // Null when the debug option is off.
    title.SetDebugButton(AddDebugButton(p_engine, root, p_options));
}

// ---- Tutorial ---------------------------------------------------------------------------

void BuildTutorial(Engine& p_engine, const ScreensOptions& p_options)
{
    MakeWorldCamera(p_engine, Color::Hex(0xBFE8FF), 10.0f);
    AddPersistentObjects(p_engine, ScreenId::SCREEN_TUTORIAL);
    AddParkBackdrop(p_engine);
    GameObject& canvas = MakeCanvas(p_engine, "Canvas", 0);
    Transform& root = AddScreenFrame(p_engine, canvas.GetTransform(), palette::INK).GetTransform();

    AddImage(p_engine, root, "Board", "ui/popup_frame", {0.0f, 0.0f});
    AddImage(p_engine, root, "Header", "ui/label_how_to_play", {0.0f, 356.0f})
        .GetTransform()
        .SetLocalScale({0.8f, 0.8f, 1.0f});
    // The picture and the caption start on page 0, the same art as the first entries of the page
    // lists below.
    ui::Image& picture = AddImage(p_engine, root, "Picture", "tutorial/tutorial_0", {0.0f, 10.0f});
    picture.GetTransform().SetLocalScale({0.76f, 0.76f, 1.0f});
    ui::Image& caption = AddImage(p_engine, root, "Caption", "tutorial/caption_0", {0.0f, -320.0f});
    caption.GetTransform().SetLocalScale({0.8f, 0.8f, 1.0f});

    auto& tutorial = canvas.AddComponent<game::Tutorial>();
    tutorial.SetPanelImage(&picture);
    tutorial.SetPanelText(&caption);
    std::vector<SpritePtr> pictures, captions;
    // Both lists are filled in one pass, so a picture and its caption share an index: page 3 is
    // tutorial_3 with caption_3.
    for (int page = 0; page < TUTORIAL_PAGES; ++page)
    {
        pictures.push_back(ArtSprite(p_engine, "tutorial/tutorial_" + std::to_string(page)));
        captions.push_back(ArtSprite(p_engine, "tutorial/caption_" + std::to_string(page)));
    }
    // The lists are moved away here and must not be used afterwards.
    tutorial.SetPages(std::move(pictures), std::move(captions));

    // The page arrows breathe, one after the other.
    game::AnimButton& left =
        AddAnimButton(p_engine, IdleHolder(p_engine, root, "Previous", {-700.0f, 10.0f}, 0.0f), "Previous",
                      "ui/button_previous", {});
    // The arrows call the Tutorial on the canvas by method name.
    BindClick(left, canvas, "PreviousPage");
    game::AnimButton& right = AddAnimButton(
        p_engine, IdleHolder(p_engine, root, "Next", {700.0f, 10.0f}, 1.0f), "Next", "ui/button_next", {});
    BindClick(right, canvas, "NextPage");
    // The buttons themselves are passed, not their idle holders, so the holders stay active
    // whatever the tutorial does with the arrows.
    tutorial.SetPageButtons(&left.GetGameObject(), &right.GetGameObject());

    game::BackButton& back = AddBackButton(p_engine, root, {110.0f, -110.0f}, ScreenId::SCREEN_TITLE);
    // Anchored to the bottom right corner, opposite the back button in the top left one.
    game::ScreenButton& levels =
        AddScreenButton(p_engine, root, "LevelSelect", "ui/button_levels", {-110.0f, 110.0f},
                        ScreenId::SCREEN_LEVELSELECT, {1.0f, 0.0f});
    tutorial.SetExitButtons(back, &levels.GetGameObject());
    AddDebugButton(p_engine, root, p_options);
}

// ---- Debug panel (loaded on top of another screen) --------------------------------------

struct Tuning
{
    // Shown as the row's label and used as its object name; a name starting with "Margin" also
    // gets its changes applied at once.
    const char* name;
    // Both accessors speak float, whatever type the setting has, so that one slider row serves
    // them all.
    std::function<float()> get;
    std::function<void(float)> set;
    float min;
    float max;
    // Makes the slider move in whole steps and the value print without decimals.
    bool whole;
};

// The accessors hold references to the fields of the settings object, not copies, so that object
// must outlive the sliders that use them.
std::vector<Tuning> TuningValues(engine::Engine& p_engine)
{
    game::GameSettings& settings = game::GameSettings::Instance(p_engine);
    auto f = [](float& p_value)
    {
        return std::pair<std::function<float()>, std::function<void(float)>>{
            [&p_value] { return p_value; }, [&p_value](float v) { p_value = v; }};
    };
    // The cast drops any fraction, which costs nothing as long as integer settings are added with
    // p_whole true: a slider at 120.0 stores 120.
    auto i = [](int& p_value)
    {
        return std::pair<std::function<float()>, std::function<void(float)>>{
            [&p_value] { return static_cast<float>(p_value); },
            [&p_value](float v) { p_value = static_cast<int>(v); }};
    };
    std::vector<Tuning> values;
    // p_access is the pair made by f or i: the getter first, then the setter.
    auto add = [&](const char* p_name, auto p_access, float p_min, float p_max, bool p_whole) {
        values.push_back({p_name, p_access.first, p_access.second, p_min, p_max, p_whole});
    };
    add("Acceleration", f(settings.m_Acceleration), 0.0f, 10.0f, false);
    add("MaxVelocity", f(settings.m_MaxVelociy), 0.0f, 40.0f, false);
    add("MaxVelocityFloor", f(settings.m_MaxVelocityOnFloor), 0.0f, 20.0f, false);
    add("GravityRate", f(settings.m_GravityRate), 0.0f, 6.0f, false);
    add("LineLifetime", f(settings.m_LineLifetime), 0.0f, 15.0f, false);
    add("LineDistance", f(settings.m_LineDistanceTreshold), 0.0f, 5.0f, false);
    add("RampForce", f(settings.m_RampForce), 0.0f, 60.0f, false);
    add("CamOffset", f(settings.m_CamOffset), 0.0f, 15.0f, false);
    add("MarginTop", i(settings.m_MarginTop), 0.0f, 200.0f, true);
    add("MarginBottom", i(settings.m_MarginBottom), 0.0f, 200.0f, true);
    return values;
}

// Gives 3.14159 as "3.14", or 120 as "120" when whole. snprintf cuts longer text to the buffer's
// 31 characters, far more than the slider ranges here need.
std::string Format(float p_value, bool p_whole)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, p_whole ? "%.0f" : "%.2f", static_cast<double>(p_value));
    return buffer;
}

// One row of the tuning panel at height p_y: the setting's name, a slider and its value.
void AddTuningRow(Engine& p_engine, Transform& p_root, game::DebugPanel& p_panel, const Tuning& p_tuning,
                  float p_y)
{
    AddText(p_engine, p_root, p_tuning.name, p_tuning.name, {-330.0f, p_y}, {300.0f, 52.0f}, 28.0f,
            palette::INK)
        .SetAlignment(ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle);
    ui::Text& value = AddText(p_engine, p_root, "Value", Format(p_tuning.get(), p_tuning.whole),
                              {390.0f, p_y}, {140.0f, 52.0f}, 28.0f, palette::INK);
    // m_Values and m_Sliders each gain one entry per row, in the same order, so an index means the
    // same setting in both.
    p_panel.m_Values.emplace_back(&value);

    ui::Image& track = AddImage(p_engine, p_root, "Slider", "", {60.0f, p_y}, {0.5f, 0.5f}, {420.0f, 22.0f});
    track.SetColor({palette::INK.r, palette::INK.g, palette::INK.b, 0.2f});
    track.SetRaycastTarget(true);
    ui::RectTransform& fillArea = AddStretched(p_engine, track.GetTransform(), "Fill Area");
    // The fill starts with no size of its own; the slider is given its rectangle below and shows
    // the value with it.
    ui::Image& fill = AddImage(p_engine, fillArea.GetTransform(), "Fill", "", {}, {0.5f, 0.5f}, {0.0f, 0.0f});
    fill.SetColor({0.96f, 0.55f, 0.35f, 1.0f});
    ui::RectTransform& handleArea = AddStretched(p_engine, track.GetTransform(), "Handle Area");
    ui::Image& handle = AddImage(p_engine, handleArea.GetTransform(), "Handle", "ui/star_small_full", {});
    auto& slider = track.GetGameObject().AddComponent<ui::Slider>();
    // The range and the step come before the value, so that the starting value is placed on the
    // final scale.
    slider.SetRange(p_tuning.min, p_tuning.max);
    slider.SetWholeNumbers(p_tuning.whole);
    slider.SetFillRect(&fill.GetRectTransform());
    slider.SetHandleRect(&handle.GetRectTransform());
    slider.SetTargetGraphic(&handle);
    // The start value is set before the listener is added, so building a row writes nothing back
    // to the setting.
    slider.SetValue(p_tuning.get(), false);
    // The tuning is captured by copy because the caller's list is gone once the scene is built.
    // The text is held through a Ref and checked at each change, since it may have been destroyed
    // by then.
    slider.OnValueChanged().AddListener(
        [p_tuning, text = Ref<ui::Text>(value)](float p_value)
        {
            // The label reads the setting back after the write, so it shows what was stored, not
            // what the slider sent.
            p_tuning.set(p_value);
            if (ui::Text* live = text.Get())
                live->SetText(Format(p_tuning.get(), p_tuning.whole));
        });
    p_panel.m_Sliders.emplace_back(&slider);
}

// The toggle that unlocks every level (kept in the save file).
void AddUnlockToggle(Engine& p_engine, Transform& p_root, game::DebugPanel& p_panel)
{
    ui::Image& box = AddImage(p_engine, p_root, "UnlockToggle", "ui/star_small_empty", {-440.0f, -322.0f});
    box.SetRaycastTarget(true);
    ui::Image& check = AddImage(p_engine, box.GetTransform(), "Check", "ui/star_small_full", {});
    auto& unlock = box.GetGameObject().AddComponent<ui::Toggle>();
    unlock.SetGraphic(&check);
    unlock.OnValueChanged().AddListener(
        [&p_engine](bool p_on)
        {
            // Switching off does nothing: this unlocks levels and never locks them again.
            if (!p_on)
                return;
            // The loops unlock the stages of all characters in memory, and the single Save after
            // them writes the file once instead of once per level.
            game::SaveData& save = game::SaveData::Instance(p_engine);
            for (int c = 0; c < game::CHARACTER_COUNT; ++c)
                for (int level = 0; level < game::STAGES_PER_CHARACTER; ++level)
                    save.UnlockStage(static_cast<game::CharacterId>(c), level);
            save.Save();
        });
    AddText(p_engine, p_root, "UnlockLabel", "Unlock every level", {-170.0f, -322.0f}, {480.0f, 52.0f}, 28.0f,
            palette::INK)
        .SetAlignment(ui::HorizontalAlignment::Left, ui::VerticalAlignment::Middle);
    p_panel.m_UnlockToggle = &unlock;
}

void BuildDebug(Engine& p_engine, const ScreensOptions&)
{
    // 900 lies above the screens' canvases at 0 and below the overlay at 1000, so the transition
    // and the save notice still cover the panel.
    GameObject& canvas = MakeCanvas(p_engine, "DebugCanvas", 900);
    Transform& root = canvas.GetTransform();
    AddDimmer(p_engine, root);
    AddImage(p_engine, root, "Panel", "ui/popup_frame", {0.0f, 0.0f});
    AddText(p_engine, root, "Title", "Tuning (this run only)", {0.0f, 354.0f}, {900.0f, 70.0f}, 40.0f,
            palette::PAPER, true);
    auto& panel = canvas.AddComponent<game::DebugPanel>();

    // A local copy, because the margin setters are wrapped before the rows take their own copies.
    // The wrapper keeps the old setter by value; calling through tuning.set instead would make it
    // call itself.
    std::vector<Tuning> values = TuningValues(p_engine);
    // The margin bars of the screen underneath follow their sliders at once.
    for (Tuning& tuning : values)
        if (std::string_view(tuning.name).starts_with("Margin"))
            tuning.set = [set = tuning.set, &p_engine](float p_value)
            {
                set(p_value);
                // Looked up at each change, so it reaches whichever margin bars exist at that
                // moment.
                for (game::Margins* margins : p_engine.FindObjectsOfType<game::Margins>())
                    margins->Apply();
            };
    // Ten rows at 58 units apart run from 262 down to -260. An eleventh would land at -318, on top
    // of the unlock toggle at -322, so a new setting needs tighter rows or a lower toggle.
    float y = 262.0f;
    for (const Tuning& tuning : values)
    {
        AddTuningRow(p_engine, root, panel, tuning, y);
        y -= 58.0f;
    }

    AddUnlockToggle(p_engine, root, panel);

    game::AnimButton& close = AddAnimButton(p_engine, root, "Close", "ui/button_close", {520.0f, 370.0f});
    close.GetGameObject().AddComponent<game::ButtonSE>().SetIsBackButton(true);
    // The screen manager is looked up when the button is pressed, not when the panel is built, and
    // the press does nothing if there is none.
    close.OnClick().AddListener(
        [&p_engine]
        {
            if (game::ScreenManager* screens = game::ScreenManager::Instance(p_engine))
                screens->HideDebug();
        });
}
} // namespace

void RegisterScreensContent(Engine& p_engine, ScreensOptions p_options)
{
    // The level list is read only when no level entries are loaded yet, so entries already there
    // are kept.
    if (p_engine.GetResources().LoadAllAssets<game::LevelInfoObject>("LevelInfo").empty())
        game::DataAssets::LoadLevelList(p_engine);
    RegisterGalleryTemplates(p_engine);
    // The options are copied into the lambdas because the builders run when a scene loads, long
    // after this function has returned. The builder gets the engine that loads the scene, passed
    // in as p_target.
    auto scene = [&p_engine, p_options](ScreenId p_id, const char* p_name,
                                        void (*p_build)(Engine&, const ScreensOptions&))
    {
        // The scene's number is the ScreenId's own value, so reordering that enum renumbers the
        // scenes.
        p_engine.RegisterScene(static_cast<int>(p_id), p_name,
                               [p_options, p_build](Engine& p_target, Scene&)
                               { p_build(p_target, p_options); });
    };
    scene(ScreenId::SCREEN_SPLASH, "Splash", BuildSplash);
    scene(ScreenId::SCREEN_TITLE, "Title", BuildTitle);
    scene(ScreenId::SCREEN_LEVELSELECT, "LevelSelect", BuildLevelSelect);
    scene(ScreenId::SCREEN_COLLECTION, "Gallery", BuildGallery);
    scene(ScreenId::SCREEN_TUTORIAL, "Tutorial", BuildTutorial);
    scene(ScreenId::SCREEN_DEBUG, "Debug", BuildDebug);
}

} // namespace content

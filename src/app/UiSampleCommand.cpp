// chalkdash ui-sample: a screen of UI over the world — an animated popup shown and hidden
// through its "IsShowing" bool (the hide clip ends with an event), buttons, a toggle, a slider,
// texts in Latin and Japanese, a filled bar and a scrolling list. Headless, a short script of
// taps and a drag runs through the real input path before the screenshot is taken.
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/GameOptions.h"
#include "app/NumberOption.h"
#include "app/SampleCommand.h"
#include "content/kit/Fonts.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <tuple>

namespace app
{

namespace
{
using namespace engine;
namespace ui = engine::ui;

// Found from the build's asset path: "/src/assets" gives "/src/tests/fixtures". The macro must not
// end in a slash, or parent_path() would strip only the slash and not the last folder.
std::filesystem::path FixtureFolder()
{
    return std::filesystem::path(CHALKDASH_SOURCE_ASSETS).parent_path() / "tests" / "fixtures";
}

// The sample's popup: shown and hidden through the animator's "IsShowing"; the hide clip's
// end event deactivates it and reports back.
class SamplePopup final : public Component
{
  public:
    // The hide clip's event reaches this component by the operation's name, so the string must
    // stay the same as the one in the clip.
    void Awake() override
    {
        RegisterOperation("OnHideAnimEnded", [this](const OperationArgs&) { OnHideAnimEnded(); });
    }
    // The object is inactive between shows, so it is activated before its animator is told to
    // play.
    void Show()
    {
        GetGameObject().SetActive(true);
        GetComponent<Animator>()->SetBool("IsShowing", true);
        m_isShowing = true;
    }
    // Only starts the hide: the object stays active so that the clip can play, and OnHideAnimEnded
    // does the rest. A second call while the clip runs finds the bool already false and does
    // nothing.
    void Hide()
    {
        Animator* animator = GetComponent<Animator>();
        if (animator->GetBool("IsShowing"))
            animator->SetBool("IsShowing", false);
    }
    // Stays true while the hide clip plays, unlike the animator's bool of the same name, which
    // Hide clears at once.
    bool IsShowing() const { return m_isShowing; }
    std::function<void()> onHide;

  private:
    // onHide runs with the object already inactive but with IsShowing() still true, since the flag
    // is cleared last.
    void OnHideAnimEnded()
    {
        GetGameObject().SetActive(false);
        if (onHide)
            onHide();
        m_isShowing = false;
    }
    bool m_isShowing = false;
};

// Writes the bar's fill as a percentage next to it.
class FillLabel final : public Component
{
  public:
    FillLabel(ui::Image& p_bar, ui::Text& p_label) : m_bar(&p_bar), m_label(&p_label) {}
    void LateUpdate() override
    {
        // Adding 0.5 before the cast rounds to the nearest whole percent: a fill of 0.896 gives
        // 90.1 and shows "90%", where plain truncation would show "89%".
        if (m_bar && m_label)
            m_label->SetText(std::to_string(static_cast<int>(m_bar->GetFillAmount() * 100.0f + 0.5f)) + "%");
    }

  private:
    Ref<ui::Image> m_bar;
    Ref<ui::Text> m_label;
};

// Declared ahead because Builder's methods take it by reference; it is defined before their
// bodies, which need its fields.
struct SampleScene;

// Builds the sample's UI on its canvas, one part at a time.
struct Builder
{
    // BuildUiSample fills the engine and the canvas by position in braces, so these two must stay
    // first and in this order.
    Engine& engine;
    Transform& canvas;
    const Color ink = Color::Hex(0xF4F1E8);

    void List(const std::filesystem::path& p_art, SampleScene& p_scene);
    void Bar();
    ui::Text& Controls(SampleScene& p_scene);
    void Popup(SampleScene& p_scene, ui::Text& p_status);

    // Places an object by a single anchor point. With both anchors equal the size delta is the
    // plain size, so anchor {0, 0.5}, position {400, -40} and size {560, 760} span 120 to 680 from
    // the parent's left edge. An existing RectTransform is reused, so this can be called on
    // objects that already have one.
    ui::RectTransform& Rect(GameObject& p_object, Vec2 p_anchor, Vec2 p_position, Vec2 p_size,
                            Vec2 p_pivot = {0.5f, 0.5f})
    {
        auto* rect = p_object.GetComponent<ui::RectTransform>();
        if (rect == nullptr)
            rect = &p_object.AddComponent<ui::RectTransform>();
        rect->SetAnchors(p_anchor, p_anchor);
        rect->SetPivot(p_pivot);
        rect->SetSizeDelta(p_size);
        rect->SetAnchoredPosition(p_position);
        return *rect;
    }
    ui::Image& Box(const std::string& p_name, Transform& p_parent, Vec2 p_anchor, Vec2 p_position,
                   Vec2 p_size, Color p_color)
    {
        GameObject& object = engine.CreateObject(p_name, &p_parent);
        auto& image = object.AddComponent<ui::Image>();
        image.SetColor(p_color);
        Rect(object, p_anchor, p_position, p_size);
        return image;
    }
    // With the anchors on opposite corners the size delta is relative to the parent, so zero means
    // exactly the parent's size.
    void Stretch(ui::RectTransform& p_rect)
    {
        p_rect.SetAnchors({0, 0}, {1, 1});
        p_rect.SetSizeDelta({0, 0});
        p_rect.SetAnchoredPosition({0, 0});
    }
    // The text gets an object of its own that fills p_parent, so callers set the text's place and
    // size through the parent. It is no raycast target, which leaves a tap on a caption to the box
    // behind it.
    ui::Text& Label(const std::string& p_name, Transform& p_parent, const std::string& p_text,
                    const std::filesystem::path& p_font, float p_size, Color p_color,
                    ui::HorizontalAlignment p_align = ui::HorizontalAlignment::Center)
    {
        GameObject& object = engine.CreateObject(p_name, &p_parent);
        auto& text = object.AddComponent<ui::Text>();
        text.SetText(p_text);
        text.SetFont(p_font);
        text.SetFontSize(p_size);
        text.SetColor(p_color);
        text.SetAlignment(p_align, ui::VerticalAlignment::Middle);
        text.SetRaycastTarget(false);
        Stretch(text.GetRectTransform());
        return text;
    }
    // The caption's font size follows the button's height: 110 gives 46.2. The caption is dark; a
    // button with a dark box has to recolour it afterwards, as Popup does.
    ui::Button& MakeButton(const std::string& p_name, Transform& p_parent, Vec2 p_anchor, Vec2 p_position,
                           Vec2 p_size, Color p_color, const std::string& p_caption)
    {
        ui::Image& image = Box(p_name, p_parent, p_anchor, p_position, p_size, p_color);
        Label("Caption", image.GetTransform(), p_caption, content::TitleFont(), p_size.y * 0.42f,
              Color::Hex(0x1E2B24));
        return image.GetGameObject().AddComponent<ui::Button>();
    }
};

std::shared_ptr<const AnimatorController> BarController()
{
    // Built in code: one looping state whose clip fills the bar and empties it again.
    auto controller = std::make_shared<AnimatorController>("sample-bar");
    auto clip = std::make_shared<AnimationClip>();
    clip->SetName("Fill");
    // Two seconds up from 0.1 to 0.9 and two back down. The first and last values are equal, so
    // the loop has no jump.
    clip->AddCurve("", AnimatedProperty::FillAmount,
                   AnimationCurve({{0.0f, 0.1f}, {2.0f, 0.9f}, {4.0f, 0.1f}}, CurveInterpolation::Smooth));
    AnimatorState state;
    state.name = "Filling";
    state.clip = clip;
    state.loop = true;
    controller->AddState(std::move(state));
    return controller;
}

// The parts that later steps need: Controls and Popup fill in the buttons, List the list,
// BuildUiSample the canvas. SampleScript then finds its tap and drag points through them.
struct SampleScene
{
    Ref<ui::Button> showButton;
    Ref<ui::Button> closeButton;
    Ref<ui::ScrollRect> list;
    Ref<ui::Canvas> canvas;
};

// The main camera over the world under the UI: the chalk board and a few runners.
void BuildWorld(Engine& p_engine, const std::filesystem::path& p_art)
{
    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0, 0, -10});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetBackgroundColor(Color::Hex(0x22382B));

    GameObject& board = p_engine.CreateObject("Board");
    auto& boardRenderer =
        board.AddComponent<SpriteRenderer>(Sprite::Create(Texture::LoadFile(p_art / "chalk_tile.svg")));
    boardRenderer.SetDrawMode(SpriteDrawMode::Tiled);
    boardRenderer.SetSize({40, 12});
    // Keeps the board behind the runners, which leave their sorting order unset.
    boardRenderer.SetSortingOrder(-100);
    SpritePtr runner = Sprite::Create(Texture::LoadFile(p_art / "runner.svg"));
    for (int i = 0; i < 3; ++i)
    {
        GameObject& figure = p_engine.CreateObject("Runner");
        // Puts the three runners at x = -1, 1.2 and 3.4.
        figure.GetTransform().SetPosition({-1.0f + 2.2f * i, -4.0f, 0});
        figure.AddComponent<SpriteRenderer>(runner);
    }
}

// The scrolling list with its scrollbar.
void Builder::List(const std::filesystem::path& p_art, SampleScene& p_scene)
{
    ui::Image& viewport = Box("List", canvas, {0, 0.5f}, {400, -40}, {560, 760}, Color::Hex(0x000000, 0.35f));
    // The page below is far taller than this 760 high box, so the mask has to cut off the rows
    // outside it.
    viewport.GetGameObject().AddComponent<ui::RectMask>();
    auto& scroll = viewport.GetGameObject().AddComponent<ui::ScrollRect>();
    scroll.SetHorizontal(false);
    p_scene.list = &scroll;
    GameObject& page = engine.CreateObject("Content", &viewport.GetTransform());
    auto& pageRect = page.AddComponent<ui::RectTransform>();
    const int rows = 24;
    // The page spans the viewport's width and hangs from its top edge, so its height grows
    // downwards as rows are added.
    pageRect.SetAnchors({0, 1}, {1, 1});
    pageRect.SetPivot({0.5f, 1});
    // A row takes 110, of which 100 is the box and 10 the gap, plus 10 at the end: 24 rows make
    // 2650.
    pageRect.SetSizeDelta({0, rows * 110.0f + 10.0f});
    scroll.SetContent(&pageRect);
    SpritePtr star = Sprite::Create(Texture::LoadFile(p_art / "star.png"));
    for (int i = 0; i < rows; ++i)
    {
        // Rows are placed by their centres: the first at -60 covers -10 to -110, the last at -2590
        // ends at -2640, which leaves the same margin of 10 at the top and the bottom of the page.
        ui::Image& row = Box("Row", page.GetTransform(), {0.5f, 1}, {0, -60.0f - 110.0f * i}, {520, 100},
                             i % 2 == 0 ? Color::Hex(0x3C6E57) : Color::Hex(0x335E4A));
        ui::Text& label = Label("Label", row.GetTransform(),
                                "Stage " + std::to_string(i + 1) + "  ステージ" + std::to_string(i + 1),
                                content::TextFont(), 38, ink, ui::HorizontalAlignment::Left);
        // Makes room for the star: in a row 520 wide the label becomes 390 wide and, moved 40 to
        // the left, ends 105 before the row's right edge, while the star begins 82 before it.
        label.GetRectTransform().SetSizeDelta({-130, 0});
        label.GetRectTransform().SetAnchoredPosition({-40, 0});
        ui::Image& icon = Box("Star", row.GetTransform(), {1, 0.5f}, {-50, 0}, {64, 64}, Color::White());
        icon.SetSprite(star);
        icon.SetPreserveAspect(true);
        // Replaces the white given to Box: rows 0, 3, 6 and so on get a full star, the others a
        // faint one.
        icon.SetColor(i % 3 == 0 ? Color::White() : Color::Hex(0xFFFFFF, 0.3f));
        icon.SetRaycastTarget(false);
    }
    // Shares the list's vertical position and height, and starts at 698, just right of the list's
    // edge at 680.
    ui::Image& track =
        Box("Scrollbar", canvas, {0, 0.5f}, {710, -40}, {24, 760}, Color::Hex(0x000000, 0.35f));
    GameObject& handleObject = engine.CreateObject("Handle", &track.GetTransform());
    auto& handle = handleObject.AddComponent<ui::Image>();
    handle.SetColor(Color::Hex(0xFFE66D));
    auto& bar = track.GetGameObject().AddComponent<ui::Scrollbar>();
    bar.SetDirection(ui::UiDirection::BottomToTop);
    bar.SetHandleRect(&handle.GetRectTransform());
    handle.GetRectTransform().SetSizeDelta({0, 0});
    scroll.SetVerticalScrollbar(&bar);
}

// The filled bar, animated by a controller built in code.
void Builder::Bar()
{
    Transform& side = canvas;
    GameObject& barCaption = engine.CreateObject("Bar Caption", &side);
    // The widths differ but the left edges agree: 430 - 400 and 400 - 370 both put caption and
    // gauge 30 right of the canvas centre. Changing a width here means moving the position by half
    // as much.
    Rect(barCaption, {0.5f, 0.5f}, {430, 300}, {800, 60});
    Label("Text", barCaption.GetTransform(), "Runners in play  走っている", content::TextFont(), 40, ink,
          ui::HorizontalAlignment::Left);
    ui::Image& gaugeBack =
        Box("Gauge", side, {0.5f, 0.5f}, {400, 220}, {740, 56}, Color::Hex(0x000000, 0.45f));
    ui::Image& gauge =
        Box("Fill", gaugeBack.GetTransform(), {0.5f, 0.5f}, {0, 0}, {0, 0}, Color::Hex(0xFFE66D));
    Stretch(gauge.GetRectTransform());
    // The clip from BarController animates the fill amount, which is also what FillLabel reads, so
    // the image has to be of the filled type.
    gauge.SetType(ui::ImageType::Filled);
    gauge.SetRaycastTarget(false);
    gauge.GetGameObject().AddComponent<Animator>().SetController(BarController());
    GameObject& percent = engine.CreateObject("Percent", &side);
    // Covers 775 to 925, clear of the gauge, which ends at 770.
    Rect(percent, {0.5f, 0.5f}, {850, 220}, {150, 60});
    ui::Text& percentText = Label("Text", percent.GetTransform(), "", content::TitleFont(), 40, ink);
    gauge.GetGameObject().AddComponent<FillLabel>(gauge, percentText);
}

// Buttons, a toggle and a slider, and the status line the popup's hide events write to.
ui::Text& Builder::Controls(SampleScene& p_scene)
{
    Transform& side = canvas;
    // The row runs from left to right without overlap: the button covers 50 to 410, the toggle 445
    // to 515 and its caption 530 to 790.
    ui::Button& showButton = MakeButton("Show Button", side, {0.5f, 0.5f}, {230, 60}, {360, 110},
                                        Color::Hex(0xFFE66D), "Show popup");
    p_scene.showButton = &showButton;
    ui::Image& toggleBox = Box("Toggle", side, {0.5f, 0.5f}, {480, 60}, {70, 70}, ink);
    ui::Image& check =
        Box("Check", toggleBox.GetTransform(), {0.5f, 0.5f}, {0, 0}, {44, 44}, Color::Hex(0x3C6E57));
    // The check lies over the toggle's box, so it must not take the taps meant for the box.
    check.SetRaycastTarget(false);
    auto& toggle = toggleBox.GetGameObject().AddComponent<ui::Toggle>();
    toggle.SetGraphic(&check);
    toggle.SetIsOn(true, false);
    GameObject& toggleCaption = engine.CreateObject("Toggle Caption", &side);
    Rect(toggleCaption, {0.5f, 0.5f}, {660, 60}, {260, 70});
    Label("Text", toggleCaption.GetTransform(), "Sound  音", content::TextFont(), 40, ink,
          ui::HorizontalAlignment::Left);

    // Has the gauge's width and horizontal position, so the slider, the gauge and the status line
    // share their left and right edges.
    ui::Image& sliderBack =
        Box("Slider", side, {0.5f, 0.5f}, {400, -80}, {740, 24}, Color::Hex(0x000000, 0.45f));
    ui::Image& sliderFill =
        Box("Fill", sliderBack.GetTransform(), {0, 0}, {0, 0}, {0, 0}, Color::Hex(0x6FD3FF));
    Stretch(sliderFill.GetRectTransform());
    sliderFill.SetRaycastTarget(false);
    GameObject& area = engine.CreateObject("Handle Area", &sliderBack.GetTransform());
    Stretch(area.AddComponent<ui::RectTransform>());
    ui::Image& knob = Box("Handle", area.GetTransform(), {0, 0}, {0, 0}, {48, 0}, ink);
    knob.GetRectTransform().SetSizeDelta({48, 48});
    // The slider sits on the track, with the fill and the knob as separate children that it is
    // given by their rects.
    auto& slider = sliderBack.GetGameObject().AddComponent<ui::Slider>();
    slider.SetFillRect(&sliderFill.GetRectTransform());
    slider.SetHandleRect(&knob.GetRectTransform());
    slider.SetValue(0.65f);

    GameObject& statusHolder = engine.CreateObject("Status", &side);
    Rect(statusHolder, {0.5f, 0.5f}, {400, -220}, {740, 70});
    ui::Text& status = Label("Text", statusHolder.GetTransform(), "Hide events: 0", content::TitleFont(), 36,
                             ink, ui::HorizontalAlignment::Left);

    return status;
}

// The popup: a dimmed backdrop and a panel; the controller comes from the fixtures. The show
// button opens it, its OK button closes it, and each hide writes to p_status.
void Builder::Popup(SampleScene& p_scene, ui::Text& p_status)
{
    GameObject& popupObject = engine.CreateObject("Popup", &canvas);
    Stretch(popupObject.AddComponent<ui::RectTransform>());
    popupObject.AddComponent<ui::CanvasGroup>();
    ui::Image& backdrop =
        Box("Backdrop", popupObject.GetTransform(), {0, 0}, {0, 0}, {0, 0}, Color::Hex(0x000000, 0.5f));
    Stretch(backdrop.GetRectTransform());
    ui::Image& panel =
        Box("Panel", popupObject.GetTransform(), {0.5f, 0.5f}, {0, 0}, {900, 560}, Color::Hex(0xFFF6E0));
    GameObject& heading = engine.CreateObject("Heading", &panel.GetTransform());
    // Measured from the top of the 560 high panel, the heading covers 35 to 125, the body 170 to
    // 370 and the OK button 420 to 520.
    Rect(heading, {0.5f, 1}, {0, -80}, {800, 90});
    Label("Text", heading.GetTransform(), "おしらせ", content::TextFont(), 60, Color::Hex(0x1E2B24));
    GameObject& body = engine.CreateObject("Body", &panel.GetTransform());
    Rect(body, {0.5f, 0.5f}, {0, 10}, {780, 200});
    ui::Text& bodyText = Label("Text", body.GetTransform(),
                               "新しいステージが遊べるようになりました！\nThe hide animation ends with an "
                               "event that closes this popup.",
                               content::TextFont(), 36, Color::Hex(0x35463D));
    bodyText.SetWrap(true);
    ui::Button& closeButton = MakeButton("OK Button", panel.GetTransform(), {0.5f, 0}, {0, 90}, {300, 100},
                                         Color::Hex(0x3C6E57), "OK");
    // Overrides the dark caption from MakeButton, which would be hard to read on this green.
    closeButton.GetComponentInChildren<ui::Text>()->SetColor(ink);
    p_scene.closeButton = &closeButton;
    Resources fixtures(FixtureFolder());
    popupObject.AddComponent<Animator>().SetController(AnimatorController::Load(fixtures, "anim/popup"));
    auto& popup = popupObject.AddComponent<SamplePopup>();
    // The popup starts hidden without playing the hide clip, so onHide does not run and the status
    // line stays at 0.
    popupObject.SetActive(false);

    // showButton must already be set, so Controls has to run before Popup. The listener holds a
    // Ref and tests it on each click, rather than keeping a plain reference to the popup.
    p_scene.showButton->OnClick().AddListener(
        [ref = Ref<SamplePopup>(popup)]
        {
            if (SamplePopup* p = ref.Get())
                p->Show();
        });
    closeButton.OnClick().AddListener(
        [ref = Ref<SamplePopup>(popup)]
        {
            if (SamplePopup* p = ref.Get())
                p->Hide();
        });
    // The counter lives inside the closure, hence mutable. It goes up only when the text is still
    // there: the first hide shows 1, the second 2.
    popup.onHide = [ref = Ref<ui::Text>(p_status), count = 0]() mutable
    {
        if (ui::Text* text = ref.Get())
            text->SetText("Hide events: " + std::to_string(++count) + " (OnHideAnimEnded)");
    };
}

SampleScene BuildUiSample(Engine& p_engine)
{
    // Returned by value; the fields are Refs to objects the engine holds, so the scene is of use
    // only as long as that engine.
    SampleScene scene;
    const std::filesystem::path art = FixtureFolder() / "render";
    BuildWorld(p_engine, art);

    GameObject& canvasObject = p_engine.CreateObject("Canvas");
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.SetMatchWidthOrHeight(1.0f);
    scene.canvas = &canvas;
    p_engine.CreateObject("EventSystem").AddComponent<ui::EventSystem>();
    Builder b{p_engine, canvasObject.GetTransform()};

    GameObject& titleHolder = p_engine.CreateObject("Title", &canvasObject.GetTransform());
    b.Rect(titleHolder, {0.5f, 1}, {0, -80}, {1400, 120});
    b.Label("Text", titleHolder.GetTransform(), "Chalkdash UI", content::TitleFont(), 84, b.ink);

    // The order matters at the end: Controls makes the show button and the status text that Popup
    // connects to.
    b.List(art, scene);
    b.Bar();
    ui::Text& status = b.Controls(scene);
    b.Popup(scene, status);
    return scene;
}

// Taps and drags fed to the input module at set frames, the way a player would.
class SampleScript final : public Component
{
  public:
    explicit SampleScript(SampleScene p_scene) : m_scene(std::move(p_scene)) {}
    // The frame number alone drives the script: show at 10, close at 50, drag from 80 to 92, show
    // again at 110. A run cut short by --frames simply leaves out the later steps.
    void Update() override
    {
        Input& input = GetEngine().GetSubsystem<Input>();
        long frame = GetTime().FrameCount();
        // Presses on one frame and releases two frames later, so the press and the release arrive
        // as separate input. The button's centre is worked out anew for each of them.
        auto tap = [&](const Ref<ui::Button>& p_button, long p_at)
        {
            if (frame == p_at)
                input.InjectMouseButton(0, true, Centre(*p_button));
            if (frame == p_at + 2)
                input.InjectMouseButton(0, false, Centre(*p_button));
        };
        tap(m_scene.showButton, 10);
        // The release at 52 starts the hide clip, which leaves 28 frames for it to end before the
        // drag begins.
        tap(m_scene.closeButton, 50);
        // Once the popup has closed, scroll the list by dragging it upwards, then show it again.
        Vec2 listCentre = Centre(*m_scene.list);
        if (frame >= 80 && frame <= 92)
        {
            // Moves 25 per frame, from an offset of -150 at frame 80 through 0 at 86 to 150 at 92.
            // The button goes down on the first of these frames and up on the last; those between
            // only move.
            Vec2 at = listCentre + Vec2{0.0f, -150.0f + 25.0f * static_cast<float>(frame - 80)};
            if (frame == 80)
                input.InjectMouseButton(0, true, at);
            else if (frame == 92)
                input.InjectMouseButton(0, false, at);
            else
                input.InjectMouseMove(at);
        }
        // Released at 112, so the default run of 150 frames leaves time for the popup to open
        // before the screenshot.
        tap(m_scene.showButton, 110);
    }

  private:
    // Goes from the control's own rect to world space and from there to the screen, which is where
    // the injected input is given. The control must have a RectTransform, as those made by Box do.
    Vec2 Centre(const Component& p_control) const
    {
        auto* rect = p_control.GetComponent<ui::RectTransform>();
        Rect local = rect->GetRect();
        return m_scene.canvas->WorldToScreen(rect->GetTransform().TransformPoint(Vec3(local.Center())));
    }
    SampleScene m_scene;
};

// With --screenshot the scripted run is headless and ends in an image; without it the same scene
// opens in a window and no script is added, so the input is the user's.
int RunUiSample(const CommandLine& p_line)
{
    std::optional<std::filesystem::path> screenshot;
    long frames = 0;
    int width = 1280, height = 720;
    const auto& args = p_line.args;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // Moves i on to the value, so the loop's own step then goes to the next option. The error
        // is built before that and thus names the option: "--size" as the last word gives
        // "ui-sample: --size needs a value".
        auto value = [&]() -> const std::string&
        {
            if (i + 1 >= args.size())
                throw CommandError{"ui-sample: " + args[i] + " needs a value"};
            return args[++i];
        };
        if (args[i] == "--screenshot")
            screenshot = value();
        else if (args[i] == "--frames")
            frames = NumberOption::Integer("--frames", value(), 1, GameOptions::MAX_SCREENSHOT_FRAME);
        else if (args[i] == "--size")
            std::tie(width, height) = NumberOption::Size("--size", value(), 1, 1, MAX_SAMPLE_SIDE);
        else
            throw CommandError{"ui-sample: unknown argument \"" + args[i] + "\""};
    }

    if (screenshot)
    {
        // Comes before the engine is made, so a path that is refused does not cost a whole run
        // first.
        CommandFiles::CheckOutputFile("--screenshot", *screenshot);
        Engine engine;
        engine.GetSubsystem<RenderSystem>().CreateOffscreenTarget(width, height);
        SampleScene scene = BuildUiSample(engine);
        engine.CreateObject("Script").AddComponent<SampleScript>(scene);
        HeadlessSettings settings;
        // The default goes well past frame 112, where the script injects its last release.
        settings.maxFrames = frames > 0 ? frames : 150;
        RunHeadless(engine, settings);
        engine.GetSubsystem<RenderSystem>().WriteScreenshot(*screenshot);
        std::cout << screenshot->string() << '\n';
        return 0;
    }
    WindowSettings windowSettings;
    windowSettings.title = "Chalkdash UI sample";
    windowSettings.width = width;
    windowSettings.height = height;
    // Declared before the engine, so it is destroyed after it.
    Window window(windowSettings);
    Engine engine;
    BuildUiSample(engine);
    WindowedLoopSettings loop;
    loop.maxFrames = frames;
    RunWindowed(engine, window, loop);
    return 0;
}

// Nothing refers to this object by name: its construction at static initialisation is what ties
// the word "ui-sample" to RunUiSample.
const CommandRegistration s_uiSample{{"ui-sample", "ui-sample [--screenshot FILE] [--frames N] [--size WxH]",
                                      "the UI sample screen in the window, or headless into a PNG",
                                      RunUiSample}};

} // namespace

} // namespace app

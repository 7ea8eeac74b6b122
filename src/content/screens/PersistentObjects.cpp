/*
 * Builds the objects that the splash, title and tutorial builders ask for before making their own
 * canvas: global state, sound, the overlay canvas with the screen manager, and the event system.
 * The overlay canvas carries the sliding cover, the tap effect and the save notice, and sorts at
 * 1000 to draw over the screens' canvases. Beside them stand the optional debug button and the
 * lookup of the starting level in the data files. Clips find their targets by child name, so the
 * names given here must match the paths in the animator controllers.
 */
#include "content/kit/ScreenAnimators.h"
#include "content/kit/UiKit.h"
#include "content/screens/ScreensContent.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "game/context/Global.h"
#include "game/context/LevelInfoObject.h"
#include "game/progress/SaveNotice.h"
#include "game/scenery/BackgroundScaler.h"
#include "game/screens/DebugButton.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"

#include <nlohmann/json.hpp>

namespace content
{

using namespace engine;

namespace
{
constexpr int OVERLAY_SORTING_ORDER = 1000;
constexpr float EDGE_OVERLAP = 6.0f;

void AddGlobal(Engine& p_engine)
{
    GameObject& object = p_engine.CreateObject("Global");
    auto& global = object.AddComponent<game::Global>();
    // Null when the level data names no starting level.
    global.SetStartingLevel(StartingLevelEntry(p_engine));
}

// On the overlay canvas that survives scene loads, so one notice serves every screen. Placed
// after the cover so that it stays readable during a screen change.
void AddSaveNotice(Engine& p_engine, GameObject& p_canvas)
{
    // Anchored to the top middle: 21 units down is half the 42-unit height, so the strip sits
    // flush with the canvas's top edge.
    ui::RectTransform& panel = AddRect(p_engine, p_canvas.GetTransform(), "SaveNotice", {0.0f, -21.0f},
                                       {940.0f, 42.0f}, {0.5f, 1.0f});
    panel.GetGameObject().AddComponent<ui::Image>().SetColor({0.1f, 0.1f, 0.12f, 0.85f});
    ui::Text& text = AddText(p_engine, panel.GetTransform(), "Message", "", {}, {920.0f, 40.0f}, 24.0f,
                             {1.0f, 0.92f, 0.75f, 1.0f});
    auto& notice = p_canvas.AddComponent<game::SaveNotice>();
    notice.SetPanel(&panel.GetGameObject(), &text);
}

void AddScreenManager(Engine& p_engine, game::ScreenId p_screen)
{
    GameObject& object = MakeCanvas(p_engine, "ScreenManager", OVERLAY_SORTING_ORDER);
    auto& manager = object.AddComponent<game::ScreenManager>();
    manager.SetCurrentScreen(p_screen);
    manager.SetCanvas(object.GetComponent<ui::Canvas>());

    // The transition: a chalk-paper cover with a wavy leading edge sliding across. The cover is
    // the canvas's own size, so it hides the screen whatever its shape; the picture fills it.
    ui::RectTransform& cover = AddStretched(p_engine, object.GetTransform(), "Cover");
    ui::RectTransform& paper = AddRect(p_engine, cover.GetTransform(), "Picture", {}, {1920.0f, 1080.0f});
    auto& coverImage =
        paper.GetGameObject().AddComponent<ui::Image>(ArtSprite(p_engine, "ui/transition_overlay"));
    coverImage.SetRaycastTarget(true); // nothing underneath reacts while it covers the screen
    paper.GetGameObject().AddComponent<game::BackgroundScaler>().SetImage(&coverImage);
    // The edge reaches a little into the cover (its left side is the cover's colour): butted
    // exactly, rounding left a light line between the two wherever the slide stood.
    ui::Image& edge = AddImage(p_engine, cover.GetTransform(), "Edge", "ui/transition_edge",
                               {-EDGE_OVERLAP, 0.0f}, {1.0f, 0.5f}, {160.0f, 0.0f});
    // With the anchors running up the cover's right side, a height delta of 0 means as tall as the
    // cover, and 160 is the width. The left pivot puts 6 units of the picture inside the cover and
    // the rest outside it, ahead of the rightward slide.
    edge.GetRectTransform().SetAnchors({1.0f, 0.0f}, {1.0f, 1.0f});
    edge.GetRectTransform().SetPivot({0.0f, 0.5f});
    edge.GetRectTransform().SetSizeDelta({160.0f, 0.0f});
    cover.GetGameObject().SetActive(false);
    // The animator sits on the canvas object, not on the cover: its clips switch the cover on and
    // off, and an animator on the cover itself would go off with it.
    auto& animator = AddUiAnimator(object, TRANSITION_CONTROLLER);
    manager.SetAnimator(&animator);

    // The tap effect: a chalk ring under the finger.
    ui::RectTransform& holder = AddRect(p_engine, object.GetTransform(), "TapEffect", {}, {160.0f, 160.0f});
    ui::Image& marker = AddImage(p_engine, holder.GetTransform(), "Marker", "ui/tap_effect_0", {});
    marker.GetGameObject().SetActive(false);
    // On the holder for the same reason: the clips switch its child "Marker" on and off.
    AddUiAnimator(holder.GetGameObject(), TAP_EFFECT_CONTROLLER);
    manager.SetTapParticleHolder(&holder.GetGameObject());

    AddSaveNotice(p_engine, object);
}

void AddSoundManager(Engine& p_engine)
{
    AudioSystem& audio = p_engine.GetSubsystem<AudioSystem>();
    GameObject& object = p_engine.CreateObject("SoundManager");
    auto& manager = object.AddComponent<game::SoundManager>();
    GameObject& music = p_engine.CreateObject("Music", &object.GetTransform());
    // Music and effects have a source each, so the loop and the lower volume apply to the music
    // alone.
    auto& bgmSource = music.AddComponent<AudioSource>();
    bgmSource.SetLoop(true);
    bgmSource.SetVolume(0.7f);
    GameObject& effects = p_engine.CreateObject("Effects", &object.GetTransform());
    auto& sfxSource = effects.AddComponent<AudioSource>();
    manager.SetSources(&bgmSource, &sfxSource);
    // Only their order tells these clips apart, so add new ones without moving the others.
    manager.SetBgms({audio.LoadClip("audio/bgm/bgm_title"), audio.LoadClip("audio/bgm/bgm_collection"),
                     audio.LoadClip("audio/bgm/bgm_levelselect"), audio.LoadClip("audio/bgm/bgm_action"),
                     audio.LoadClip("audio/bgm/bgm_results")});
    manager.SetTapSE(audio.LoadClip("audio/se/tap"));
    manager.SetBackSE(audio.LoadClip("audio/se/back"));
}
} // namespace

void AddPersistentObjects(Engine& p_engine, game::ScreenId p_screen)
{
    AddGlobal(p_engine);
    AddSoundManager(p_engine);
    AddScreenManager(p_engine, p_screen);
    AddEventSystem(p_engine);
}

// Returns null when the option is off, so a caller that keeps the result must accept null.
GameObject* AddDebugButton(Engine& p_engine, Transform& p_canvas, const ScreensOptions& p_options)
{
    if (!p_options.debugButton)
        return nullptr;
    ui::Image& image =
        AddImage(p_engine, p_canvas, "DebugButton", "ui/icon_pause", {-70.0f, -70.0f}, {1.0f, 1.0f});
    image.SetRaycastTarget(true);
    image.SetColor({1.0f, 0.6f, 0.6f, 0.8f});
    GameObject& object = image.GetGameObject();
    object.AddComponent<ui::Button>();
    object.AddComponent<game::DebugButton>();
    return &object;
}

const game::LevelInfoObject* StartingLevelEntry(Engine& p_engine)
{
    auto text = p_engine.GetResources().TryLoadText("Data/levels");
    if (!text)
        return nullptr;
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // object and so gives null below, as a missing or non-string key does. A value of "Tovia_1"
    // loads "LevelInfo/Tovia_1".
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_object() || !json.contains("startingLevel") || !json["startingLevel"].is_string())
        return nullptr;
    return p_engine.GetResources().LoadAsset<game::LevelInfoObject>("LevelInfo/" +
                                                                    json["startingLevel"].get<std::string>());
}

} // namespace content

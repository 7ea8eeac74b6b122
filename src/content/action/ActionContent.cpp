#include "content/action/ActionContent.h"

#include "content/action/ActionView.h"
#include "content/action/LevelPieces.h"
#include "content/action/LevelTemplates.h"
#include "content/hud/HudContent.h"
#include "content/kit/InnerBorder.h"
#include "content/kit/UiKit.h"
#include "content/screens/ScreensContent.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameTypes.h"
#include "game/context/Global.h"
#include "game/drawing/WorldCanvas.h"
#include "game/editor/CustomRun.h"
#include "game/hud/FastForward.h"
#include "game/hud/FirstLevelHint.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/level/LevelMapLoader.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/scenery/CameraController.h"
#include "game/screens/BackButton.h"
#include "game/screens/Popup.h"
#include "game/screens/Results.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/SoundManager.h"

#include <stdexcept>
#include <string>

namespace content
{

namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

const Vec2 REFERENCE{1920.0f, 1080.0f};
const std::string DRAWING_SURFACE = "Drawing/WorldCanvas";

// The component of type T on the root of an object made from a template.
template <typename T> T& Component(GameObject& p_object)
{
    T* component = p_object.GetComponent<T>();
    if (component == nullptr)
        throw std::runtime_error("template \"" + p_object.GetName() + "\" lacks a component on its root");
    return *component;
}

// A dimmer over the whole canvas, whatever its shape, taking the pointer.
ui::Image& AddWindowDim(GameObject& p_canvas, const std::string& p_name)
{
    ui::Image& dim = AddStretchedImage(p_canvas.GetEngine(), p_canvas.GetTransform(), p_name, "ui/dim");
    dim.SetRaycastTarget(true);
    return dim;
}

// A window's frame: its art drawn at 900 x 640, a little low (clear of the gauge's markers
// above it on a 1080-high screen), taking the pointer.
ui::Image& AddWindowFrame(GameObject& p_window, const std::string& p_sprite)
{
    ui::Image& frame = AddImage(p_window.GetEngine(), p_window.GetTransform(), "Frame", "ui/" + p_sprite,
                                {0.0f, -50.0f}, {0.5f, 0.5f}, {900.0f, 640.0f});
    frame.SetRaycastTarget(true);
    return frame;
}

// A button that calls a named operation of the run controller and sounds p_sound (a clip's
// resource path) through the sound manager's "PlaySE", like a button bound to it in an editor.
void ControllerButton(GameObject& p_parent, const std::string& p_name, const std::string& p_sprite,
                      Vec2 p_anchor, Vec2 p_position, const std::string& p_operation,
                      game::GameManager& p_manager, const std::string& p_sound)
{
    ui::Image& image = AddImage(p_parent.GetEngine(), p_parent.GetTransform(), p_name, "ui/" + p_sprite,
                                p_position, p_anchor, {160.0f, 160.0f});
    image.SetRaycastTarget(true);
    auto& button = image.GetGameObject().AddComponent<ui::Button>();
    engine::Ref<game::GameManager> manager(&p_manager);
    engine::OperationArgs sound;
    sound.stringValue = p_sound;
    engine::Engine& engine = p_manager.GetEngine();
    button.OnClick().AddListener(
        [&engine, manager, p_operation, sound]
        {
            // The sound manager outlives screens; it may be absent when the screen runs on its own.
            if (game::SoundManager* sounds = game::SoundManager::Instance(engine))
                sounds->GetGameObject().InvokeOperation("PlaySE", sound);
            if (game::GameManager* live = manager.Get())
                live->GetGameObject().InvokeOperation(p_operation);
        });
}

// Beside the pause button; its look shows the speed it runs at.
game::FastForward& BuildFastForwardButton(GameObject& p_hud)
{
    engine::Engine& engine = p_hud.GetEngine();
    ui::Image& image = AddImage(engine, p_hud.GetTransform(), "FastForwardButton", "ui/button_speed1",
                                {-290.0f, -110.0f}, {1.0f, 1.0f}, {160.0f, 160.0f});
    image.SetRaycastTarget(true);
    auto& fastForward = image.GetGameObject().AddComponent<game::FastForward>();
    fastForward.SetLooks(image, {ArtSprite(engine, "ui/button_speed1"), ArtSprite(engine, "ui/button_speed2"),
                                 ArtSprite(engine, "ui/button_speed3")});
    engine::Ref<game::FastForward> target(&fastForward);
    image.GetGameObject().AddComponent<ui::Button>().OnClick().AddListener(
        [&engine, target]
        {
            if (game::SoundManager* sounds = game::SoundManager::Instance(engine))
            {
                engine::OperationArgs sound;
                sound.stringValue = "audio/se/tap";
                sounds->GetGameObject().InvokeOperation("PlaySE", sound);
            }
            if (game::FastForward* live = target.Get())
                live->Cycle();
        });
    return fastForward;
}

GameObject& BuildPauseWindow(GameObject& p_canvas, game::GameManager& p_manager)
{
    // A dimmer over the whole canvas and the titled frame in the middle.
    GameObject& window = AddWindowDim(p_canvas, "PauseWindow").GetGameObject();
    ui::Image& frame = AddWindowFrame(window, "popup_pause");
    frame.GetGameObject().AddComponent<InnerBorder>().Set({900.0f, 640.0f}, PANEL_RIM);
    GameObject& inside = frame.GetGameObject();
    ControllerButton(inside, "Resume", "button_resume", {0.5f, 0.5f}, {-220.0f, -40.0f}, "UnPauseGame",
                     p_manager, "audio/se/popup_close");
    ControllerButton(inside, "Retry", "button_retry", {0.5f, 0.5f}, {0.0f, -40.0f}, "Restart", p_manager,
                     "audio/se/tap");
    ControllerButton(inside, "Levels", "button_levels", {0.5f, 0.5f}, {220.0f, -40.0f}, "ExitGame", p_manager,
                     "audio/se/back");
    window.SetActive(false);
    return window;
}

// Opens the moment the lead is lost: the run can no longer reach its results, so the window says
// so and offers only the ways on, a restart (the larger button) and the level select.
GameObject& BuildLostWindow(GameObject& p_canvas, game::GameManager& p_manager)
{
    GameObject& window = AddWindowDim(p_canvas, "LostWindow").GetGameObject();
    GameObject& inside = AddWindowFrame(window, "popup_lost").GetGameObject();
    ControllerButton(inside, "Retry", "button_retry", {0.5f, 0.5f}, {-120.0f, -130.0f}, "Restart", p_manager,
                     "audio/se/tap");
    ControllerButton(inside, "Levels", "button_levels", {0.5f, 0.5f}, {120.0f, -130.0f}, "ExitGame",
                     p_manager, "audio/se/back");
    window.SetActive(false);
    return window;
}

// On the campaign's first level, the words that tell a new player what to do, over the open sky
// the run starts under: a chalk stick and the one thing to do with it.
void BuildFirstLevelHint(GameObject& p_hud, game::WorldCanvas& p_surface)
{
    engine::Engine& engine = p_hud.GetEngine();
    GameObject& hint = AddImage(engine, p_hud.GetTransform(), "FirstLevelHint", "ui/panel_small",
                                {0.0f, 110.0f}, {0.5f, 0.5f}, {1180.0f, 210.0f})
                           .GetGameObject();
    AddImage(engine, hint.GetTransform(), "Chalk", "ui/chalk_stick", {-470.0f, 0.0f}, {0.5f, 0.5f},
             {120.0f, 120.0f});
    AddText(engine, hint.GetTransform(), "Title", "Draw with your finger!", {60.0f, 42.0f}, {900.0f, 70.0f},
            56.0f, palette::INK, true);
    AddText(engine, hint.GetTransform(), "Line", "A chalk line carries the runners up to the pods.",
            {60.0f, -40.0f}, {900.0f, 60.0f}, 36.0f, palette::INK);
    hint.AddComponent<game::FirstLevelHint>().m_canvas = &p_surface;
}

struct ActionCameras
{
    game::CameraController& follow;
    engine::Camera& ui;
};

// The world camera with its follow, and the camera over it that draws the UI layer alone.
ActionCameras AddActionCameras(engine::Engine& p_engine)
{
    // The follow moves this object, and the engine camera on it sees what it centres.
    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    cameraObject.AddComponent<ActionView>().Fit();
    camera.SetBackgroundColor(Color::Hex(0x2E4A3A));
    // The hud's bursts and the bomb overlay live on "UI"; only the UI camera draws them.
    camera.SetCullingMask(~(1u << engine::Layers::UI));
    // The run controller enables the follow once it has a target.
    auto& follow = cameraObject.AddComponent<game::CameraController>();
    follow.SetEnabled(false);

    GameObject& uiCameraObject = p_engine.CreateObject("UI Camera");
    auto& uiCamera = uiCameraObject.AddComponent<engine::Camera>();
    uiCamera.SetDepth(1.0f);
    uiCamera.SetClearFlags(engine::CameraClearFlags::Nothing);
    uiCamera.SetCullingMask(1u << engine::Layers::UI);
    return {follow, uiCamera};
}

// A player's own level: the loader's list is that one file, and its results stay with it.
void UseCustomLevel(engine::Engine& p_engine, const game::Global* p_global, game::LevelMapLoader& p_loader,
                    game::GameManager& p_manager, game::Results& p_results)
{
    game::CustomRun* custom = p_engine.FindSubsystem<game::CustomRun>();
    if (custom == nullptr || p_global == nullptr || !custom->Runs(p_global->CurrentLevelInfo()))
        return;
    p_loader.SetXmlLevels({{custom->Name(), custom->Text()}});
    p_manager.SetCustomResultKeeper([custom](int, int p_stars) { custom->KeepResult(p_stars); });
    // The results' way back leads where the custom level came from, as leaving the run does.
    for (game::BackButton* back : p_results.GetGameObject().GetComponentsInChildren<game::BackButton>(true))
        back->SetScreenToLoad(custom->Entry().LeaveTo);
}

void BuildActionScene(engine::Engine& p_engine, engine::Scene&)
{
    // Copies of the process-wide objects, the same as every other screen carries, so that the
    // screen also opens on its own with its transition cover, sounds and save notice; the first
    // copy of each stays.
    AddPersistentObjects(p_engine, game::ScreenId::SCREEN_ACTION);
    ActionCameras cameras = AddActionCameras(p_engine);

    // The surface starts disabled; the run controller enables it by handing over the level.
    GameObject& surfaceObject = p_engine.Instantiate(DRAWING_SURFACE);
    auto& surface = Component<game::WorldCanvas>(surfaceObject);

    auto& crowd = p_engine.CreateObject("Stickmen").AddComponent<game::StickmenHandler>();

    auto& loader = p_engine.CreateObject("LevelMapLoader").AddComponent<game::LevelMapLoader>();
    // The chosen entry's own template when it has pieces of its own (ramps, spikes).
    game::Global* global = game::Global::Instance(p_engine);
    loader.SetLevelTemplate(
        LevelTemplateFor(p_engine, global != nullptr ? global->CurrentLevelInfo() : nullptr));
    loader.SetPod(LEVEL_POD);
    loader.SetPlatform(LEVEL_PLATFORM);
    loader.SetIdolBomb(LEVEL_BOMB);

    auto& manager = p_engine.CreateObject("GameManager").AddComponent<game::GameManager>();

    GameObject& canvasObject = p_engine.CreateObject("Canvas");
    canvasObject.SetLayer(engine::Layers::UI);
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.SetRenderMode(ui::CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&cameras.ui);
    canvas.SetReferenceResolution(REFERENCE);
    canvas.SetScreenMatch(ui::CanvasScreenMatch::Expand); // the 1920x1080 layout fits every shape
    // The HUD between the margin bars; the windows and overlays over the whole canvas.
    GameObject& hud =
        AddScreenFrame(p_engine, canvasObject.GetTransform(), {0.0f, 0.0f, 0.0f, 0.35f}).GetGameObject();
    auto& gauge = Component<game::MobGauge>(p_engine.Instantiate(HUD_GAUGE_TEMPLATE, &hud.GetTransform()));
    ControllerButton(hud, "PauseButton", "button_pause", {1.0f, 1.0f}, {-110.0f, -110.0f}, "PauseGame",
                     manager, "audio/se/popup_open");
    BuildFirstLevelHint(hud, surface);
    game::FastForward& fastForward = BuildFastForwardButton(hud);
    GameObject& pauseWindow = BuildPauseWindow(canvasObject, manager);
    GameObject& lostWindow = BuildLostWindow(canvasObject, manager);
    // Its retry and leave buttons call the run controller themselves.
    auto& results =
        Component<game::Results>(p_engine.Instantiate(HUD_RESULTS_TEMPLATE, &canvasObject.GetTransform()));

    manager.SetWorldCanvas(surface);
    manager.SetStickmen(crowd);
    manager.SetLevelLoader(loader);
    // The level's pieces talk to the run through the loader that builds them.
    loader.SetRun(&manager);
    manager.SetCamera(cameras.follow);
    manager.SetStickmanTemplate("Runners/Released");
    manager.SetGauge(gauge);
    manager.SetPauseWindow(pauseWindow);
    manager.SetLostWindow(lostWindow);
    manager.SetResultsWindow(results);
    manager.SetFastForward(fastForward);
    UseCustomLevel(p_engine, global, loader, manager, results);
}
} // namespace

void RegisterActionContent(engine::Engine& p_engine)
{
    RegisterLevelTemplates(p_engine);
    RegisterLevelPieces(p_engine);
    p_engine.RegisterScene(static_cast<int>(game::ScreenId::SCREEN_ACTION), "Action", BuildActionScene);
}

} // namespace content

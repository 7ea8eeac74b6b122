#include "content/action/ActionContent.h"

#include "content/action/LevelTemplates.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Gradient.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/common/GameTypes.h"
#include "game/drawing/WorldCanvas.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/hud/Results.h"
#include "game/level/LevelMapLoader.h"
#include "game/run/GameManager.h"
#include "game/run/Global.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/scenery/CameraController.h"
#include "game/screens/Popup.h"
#include "game/screens/ScreenManager.h"

namespace content
{

namespace
{
using engine::Color;
using engine::GameObject;
using engine::Vec2;
namespace ui = engine::ui;

// The camera shows 10 units above and below y 0: the floor strip at the bottom, the ceiling
// just out of view at the top.
constexpr float CAMERA_SIZE = 10.0f;
const Vec2 REFERENCE{1920.0f, 1080.0f};

// Chalk colours of the stroke cycle.
const Color STROKE_COLOURS[] = {Color::Hex(0xFFFFFF), Color::Hex(0xFFE066), Color::Hex(0x8FE3FF)};

engine::SpritePtr UiSprite(engine::Engine& p_engine, const std::string& p_name)
{
    return p_engine.GetSubsystem<engine::RenderSystem>().LoadSprite("art/ui/" + p_name);
}

ui::RectTransform& UiChild(GameObject& p_parent, const std::string& p_name, Vec2 p_anchor, Vec2 p_position,
                           Vec2 p_size)
{
    GameObject& child = p_parent.GetEngine().CreateObject(p_name, &p_parent.GetTransform());
    auto& rect = child.AddComponent<ui::RectTransform>();
    rect.SetAnchors(p_anchor, p_anchor);
    rect.SetPivot({0.5f, 0.5f});
    rect.SetAnchoredPosition(p_position);
    rect.SetSizeDelta(p_size);
    return rect;
}

ui::Image& UiImage(GameObject& p_parent, const std::string& p_name, const std::string& p_sprite, Vec2 p_anchor,
                   Vec2 p_position, Vec2 p_size)
{
    ui::RectTransform& rect = UiChild(p_parent, p_name, p_anchor, p_position, p_size);
    return rect.GetGameObject().AddComponent<ui::Image>(UiSprite(p_parent.GetEngine(), p_sprite));
}

// A button that calls a named operation of the run controller.
void ControllerButton(GameObject& p_parent, const std::string& p_name, const std::string& p_sprite, Vec2 p_anchor,
                      Vec2 p_position, const std::string& p_operation, game::GameManager& p_manager)
{
    ui::Image& image = UiImage(p_parent, p_name, p_sprite, p_anchor, p_position, {160.0f, 160.0f});
    auto& button = image.GetGameObject().AddComponent<ui::Button>();
    engine::Ref<game::GameManager> manager(&p_manager);
    button.OnClick().AddListener([manager, p_operation] {
        if (game::GameManager* live = manager.Get())
            live->GetGameObject().InvokeOperation(p_operation);
    });
}

engine::ParticleSystem& PenParticles(GameObject& p_parent, const std::string& p_name, Color p_colour)
{
    GameObject& holder = p_parent.GetEngine().CreateObject(p_name, &p_parent.GetTransform());
    engine::ParticleSettings settings;
    settings.playOnAwake = false;
    settings.rateOverTime = 40.0f;
    settings.startLifetime = {0.2f, 0.45f};
    settings.startSpeed = {0.3f, 1.2f};
    settings.startSize = {0.06f, 0.14f};
    settings.startColor = p_colour;
    settings.shapeAngle = 360.0f;
    settings.gravityModifier = 0.2f;
    settings.simulationSpace = engine::ParticleSimulationSpace::World;
    settings.endSizeMultiplier = 0.2f;
    auto& particles = holder.AddComponent<engine::ParticleSystem>(settings);
    particles.SetSortingLayerName("Effects");
    return particles;
}

game::WorldCanvas& BuildDrawingSurface(engine::Engine& p_engine)
{
    GameObject& surface = p_engine.CreateObject("WorldCanvas");
    auto& canvas = surface.AddComponent<game::WorldCanvas>();
    GameObject& pen = p_engine.CreateObject("Pen", &surface.GetTransform());
    canvas.m_particles = {PenParticles(pen, "PenDust", Color::Hex(0xF4F4F4))};
    GameObject& in = p_engine.CreateObject("InParticles", &surface.GetTransform());
    canvas.m_inParticleHolder = in.GetTransform();
    for (size_t i = 0; i < std::size(STROKE_COLOURS); ++i)
    {
        Color colour = STROKE_COLOURS[i];
        canvas.m_colorParticles.emplace_back(PenParticles(in, "Colour" + std::to_string(i), colour));
        canvas.m_outParticleHolders.emplace_back(
            p_engine.CreateObject("OutParticles" + std::to_string(i), &surface.GetTransform()).GetTransform());
        canvas.m_colors.push_back(engine::Gradient(
            {{Color::Lerp(colour, Color::White(), 0.4f), 0.0f}, {colour, 0.3f}, {colour, 1.0f}},
            {{0.3f, 0.0f}, {0.95f, 0.2f}, {0.95f, 1.0f}}));
    }
    // Drawing starts once the run controller hands over the level.
    canvas.SetEnabled(false);
    return canvas;
}

game::MobGauge& BuildGauge(GameObject& p_canvas)
{
    ui::Image& frame = UiImage(p_canvas, "MobGauge", "gauge_frame", {0.5f, 1.0f}, {0.0f, -70.0f}, {760.0f, 64.0f});
    GameObject& root = frame.GetGameObject();
    ui::Image& released = UiImage(root, "Released", "gauge_bar_released", {0.5f, 0.5f}, {}, {720.0f, 36.0f});
    released.SetType(ui::ImageType::Filled);
    ui::Image& active = UiImage(root, "Active", "gauge_bar_active", {0.5f, 0.5f}, {}, {720.0f, 36.0f});
    active.SetType(ui::ImageType::Filled);
    ui::RectTransform& releasedMarker = *
        UiImage(root, "ReleasedMarker", "gauge_marker_released", {0.0f, 0.5f}, {}, {28.0f, 48.0f})
            .GetGameObject()
            .GetComponent<ui::RectTransform>();
    ui::RectTransform& activeMarker = *
        UiImage(root, "ActiveMarker", "gauge_marker_active", {0.0f, 0.5f}, {}, {28.0f, 48.0f})
            .GetGameObject()
            .GetComponent<ui::RectTransform>();
    GameObject& one = UiImage(root, "OneStar", "star_tick_off", {0.0f, 0.5f}, {0.0f, 40.0f}, {40.0f, 40.0f}).GetGameObject();
    GameObject& two = UiImage(root, "TwoStar", "star_tick_off", {0.0f, 0.5f}, {0.0f, 40.0f}, {40.0f, 40.0f}).GetGameObject();
    GameObject& three =
        UiImage(root, "ThreeStar", "star_tick_off", {0.0f, 0.5f}, {0.0f, 40.0f}, {40.0f, 40.0f}).GetGameObject();
    UiImage(root, "GoalIcon", "gauge_icon_goal", {1.0f, 0.5f}, {60.0f, 0.0f}, {64.0f, 64.0f});
    auto& gauge = root.AddComponent<game::MobGauge>();
    gauge.SetReleasedGauge(released);
    gauge.SetActiveGauge(active);
    gauge.SetReleasedEffect(releasedMarker);
    gauge.SetActiveEffect(activeMarker);
    gauge.SetStarTicks(one, two, three);
    return gauge;
}

GameObject& BuildPauseWindow(GameObject& p_canvas, game::GameManager& p_manager)
{
    ui::Image& dim = UiImage(p_canvas, "PauseWindow", "dim", {0.5f, 0.5f}, {}, REFERENCE);
    GameObject& window = dim.GetGameObject();
    UiImage(window, "Label", "label_paused", {0.5f, 0.5f}, {0.0f, 200.0f}, {520.0f, 120.0f});
    ControllerButton(window, "Resume", "button_resume", {0.5f, 0.5f}, {-220.0f, -60.0f}, "UnPauseGame", p_manager);
    ControllerButton(window, "Retry", "button_retry", {0.5f, 0.5f}, {0.0f, -60.0f}, "Restart", p_manager);
    ControllerButton(window, "Levels", "button_levels", {0.5f, 0.5f}, {220.0f, -60.0f}, "ExitGame", p_manager);
    window.SetActive(false);
    return window;
}

game::Results& BuildResults(GameObject& p_canvas, game::GameManager& p_manager)
{
    GameObject& root = UiChild(p_canvas, "Results", {0.5f, 0.5f}, {}, REFERENCE).GetGameObject();
    ui::Image& dim = UiImage(root, "Window", "dim", {0.5f, 0.5f}, {}, REFERENCE);
    GameObject& window = dim.GetGameObject();
    UiImage(window, "Label", "label_results", {0.5f, 0.5f}, {0.0f, 330.0f}, {520.0f, 120.0f});
    ui::Image& character = UiImage(window, "Character", "dim", {0.5f, 0.5f}, {-420.0f, 0.0f}, {420.0f, 420.0f});
    ui::Image& message = UiImage(window, "Message", "dim", {0.5f, 0.5f}, {220.0f, 120.0f}, {640.0f, 180.0f});
    ControllerButton(window, "Retry", "button_retry", {0.5f, 0.5f}, {120.0f, -300.0f}, "Restart", p_manager);
    ControllerButton(window, "Levels", "button_levels", {0.5f, 0.5f}, {340.0f, -300.0f}, "ExitGame", p_manager);
    window.SetActive(false);
    auto& results = root.AddComponent<game::Results>();
    results.SetWindow(window);
    results.SetCharacterImage(character);
    results.SetCharacterMessage(message);
    return results;
}

void BuildActionScene(engine::Engine& p_engine, engine::Scene&)
{
    // Copies of the process-wide objects, so that the screen also opens on its own; the first
    // copy of each stays.
    p_engine.CreateObject("Global").AddComponent<game::Global>();
    p_engine.CreateObject("ScreenManager").AddComponent<game::ScreenManager>().SetCurrentScreen(
        game::ScreenId::SCREEN_ACTION);
    p_engine.CreateObject("EventSystem").AddComponent<ui::EventSystem>();

    int uiLayer = p_engine.GetLayers().NameToLayer("UI");
    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.SetOrthographicSize(CAMERA_SIZE);
    camera.SetBackgroundColor(Color::Hex(0x2E4A3A));
    if (uiLayer >= 0)
        camera.SetCullingMask(~(1u << static_cast<unsigned>(uiLayer)));
    auto& follow = cameraObject.AddComponent<game::CameraController>();
    follow.SetEnabled(false);

    GameObject& uiCameraObject = p_engine.CreateObject("UI Camera");
    auto& uiCamera = uiCameraObject.AddComponent<engine::Camera>();
    uiCamera.SetDepth(1.0f);
    uiCamera.SetClearFlags(engine::CameraClearFlags::Nothing);
    if (uiLayer >= 0)
        uiCamera.SetCullingMask(1u << static_cast<unsigned>(uiLayer));

    game::WorldCanvas& surface = BuildDrawingSurface(p_engine);

    auto& crowd = p_engine.CreateObject("Stickmen").AddComponent<game::StickmenHandler>();

    auto& loader = p_engine.CreateObject("LevelMapLoader").AddComponent<game::LevelMapLoader>();
    loader.SetLevelTemplate(LEVEL_TEMPLATE);
    loader.SetPod(LEVEL_POD);
    loader.SetPlatform(LEVEL_PLATFORM);
    loader.SetIdolBomb(LEVEL_BOMB);

    auto& manager = p_engine.CreateObject("GameManager").AddComponent<game::GameManager>();

    GameObject& canvasObject = p_engine.CreateObject("Canvas");
    if (uiLayer >= 0)
        canvasObject.SetLayer(uiLayer);
    auto& canvas = canvasObject.AddComponent<ui::Canvas>();
    canvas.SetRenderMode(ui::CanvasRenderMode::ScreenSpaceCamera);
    canvas.SetWorldCamera(&uiCamera);
    canvas.SetReferenceResolution(REFERENCE);
    canvas.SetMatchWidthOrHeight(1.0f);
    game::MobGauge& gauge = BuildGauge(canvasObject);
    ControllerButton(canvasObject, "PauseButton", "button_pause", {1.0f, 1.0f}, {-110.0f, -100.0f}, "PauseGame",
                     manager);
    GameObject& pauseWindow = BuildPauseWindow(canvasObject, manager);
    game::Results& results = BuildResults(canvasObject, manager);

    manager.SetWorldCanvas(surface);
    manager.SetStickmen(crowd);
    manager.SetLevelLoader(loader);
    manager.SetCamera(follow);
    manager.SetStickmanTemplate("Runners/Released");
    manager.SetGauge(gauge);
    manager.SetPauseWindow(pauseWindow);
    manager.SetResultsWindow(results);
}
} // namespace

void RegisterActionContent(engine::Engine& p_engine)
{
    RegisterLevelTemplates(p_engine);
    p_engine.RegisterScene(static_cast<int>(game::ScreenId::SCREEN_ACTION), "Action", BuildActionScene);
}

} // namespace content

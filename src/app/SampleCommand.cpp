// chalkdash sample: the render sample in the window, or headless into a PNG.
#include "app/SampleCommand.h"

#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/GameOptions.h"
#include "app/NumberOption.h"
#include "engine/core/HeadlessLoop.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/WindowedLoop.h"

#include <cmath>
#include <iostream>
#include <string>
#include <tuple>

namespace app
{

namespace
{
using namespace engine;

// Both the drawn line and the runners take their height from here, so a change moves them
// together. The result stays between -3.2 and -2.0. The slope in SampleRunner::Update is worked
// out from these same constants and has to follow them.
float Ground(float p_x)
{
    return -2.6f + 0.6f * std::sin(p_x * 0.7f);
}

// Walks right along the wavy line and wraps around at the right edge.
class SampleRunner final : public Component
{
  public:
    explicit SampleRunner(float p_speed) : m_speed(p_speed) {}
    void Update() override
    {
        Vec3 p = GetTransform().Position();
        p.x += m_speed * GetTime().DeltaTime();
        // The overshoot past 9.5 is dropped, not carried over. The drawn line ends at 9, so the
        // jump happens half a unit beyond either end. Only the right edge is tested: a runner with
        // a negative speed would walk off to the left and not come back.
        if (p.x > 9.5f)
            p.x = -9.5f;
        // The absolute value turns the sine into hops between 0 and 0.08, so a runner never dips
        // below its resting height. Adding the speed shifts the phase, which keeps runners of
        // different speeds from hopping in step.
        float bob =
            0.08f * std::fabs(std::sin(static_cast<float>(GetTime().TimeSinceStart()) * 9.0f + m_speed));
        // The height is worked out afresh from x each frame, so no error builds up. The 0.55 lifts
        // the figure's centre above the line and matches the offset AddRunners starts with.
        GetTransform().SetPosition({p.x, Ground(p.x) + 0.55f + bob, p.z});
        // 0.42 is 0.6 * 0.7, the factor in the derivative of Ground. At x = 0 the slope is 0.42,
        // which gives a lean of about 22.8 degrees.
        GetTransform().SetRotation(std::atan(0.42f * std::cos(p.x * 0.7f)) * RAD2DEG); // lean with the slope
    }

  private:
    float m_speed;
};

// Turns its object at a steady rate whatever the frame rate, by adding speed times frame time to
// the local rotation. The sign of the speed sets the direction: -90 takes four seconds for a full
// turn, 30 takes twelve the other way.
class Spinner final : public Component
{
  public:
    explicit Spinner(float p_degreesPerSecond) : m_speed(p_degreesPerSecond) {}
    void Update() override
    {
        GetTransform().SetLocalRotation(GetTransform().LocalRotation() + m_speed * GetTime().DeltaTime());
    }

  private:
    float m_speed;
};

// A tap (or click) pops a burst where it lands; the back key quits.
class TapBursts final : public Component
{
  public:
    explicit TapBursts(ParticleSystem& p_burst) : m_burst(&p_burst) {}
    void Update() override
    {
        Input& input = GetEngine().GetSubsystem<Input>();
        // Handled before the camera and burst checks, so the key still works in a scene that has
        // neither.
        if (input.BackKeyDown())
            GetEngine().Quit();
        Camera* camera = Camera::Main(GetEngine());
        if (camera == nullptr || !m_burst)
            return;
        // Only touches that began this frame count, so holding or dragging a finger adds nothing.
        // Several new touches in one frame each move the same particle system and emit from it in
        // turn.
        for (const Touch& touch : input.Touches())
            if (touch.phase == TouchPhase::Began)
            {
                Vec3 world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
                // The z of the converted point is replaced by 0, the plane the other objects of
                // the scene except the board and camera are on.
                m_burst->GetTransform().SetPosition({world.x, world.y, 0.0f});
                m_burst->Emit(40);
            }
    }

  private:
    // Tested before use in Update; while it is empty, taps do nothing.
    Ref<ParticleSystem> m_burst;
};

// Loads the file on each call, so callers that draw one picture several times call this once and
// share the returned sprite.
SpritePtr Art(const std::filesystem::path& p_folder, const std::string& p_file,
              float p_pixelsPerUnit = 100.0f, Vec2 p_pivot = {0.5f, 0.5f})
{
    return Sprite::Create(Texture::LoadFile(p_folder / p_file), p_pivot, p_pixelsPerUnit);
}

SpriteRenderer& AddSprite(Engine& p_engine, const std::string& p_name, SpritePtr p_sprite, Vec3 p_position,
                          int p_order)
{
    GameObject& object = p_engine.CreateObject(p_name);
    object.GetTransform().SetPosition(p_position);
    auto& renderer = object.AddComponent<SpriteRenderer>(std::move(p_sprite));
    renderer.SetSortingOrder(p_order);
    return renderer;
}

struct SampleOptions
{
    // Decides the mode: set means headless into this file, empty means a window.
    std::optional<std::filesystem::path> screenshot;
    // 0 means not given. The headless run then takes 90 frames, while the window loop is handed
    // the 0 as it is.
    long frames = 0;
    std::filesystem::path art = SampleArtFolder();
    int width = 1280;
    int height = 720;
};

// An option given twice keeps its last value. Whatever is not a known option, a bare word
// included, throws CommandError.
SampleOptions ParseSampleOptions(const CommandLine& p_line)
{
    SampleOptions options;
    const auto& args = p_line.args;
    for (size_t i = 0; i < args.size(); ++i)
    {
        // Moves i on to the value, so the loop's own increment then steps past it: with "--frames
        // 30", i goes from 0 to 1 here and to 2 in the loop. The error text is built before i
        // moves, so it names the option. The next argument is taken as the value even if it starts
        // with dashes.
        auto value = [&]() -> const std::string&
        {
            if (i + 1 >= args.size())
                throw CommandError{"sample: " + args[i] + " needs a value"};
            return args[++i];
        };
        if (args[i] == "--screenshot")
            options.screenshot = value();
        else if (args[i] == "--frames")
            options.frames = NumberOption::Integer("--frames", value(), 1, GameOptions::MAX_SCREENSHOT_FRAME);
        else if (args[i] == "--art")
            options.art = value();
        else if (args[i] == "--size")
            std::tie(options.width, options.height) =
                NumberOption::Size("--size", value(), 1, 1, MAX_SAMPLE_SIDE);
        else
            throw CommandError{"sample: unknown argument \"" + args[i] + "\""};
    }
    return options;
}

int RunSample(const CommandLine& p_line)
{
    SampleOptions options = ParseSampleOptions(p_line);
    if (options.screenshot)
    {
        // Checked before anything is built, so that an unusable path fails at once and not after
        // all frames have been drawn.
        CommandFiles::CheckOutputFile("--screenshot", *options.screenshot);
        Engine engine;
        engine.GetSubsystem<RenderSystem>().CreateOffscreenTarget(options.width, options.height);
        BuildSampleScene(engine, options.art);
        HeadlessSettings settings;
        settings.maxFrames = options.frames > 0 ? options.frames : 90;
        RunHeadless(engine, settings);
        engine.GetSubsystem<RenderSystem>().WriteScreenshot(*options.screenshot);
        std::cout << options.screenshot->string() << '\n';
        return 0;
    }
    WindowSettings windowSettings;
    windowSettings.title = "Chalkdash render sample";
    windowSettings.width = options.width;
    windowSettings.height = options.height;
    // Declared before the engine, so it is destroyed after it: the window still exists while the
    // engine shuts down.
    Window window(windowSettings);
    Engine engine;
    BuildSampleScene(engine, options.art);
    WindowedLoopSettings loop;
    loop.maxFrames = options.frames;
    RunWindowed(engine, window, loop);
    return 0;
}

const CommandRegistration s_sample{
    {"sample", "sample [--screenshot FILE] [--frames N] [--size WxH] [--art DIR]",
     "draw the render sample in the window, or headless into a PNG", RunSample}};
} // namespace

std::filesystem::path SampleArtFolder()
{
    // The base path is compiled in, so the default works only where that source tree exists. The
    // macro has to come without a trailing slash: parent_path turns "/a/assets" into "/a", but
    // "/a/assets/" only into "/a/assets".
    return std::filesystem::path(CHALKDASH_SOURCE_ASSETS).parent_path() / "tests" / "fixtures" / "render";
}

namespace
{
// The drawn line, bright at the pen end.
void AddLine(Engine& p_engine)
{
    GameObject& lineObject = p_engine.CreateObject("Line");
    auto& line = lineObject.AddComponent<LineRenderer>();
    std::vector<Vec3> points;
    // 101 points make 100 pieces, each 0.18 wide, from -9 to 9. Working x out from i, not by
    // repeated adding, puts the last point at the end without drift.
    for (int i = 0; i <= 100; ++i)
    {
        float x = -9.0f + 18.0f * static_cast<float>(i) / 100.0f;
        points.push_back({x, Ground(x), 0.0f});
    }
    line.SetPositions(std::move(points));
    line.SetWidth(0.12f, 0.24f);
    // The first list holds colours, the second opacities, each with its place along the line:
    // opacity climbs from 0.35 at the left end to full at 0.4 and stays there.
    line.SetColorGradient(
        Gradient({{Color::Hex(0x6FD3FF), 0.0f}, {Color::Hex(0xFF7EB6), 0.5f}, {Color::Hex(0xFFE66D), 1.0f}},
                 {{0.35f, 0.0f}, {1.0f, 0.4f}, {1.0f, 1.0f}}));
    line.SetSortingOrder(5);
}

// Runners: plain, mirrored, large, tinted.
void AddRunners(Engine& p_engine, const std::filesystem::path& p_art)
{
    SpritePtr runner = Art(p_art, "runner.svg");
    const float starts[] = {-7.0f, -4.5f, -2.0f, 1.0f, 3.5f};
    // The count has to match the entries in starts. Speeds run from 1.2 to 2.2 in steps of 0.25,
    // which also gives each runner its own hop phase.
    for (int i = 0; i < 5; ++i)
    {
        SpriteRenderer& figure =
            AddSprite(p_engine, "Runner", runner, {starts[i], Ground(starts[i]) + 0.55f, 0.0f}, 10);
        figure.GetGameObject().AddComponent<SampleRunner>(1.2f + 0.25f * static_cast<float>(i));
        if (i == 1)
            figure.SetFlipX(true);
        if (i == 2)
            figure.GetTransform().SetLocalScale({1.4f, 1.4f, 1.0f});
        if (i == 4)
            figure.SetColor(Color::Hex(0xFFB3C7));
    }
}

// Pods, one spinning, with a fountain of sparks rising from the spinning one.
void AddPods(Engine& p_engine, const std::filesystem::path& p_art)
{
    SpritePtr pod = Art(p_art, "pod.svg");
    AddSprite(p_engine, "Pod", pod, {-5.5f, 1.2f, 0.0f}, 8);
    SpriteRenderer& spinning = AddSprite(p_engine, "Pod", pod, {0.5f, 1.8f, 0.0f}, 8);
    spinning.GetTransform().SetLocalScale({1.3f, 1.3f, 1.0f});
    spinning.GetGameObject().AddComponent<Spinner>(-90.0f);
    AddSprite(p_engine, "Pod", pod, {5.5f, 0.6f, 0.0f}, 8).SetColor(Color::Hex(0xB5F2A0));

    GameObject& fountainObject = p_engine.CreateObject("Fountain");
    // An object of its own and not a child of the spinning pod, so the fountain does not turn with
    // it. It sits 0.6 above the pod's centre; move both together.
    fountainObject.GetTransform().SetPosition({0.5f, 2.4f, 0.0f});
    ParticleSettings fountain;
    fountain.rateOverTime = 60.0f;
    fountain.startLifetime = {0.8f, 1.4f};
    fountain.startSpeed = {2.5f, 4.0f};
    fountain.startSize = {0.12f, 0.22f};
    fountain.shapeAngle = 50.0f;
    fountain.gravityModifier = 0.5f;
    fountain.simulationSpace = ParticleSimulationSpace::World;
    fountain.startColor = Color::Hex(0xFFE66D);
    fountain.colorOverLifetime =
        Gradient({{Color::White(), 0.0f}, {Color::Hex(0xFF8A3D), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    fountain.endSizeMultiplier = 0.3f;
    fountainObject.AddComponent<ParticleSystem>(fountain).SetSortingOrder(20);
}

// Stars (PNG), the big one glowing softly.
void AddStars(Engine& p_engine, const std::filesystem::path& p_art)
{
    SpritePtr star = Art(p_art, "star.png", 64.0f);
    SpriteRenderer& bigStar = AddSprite(p_engine, "Star", star, {6.5f, 3.4f, 0.0f}, 12);
    bigStar.GetTransform().SetLocalScale({1.2f, 1.2f, 1.0f});
    bigStar.GetGameObject().AddComponent<Spinner>(30.0f);
    AddSprite(p_engine, "Star", star, {-7.5f, 3.6f, 0.0f}, 12).SetColor(Color::Hex(0xFF9A9A));
    GameObject& glowObject = p_engine.CreateObject("Glow");
    // The same position as the big star, with a sorting order one lower, so the halo shows behind
    // it.
    glowObject.GetTransform().SetPosition({6.5f, 3.4f, 0.0f});
    ParticleSettings glow;
    glow.rateOverTime = 14.0f;
    glow.startLifetime = 1.6f;
    glow.startSpeed = {0.1f, 0.4f};
    glow.startSize = 0.6f;
    glow.shapeAngle = 360.0f;
    glow.shapeRadius = 0.4f;
    glow.startColor = Color::Hex(0xFFF4B0, 0.5f);
    // Opacity starts and ends at 0, so particles neither pop in nor vanish abruptly. The peak
    // comes at 0.3 of the 1.6 second lifetime, about 0.48 seconds in.
    glow.colorOverLifetime = Gradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}},
                                      {{0.0f, 0.0f}, {1.0f, 0.3f}, {0.0f, 1.0f}});
    glow.endSizeMultiplier = 2.0f;
    glowObject.AddComponent<ParticleSystem>(glow).SetSortingOrder(11);
}

// A ring burst that repeats, and the one taps use.
void AddBursts(Engine& p_engine)
{
    GameObject& ringObject = p_engine.CreateObject("Ring");
    ringObject.GetTransform().SetPosition({-3.0f, 2.6f, 0.0f});
    ParticleSettings ring;
    // With no steady rate, the burst list is the only source. The 1.5 second duration outlasts the
    // 1.2 second lifetime, so one ring is gone before the next appears.
    ring.rateOverTime = 0.0f;
    ring.duration = 1.5f;
    ring.bursts = {{0.0f, 36, 1, 0.0f}};
    ring.startLifetime = 1.2f;
    ring.startSpeed = 2.2f;
    ring.startSize = 0.16f;
    ring.shapeAngle = 360.0f;
    ring.startColor = Color::Hex(0xFF7EB6);
    ring.colorOverLifetime =
        Gradient({{Color::White(), 0.0f}, {Color::White(), 1.0f}}, {{1.0f, 0.0f}, {0.0f, 1.0f}});
    ringObject.AddComponent<ParticleSystem>(ring).SetSortingOrder(20);

    GameObject& tapObject = p_engine.CreateObject("Tap Burst");
    // A copy, so lifetime, size, angle, fade and the zero rate carry over, and later changes to
    // the ring's settings reach the tap burst too.
    ParticleSettings tap = ring;
    // With no bursts, no rate and no start on awake, particles come only from the Emit call in
    // TapBursts.
    tap.bursts.clear();
    tap.playOnAwake = false;
    // TapBursts moves this one system to each new tap. In world space the particles of earlier
    // taps stay where they are instead of jumping along.
    tap.simulationSpace = ParticleSimulationSpace::World;
    tap.startColor = Color::Hex(0xFFFFFF);
    tap.startSpeed = {1.0f, 3.0f};
    tap.gravityModifier = 0.3f;
    ParticleSystem& tapBurst = tapObject.AddComponent<ParticleSystem>(tap);
    tapBurst.SetSortingOrder(30);
    p_engine.CreateObject("Input").AddComponent<TapBursts>(tapBurst);
}
} // namespace

void BuildSampleScene(Engine& p_engine, const std::filesystem::path& p_art)
{
    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    Camera& camera = cameraObject.AddComponent<Camera>();
    camera.SetOrthographicSize(5.0f);
    camera.SetBackgroundColor(Color::Hex(0x22382B));

    // The board: one tile repeated well past any window shape.
    SpriteRenderer& board =
        AddSprite(p_engine, "Board", Art(p_art, "chalk_tile.svg"), {0.0f, 0.0f, 5.0f}, -100);
    board.SetDrawMode(SpriteDrawMode::Tiled);
    board.SetSize({40.0f, 12.0f});

    AddLine(p_engine);
    AddRunners(p_engine, p_art);
    AddPods(p_engine, p_art);
    AddStars(p_engine, p_art);
    AddBursts(p_engine);
}

} // namespace app

// Frame cost of the software renderer. The game's own action screen with a crowd of 300
// runners and chalk lines, against its background alone (the baseline), at 1280x720 and
// 1920x1080; and the engine's sample scene of a tiled board under sprites and lines. The same
// run through the accelerated renderer in a window, for its frame pacing.
#include "ActionRun.h"
#include "Timing.h"
#include "content/tour/ScreenTour.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

using namespace engine;

namespace
{
const std::string ART =
    (std::filesystem::path(CHALKDASH_SOURCE_ASSETS).parent_path() / "tests/fixtures/render").string();
constexpr int CROWD = 300;
constexpr int LINES = 3;

// Each frame timed on its own; the table takes the median, a busy machine's slow frames being
// noise. The warm-up frames rasterise and upload the art (the software renderer makes a raster
// of exactly the drawn size for art seen at one size a few frames in a row).
void TimeFrames(benchmark::State& p_state, RenderSystem& p_render, const std::string& p_name)
{
    constexpr int WARM_UP_FRAMES = 10;
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
        p_render.RenderFrame();
    // To look at what is timed: BENCH_SCREENSHOT_DIR=DIR writes each benchmark's frame there.
    if (const char* dir = std::getenv("BENCH_SCREENSHOT_DIR"))
    {
        p_render.WriteScreenshot(std::filesystem::path(dir) / (p_name + ".png"));
    }
    bench::TimeEach(p_state, [&] { p_render.RenderFrame(); });
}

// A run of the game at range(0) x range(1) pixels against its background alone: the two frames
// alternate, so that both meet the same load on a busy machine, and the crowd's frame is what
// is timed (the background's median is a counter beside it).
void BM_ActionFrame(benchmark::State& p_state)
{
    bench::ActionRun run("Tovia:1", CROWD, LINES);
    p_state.counters["runners"] = run.Alive();
    auto& render = run.Engine().GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(static_cast<int>(p_state.range(0)), static_cast<int>(p_state.range(1)));
    std::string size = std::to_string(p_state.range(0)) + "x" + std::to_string(p_state.range(1));
    constexpr int WARM_UP_FRAMES = 10;
    for (bool background : {true, false})
    {
        run.SetBackgroundOnly(background);
        for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
            render.RenderFrame();
        // To look at what is timed: BENCH_SCREENSHOT_DIR=DIR writes each benchmark's frame there.
        if (const char* dir = std::getenv("BENCH_SCREENSHOT_DIR"))
            render.WriteScreenshot(std::filesystem::path(dir) /
                                   ("action_" + size + (background ? "_background" : "") + ".png"));
    }
    std::vector<double> frames, backgrounds;
    for (auto _ : p_state)
    {
        run.SetBackgroundOnly(true);
        auto start = std::chrono::steady_clock::now();
        render.RenderFrame();
        backgrounds.push_back(bench::Since(start));
        run.SetBackgroundOnly(false);
        start = std::chrono::steady_clock::now();
        render.RenderFrame();
        double seconds = bench::Since(start);
        p_state.SetIterationTime(seconds);
        frames.push_back(seconds);
    }
    p_state.counters["median_ms"] = bench::Median(frames) * 1000.0;
    p_state.counters["background_ms"] = bench::Median(backgrounds) * 1000.0;
}
BENCHMARK(BM_ActionFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// The game's window on the same run with a crowd, ticking and presenting as in play, with the
// renderer the window takes on this machine (range(2) 0: the fastest, as the game chooses; 1:
// SDL's accelerated renderer, forced): the median frame, the slow 5%, and the share of frames
// that kept a 60 Hz pace. Needs an X display; under Xvfb the accelerated renderer is Mesa's
// software rasteriser, and the fastest is SDL's software renderer.
void BM_WindowFrame(benchmark::State& p_state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        p_state.SkipWithError("no X display (run through scripts/bench, which starts Xvfb)");
        return;
    }
    // The window needs the X driver; the software benchmarks need none.
    std::string driver = std::getenv("SDL_VIDEODRIVER") != nullptr ? std::getenv("SDL_VIDEODRIVER") : "";
    setenv("SDL_VIDEODRIVER", "x11", 1);
    WindowSettings settings;
    settings.width = static_cast<int>(p_state.range(0));
    settings.height = static_cast<int>(p_state.range(1));
    settings.renderer = p_state.range(2) != 0 ? RendererChoice::Accelerated : RendererChoice::Fastest;
    auto window = std::make_unique<Window>(settings);
    setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    if (p_state.range(2) != 0 && !window->IsAccelerated())
    {
        p_state.SkipWithError("no accelerated renderer");
        return;
    }
    {
        bench::ActionRun run("Tovia:1", CROWD, LINES);
        p_state.counters["runners"] = run.Alive();
        WindowedLoop loop(run.Engine(), *window);
        for (int frame = 0; frame < 30; ++frame)
            loop.RunFrame();
        std::vector<double> frames = bench::TimeEach(p_state, [&] { loop.RunFrame(); });
        p_state.counters["p95_ms"] = bench::Quantile(frames, 0.95) * 1000.0;
        double kept = static_cast<double>(
            std::count_if(frames.begin(), frames.end(), [](double p_s) { return p_s <= 1.05 / 60.0; }));
        p_state.counters["at_60hz"] = kept / static_cast<double>(frames.size());
        p_state.counters["vsync"] = window->HasVsync() ? 1.0 : 0.0;
        p_state.counters["accelerated"] = window->IsAccelerated() ? 1.0 : 0.0;
        p_state.SetLabel(window->RendererReport());
    }
}
BENCHMARK(BM_WindowFrame)
    ->ArgNames({"w", "h", "accelerated"})
    ->ArgsProduct({{1280}, {720}, {0, 1}})
    ->ArgsProduct({{1920}, {1080}, {0, 1}})
    ->UseManualTime()
    ->Iterations(240)
    ->Unit(benchmark::kMillisecond);

// A screen of the game in software, as the screen tour leaves it: range(0) indexes TOUR_VIEWS,
// range(1) x range(2) the screen. The frame timed is a whole tick (what the screen updates and
// draws), the screen playing on as in the window: a text or an animation that changes each
// frame costs what it costs there.
const char* TOUR_VIEWS[] = {"title", "levelselect", "gallery", "results_win"};

void BM_ScreenFrame(benchmark::State& p_state)
{
    int width = static_cast<int>(p_state.range(1)), height = static_cast<int>(p_state.range(2));
    const std::string view = TOUR_VIEWS[p_state.range(0)];
    bench::ScratchServices services;
    Engine engine;
    bench::PrepareGame(engine);
    services.Install();
    auto& render = engine.GetSubsystem<RenderSystem>();
    render.SetVirtualScreenSize(width, height);
    content::PlayTourView(engine, view);
    render.CreateOffscreenTarget(width, height);
    // Two seconds: the screen's own opening animations are over and its art has its rasters.
    constexpr int WARM_UP_FRAMES = 120;
    for (int frame = 0; frame < WARM_UP_FRAMES; ++frame)
        engine.Tick(bench::ActionRun::FRAME);
    if (const char* dir = std::getenv("BENCH_SCREENSHOT_DIR"))
        render.WriteScreenshot(std::filesystem::path(dir) /
                               (view + "_" + std::to_string(width) + "x" + std::to_string(height) + ".png"));
    std::uint64_t rasters = Texture::RasterCount();
    std::vector<double> frames = bench::TimeEach(p_state, [&] { engine.Tick(bench::ActionRun::FRAME); });
    p_state.counters["p95_ms"] = bench::Quantile(frames, 0.95) * 1000.0;
    // Art rasterised while the screen plays on (an animated size makes new rasters).
    p_state.counters["rasters_per_100"] =
        100.0 * static_cast<double>(Texture::RasterCount() - rasters) / static_cast<double>(frames.size());
    p_state.SetLabel(view);
}
BENCHMARK(BM_ScreenFrame)
    ->ArgNames({"view", "w", "h"})
    ->ArgsProduct({{0, 1, 2, 3}, {1280}, {720}})
    ->ArgsProduct({{0, 3}, {1920}, {1080}})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

// A real level at its busiest: Quesse's last level played by the automatic player (as sim
// --autoplay plays it) to the frame with the most runners alive, then drawn in software at
// range(0) x range(1) pixels, the world held still there. The first call plays the whole run to
// find that moment; every size plays again to it.
class BusiestRun
{
  public:
    static constexpr const char* LEVEL = "Quesse:2";

    /// Plays to p_seconds after the run's start (negative: to the results, noting the busiest).
    explicit BusiestRun(double p_seconds)
    {
        bench::PrepareGame(m_engine);
        content::PrepareActionLevel(m_engine, content::FindLevelEntry(m_engine, LEVEL));
        m_engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
        m_engine.ProcessSceneChanges();
        game::AutoPlayer player;
        auto& input = m_engine.GetSubsystem<Input>();
        double now = 0.0;
        std::optional<double> start;
        constexpr std::int64_t FINGER = 1;
        for (long frame = 0; frame < 60L * 300; ++frame)
        {
            game::GameManager* manager = game::GameManager::Instance(m_engine);
            if (manager == nullptr)
                throw std::runtime_error("the action screen has no run controller");
            if (!start && manager->State() == game::GameManager::GameState::GAME_RUNNING)
                start = now;
            if (manager->State() == game::GameManager::GameState::GAME_RESULTS)
                break;
            if (start && p_seconds >= 0.0 && now - *start >= p_seconds - 1e-9)
                break;
            for (const game::TouchAction& touch :
                 player.Update(m_engine, game::GameManager::Instance(m_engine), now))
            {
                if (touch.phase == game::TouchAction::Phase::Down)
                    input.InjectFingerDown(FINGER, touch.screen);
                else if (touch.phase == game::TouchAction::Phase::Move)
                    input.InjectFingerMove(FINGER, touch.screen);
                else
                    input.InjectFingerUp(FINGER, touch.screen);
            }
            m_engine.Tick(bench::ActionRun::FRAME);
            now += bench::ActionRun::FRAME;
        }
        m_busiestSeconds = player.GetStats().busiestSeconds;
        m_busiestRunners = player.GetStats().busiestRunners;
    }

    Engine& GetEngine() { return m_engine; }
    double BusiestSeconds() const { return m_busiestSeconds; }
    int BusiestRunners() const { return m_busiestRunners; }
    int Alive() const
    {
        game::GameManager* manager = game::GameManager::Instance(m_engine);
        return manager != nullptr ? manager->Stickmen()->AliveStickmenCount() : 0;
    }

  private:
    Engine m_engine;
    double m_busiestSeconds = 0.0;
    int m_busiestRunners = 0;
};

void BM_BusiestFrame(benchmark::State& p_state)
{
    static const double s_busiest = BusiestRun(-1.0).BusiestSeconds();
    int width = static_cast<int>(p_state.range(0)), height = static_cast<int>(p_state.range(1));
    BusiestRun run(s_busiest);
    auto& render = run.GetEngine().GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(width, height);
    for (int frame = 0; frame < 10; ++frame)
        render.RenderFrame();
    std::string size = std::to_string(width) + "x" + std::to_string(height);
    if (const char* dir = std::getenv("BENCH_SCREENSHOT_DIR"))
        render.WriteScreenshot(std::filesystem::path(dir) / ("busiest_" + size + ".png"));
    bench::TimeEach(p_state, [&] { render.RenderFrame(); });
    p_state.counters["runners"] = run.Alive();
    p_state.counters["at_s"] = s_busiest;
    p_state.SetLabel(BusiestRun::LEVEL);
}
BENCHMARK(BM_BusiestFrame)
    ->ArgNames({"w", "h"})
    ->Args({1280, 720})
    ->Args({1920, 1080})
    ->UseManualTime()
    ->MinTime(1.0)
    ->Unit(benchmark::kMillisecond);

void BuildSample(Engine& p_engine, int p_sprites, int p_lines)
{
    auto& render = p_engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(1280, 720);
    GameObject& cameraObject = p_engine.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    cameraObject.AddComponent<Camera>();

    auto tile = Sprite::Create(Texture::LoadFile(ART + "/chalk_tile.svg"));
    auto& board = p_engine.CreateObject("Board").AddComponent<SpriteRenderer>(tile);
    board.SetDrawMode(SpriteDrawMode::Tiled);
    board.SetSize({18.0f, 10.0f}); // the whole 16:9 view at size 5
    board.SetSortingOrder(-100);

    SpritePtr art[] = {Sprite::Create(Texture::LoadFile(ART + "/runner.svg")),
                       Sprite::Create(Texture::LoadFile(ART + "/pod.svg")),
                       Sprite::Create(Texture::LoadFile(ART + "/star.png"), {0.5f, 0.5f}, 64.0f)};
    for (int i = 0; i < p_sprites; ++i)
    {
        GameObject& object = p_engine.CreateObject("Sprite");
        object.GetTransform().SetPosition({-8.5f + 17.0f * static_cast<float>((i * 37) % 300) / 300.0f,
                                           -4.5f + 9.0f * static_cast<float>((i * 91) % 300) / 300.0f, 0.0f});
        if (i % 4 == 0)
            object.GetTransform().SetRotation(static_cast<float>(i % 90)); // a quarter of them rotated
        auto& sprite = object.AddComponent<SpriteRenderer>(art[i % 3]);
        sprite.SetFlipX(i % 5 == 0);
    }
    for (int l = 0; l < p_lines; ++l)
    {
        auto& line = p_engine.CreateObject("Line").AddComponent<LineRenderer>();
        std::vector<Vec3> points;
        for (int i = 0; i < 100; ++i)
        {
            float x = -8.0f + 16.0f * static_cast<float>(i) / 99.0f;
            points.push_back(
                {x, -4.0f + 0.4f * static_cast<float>(l) + 0.3f * std::sin(x * 1.3f + static_cast<float>(l)),
                 0.0f});
        }
        line.SetPositions(std::move(points));
        line.SetWidth(0.1f, 0.2f);
        line.SetColorGradient(Gradient::Between(Color::Hex(0x6FD3FF), Color::Hex(0xFFE66D)));
    }
}

// The engine's sample: range(0) sprites and range(1) lines over a full-screen tiled board.
void BM_SampleFrame(benchmark::State& p_state)
{
    Engine engine;
    BuildSample(engine, static_cast<int>(p_state.range(0)), static_cast<int>(p_state.range(1)));
    TimeFrames(p_state, engine.GetSubsystem<RenderSystem>(), "sample_" + std::to_string(p_state.range(0)));
}
BENCHMARK(BM_SampleFrame)
    ->ArgNames({"sprites", "lines"})
    ->Args({0, 0})
    ->Args({300, 20})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
} // namespace

int main(int argc, char** argv)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

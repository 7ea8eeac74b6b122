// Start-up and memory, timed from outside: the game binary launched as a player launches it,
// to its first frame on screen (the moment it says so on its standard output; the window closes
// after it), against a bare SDL window that shows one empty frame (the baseline), each the
// median of several launches; the same with no rasters kept from earlier launches (a first
// launch); headless sims of a level, whose cost should be start-up
// plus a small share of the simulated time; and the peak memory of each process.
//
// "headless" runs use SDL's dummy video driver; "window" runs need an X display (DISPLAY), and
// are skipped without one (scripts/bench provides one through Xvfb).
#include "Process.h"
#include "Timing.h"

#include <SDL.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;

using bench::Outcome;
using bench::Run;
const std::string GAME = CHALKDASH_BINARY;
const std::string SOURCE = fs::path(CHALKDASH_SOURCE_ASSETS).parent_path().string();
std::string s_self; // this benchmark's own path, for the empty-window child

std::string DataDir()
{
    static const std::string s_dir = []
    {
        fs::path dir = fs::temp_directory_path() / "chalkdash-bench-startup";
        fs::create_directories(dir);
        return dir.string();
    }();
    return s_dir;
}

// Times each launch to its first frame (or to its exit, for a run that shows none); the table
// takes the median, a busy machine's slow launches being noise.
void Report(benchmark::State& p_state, const std::vector<std::string>& p_args, const std::string& p_driver,
            const std::function<void()>& p_beforeLaunch = {})
{
    double peak = 0.0;
    std::vector<double> times, exits;
    for (auto _ : p_state)
    {
        if (p_beforeLaunch)
        {
            p_state.PauseTiming();
            p_beforeLaunch();
            p_state.ResumeTiming();
        }
        Outcome outcome = Run(p_args, p_driver);
        double seconds = outcome.firstFrameSeconds > 0.0 ? outcome.firstFrameSeconds : outcome.seconds;
        p_state.SetIterationTime(seconds);
        times.push_back(seconds);
        exits.push_back(outcome.seconds);
        peak = std::max(peak, outcome.peakMegabytes);
    }
    p_state.counters["peak_MB"] = peak;
    p_state.counters["median_ms"] = bench::Median(times) * 1000.0;
    p_state.counters["exit_ms"] = bench::Median(exits) * 1000.0;
}

const char* Driver(long p_window)
{
    return p_window != 0 ? "" : "dummy";
}

bool SkipWithoutDisplay(benchmark::State& p_state)
{
    if (p_state.range(0) != 0 && std::getenv("DISPLAY") == nullptr)
    {
        p_state.SkipWithError("no X display (run through scripts/bench, which starts Xvfb)");
        return true;
    }
    return false;
}

// range(0): 1 in an X window, 0 headless.
void BM_EmptyWindowFirstFrame(benchmark::State& p_state)
{
    if (SkipWithoutDisplay(p_state))
        return;
    Report(p_state, {s_self, "--empty-window"}, Driver(p_state.range(0)));
}
BENCHMARK(BM_EmptyWindowFirstFrame)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

const char* SCREENS[] = {"splash", "title", "levelselect", "action", "gallery"};

// range(0): window; range(1): the screen opened first (index into SCREENS).
void BM_GameFirstFrame(benchmark::State& p_state)
{
    if (SkipWithoutDisplay(p_state))
        return;
    std::string screen = SCREENS[p_state.range(1)];
    Report(p_state, {GAME, "--data-dir", DataDir(), "--screen", screen, "--frames", "1"},
           Driver(p_state.range(0)));
    p_state.SetLabel(screen);
}
BENCHMARK(BM_GameFirstFrame)
    ->ArgNames({"window", "screen"})
    ->ArgsProduct({{0, 1}, {0, 1, 2, 3, 4}})
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

// The first launch of all: the window's first frame with no rasters kept from before (the
// cache folder emptied before each launch). range(0): the screen, as above.
void BM_GameFirstFrameCold(benchmark::State& p_state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        p_state.SkipWithError("no X display (run through scripts/bench, which starts Xvfb)");
        return;
    }
    std::string screen = SCREENS[p_state.range(0)];
    Report(p_state, {GAME, "--data-dir", DataDir(), "--screen", screen, "--frames", "1"}, "",
           [] { fs::remove_all(fs::path(DataDir()) / "cache"); });
    p_state.SetLabel(screen);
}
BENCHMARK(BM_GameFirstFrameCold)
    ->ArgName("screen")
    ->Arg(0)
    ->Arg(1)
    ->Arg(2)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// A level in the window from launch through its results (Tovia's first level ends in about 5 s
// without lines; 540 frames take it past the results): the peak memory of a whole level.
void BM_GameWholeLevel(benchmark::State& p_state)
{
    if (SkipWithoutDisplay(p_state))
        return;
    Report(p_state,
           {GAME, "--data-dir", DataDir(), "--screen", "action", "--level", "Tovia:0", "--frames", "540"},
           Driver(p_state.range(0)));
}
BENCHMARK(BM_GameWholeLevel)
    ->ArgName("window")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// The window's peak memory on each screen (range(0) indexes MEMORY_SCREENS), two seconds after
// it opened: its art drawn, its animations under way. The baseline is the empty window's.
const std::vector<std::string> MEMORY_SCREENS[] = {
    {"--screen", "title"},
    {"--screen", "levelselect"},
    {"--screen", "gallery"},
    {"--screen", "action", "--level", "Quesse:2"},
};

void BM_WindowMemory(benchmark::State& p_state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        p_state.SkipWithError("no X display (run through scripts/bench, which starts Xvfb)");
        return;
    }
    std::vector<std::string> args{GAME, "--data-dir", DataDir(), "--frames", "120"};
    const std::vector<std::string>& screen = MEMORY_SCREENS[p_state.range(0)];
    args.insert(args.end(), screen.begin(), screen.end());
    Report(p_state, args, "");
    p_state.SetLabel(screen[1]);
}
BENCHMARK(BM_WindowMemory)
    ->ArgName("screen")
    ->DenseRange(0, 3)
    ->UseManualTime()
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

// The same through a real level's busiest moment: Quesse's last level played by the automatic
// player in the window for 25 s (its crowd is largest at about 24.8 s).
void BM_WindowMemoryBusiest(benchmark::State& p_state)
{
    if (std::getenv("DISPLAY") == nullptr)
    {
        p_state.SkipWithError("no X display (run through scripts/bench, which starts Xvfb)");
        return;
    }
    Report(p_state,
           {GAME, "--data-dir", DataDir(), "--screen", "action", "--level", "Quesse:2", "--autoplay",
            "--frames", "1500"},
           "");
}
BENCHMARK(BM_WindowMemoryBusiest)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

// Headless sims: range(0) 0 is a tenth of a second of Quesse's last level (start-up alone),
// 1 Tovia's first level played to its results with its stroke file.
void BM_Sim(benchmark::State& p_state)
{
    std::vector<std::string> args =
        p_state.range(0) == 0
            ? std::vector<std::string>{GAME, "sim", "--level", "Quesse:2", "--max-seconds", "0.1"}
            : std::vector<std::string>{GAME,        "sim",
                                       "--level",   "Tovia:0",
                                       "--strokes", SOURCE + "/tests/fixtures/strokes/tovia0.json"};
    double simulated = 0.0, peak = 0.0, wall = 0.0;
    for (auto _ : p_state)
    {
        Outcome outcome = Run(args, "dummy");
        p_state.SetIterationTime(outcome.seconds);
        wall += outcome.seconds;
        peak = std::max(peak, outcome.peakMegabytes);
        simulated = bench::JsonNumber(outcome.output, "simulated_seconds");
    }
    p_state.counters["peak_MB"] = peak;
    p_state.counters["simulated_s"] = simulated;
    // What the run may cost: 0.3 s and a hundredth of the simulated time.
    p_state.counters["budget_ms"] = (0.3 + 0.01 * simulated) * 1000.0;
    p_state.SetLabel(p_state.range(0) == 0 ? "Quesse:2 for 0.1 s" : "Tovia:0 to its results");
}
BENCHMARK(BM_Sim)
    ->ArgName("whole_level")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// The baseline child: one empty frame in an SDL window, as fast as SDL allows.
int EmptyWindow()
{
    if (SDL_Init(SDL_INIT_VIDEO) != 0)
        return 1;
    SDL_Window* window =
        SDL_CreateWindow("empty", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 1280, 720, 0);
    SDL_Renderer* renderer =
        window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_PRESENTVSYNC) : nullptr;
    if (renderer == nullptr)
        return 1;
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    std::fputs(bench::FIRST_FRAME.c_str(), stdout);
    std::fflush(stdout);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
} // namespace

int main(int argc, char** argv)
{
    s_self = fs::canonical("/proc/self/exe").string();
    if (argc > 1 && std::strcmp(argv[1], "--empty-window") == 0)
        return EmptyWindow();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

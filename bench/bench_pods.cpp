// A crafted level of many pods on top of one another: one touch sets off a chain in which every
// pod releases its runner into the others. Each run is a headless sim of 10 simulated seconds;
// the cost should grow about linearly with the pods (compare the per-pod figures).
#include "Process.h"

#include <benchmark/benchmark.h>
#include <filesystem>
#include <fstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

// Pods in a tight cluster right ahead of the start, over the floor.
fs::path WriteLevel(int p_pods)
{
    fs::path file = fs::temp_directory_path() / ("chalkdash-bench-pods-" + std::to_string(p_pods) + ".xml");
    std::ofstream out(file);
    out << "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
        << "<Level id=\"1\" oneStar=\"1\" twoStar=\"2\" threeStar=\"3\" width=\"40\" height=\"12\">\n  "
           "<Objects>\n"
        << "    <Object type=\"start\">\n      <Position x=\"1\" y=\"0.5\" />\n    </Object>\n";
    for (int i = 0; i < p_pods; ++i)
        out << "    <Object type=\"pod\">\n      <Position x=\"" << 4.0 + 0.01 * (i % 50) << "\" y=\""
            << 0.8 + 0.01 * (i / 50) << "\" />\n    </Object>\n";
    out << "  </Objects>\n</Level>\n";
    return file;
}

void BM_OverlappingPods(benchmark::State& p_state)
{
    int pods = static_cast<int>(p_state.range(0));
    fs::path level = WriteLevel(pods);
    double released = 0.0;
    for (auto _ : p_state)
    {
        bench::Outcome outcome = bench::Run({CHALKDASH_BINARY, "sim", "--level-file", level.string(),
                                             "--character", "Tovia", "--max-seconds", "10"},
                                            "dummy");
        p_state.SetIterationTime(outcome.seconds);
        released = bench::JsonNumber(outcome.output, "released");
    }
    fs::remove(level);
    p_state.counters["released"] = released;
    p_state.counters["per_pod_ms"] =
        benchmark::Counter(static_cast<double>(pods) / 1000.0,
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_OverlappingPods)
    ->ArgName("pods")
    ->Arg(25)
    ->Arg(50)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
} // namespace

BENCHMARK_MAIN();

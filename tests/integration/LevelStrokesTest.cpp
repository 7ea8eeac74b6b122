// Every shipped level, played with its stroke file and with imprecise copies of it (each stroke
// shifted sideways, up or down and in time, as a player's hand would), reaches its results:
// nothing in a level may hold a runner, and so the run, for ever.
#include "support/RunChalkdash.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <future>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{
const char* const CHARACTERS[] = {"Tovia", "Bellun", "Corvi", "Dalwen", "Fio",    "Gilla",
                                  "Hanvi", "Iolet",  "Nivri", "Orlu",   "Pelwin", "Quesse"};
constexpr int STAGES = 3;
constexpr int COPIES = 3;
// How far a copy's strokes stray: sideways, up or down, and in time.
constexpr double SIDEWAYS = 0.6;
constexpr double UPDOWN = 0.35;
constexpr double LATE = 0.3;

// A small generator of its own, so that the copies are the same on every standard library.
struct Draws
{
    std::uint64_t state;
    double Next(double p_range) // uniform in [-p_range, p_range]
    {
        std::uint64_t z = (state += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        z ^= z >> 31;
        return (static_cast<double>(z >> 11) / 9007199254740992.0 * 2.0 - 1.0) * p_range;
    }
};

fs::path StrokeFile(int p_character, int p_stage)
{
    int file = p_character * STAGES + p_stage + 1;
    std::string name = file <= STAGES ? "tovia" + std::to_string(p_stage) : "level" + std::to_string(file);
    return fs::path(CHALKDASH_FIXTURES) / "strokes" / (name + ".json");
}

// Copy p_copy of the strokes: the first ones stray by random amounts, the last by the full
// amount each way (the hardest hand), with the signs drawn.
Json Imprecise(const Json& p_strokes, std::uint64_t p_seed, int p_copy)
{
    Draws draws{p_seed * 1000003u + static_cast<std::uint64_t>(p_copy)};
    bool extreme = p_copy == COPIES - 1;
    auto amount = [&](double p_range)
    {
        double value = draws.Next(p_range);
        return extreme ? (value < 0.0 ? -p_range : p_range) : value;
    };
    Json copy = Json::array();
    for (const Json& stroke : p_strokes)
    {
        double dx = amount(SIDEWAYS), dy = amount(UPDOWN), dt = amount(LATE);
        Json points = Json::array();
        for (const Json& point : stroke["points"])
            points.push_back({point[0].get<double>() + dx, point[1].get<double>() + dy});
        copy.push_back({{"t", std::max(0.0, stroke["t"].get<double>() + dt)}, {"points", points}});
    }
    return copy;
}

// One case per level: ctest spreads them over the machine.
class LevelStrokes : public ::testing::TestWithParam<int>
{
};
} // namespace

TEST_P(LevelStrokes, TheStrokeFileAndItsImpreciseCopiesReachTheResults)
{
    int character = GetParam() / STAGES;
    int stage = GetParam() % STAGES;
    fs::path scratch = fs::temp_directory_path() / ("chalkdash-levelstrokes-" + std::to_string(::getpid()));
    fs::create_directories(scratch);
    struct Run
    {
        std::string label;
        std::string args;
        std::future<testsupport::CommandResult> result;
    };
    std::vector<Run> runs;
    {
        std::string level = std::string(CHARACTERS[character]) + ":" + std::to_string(stage);
        fs::path original = StrokeFile(character, stage);
        std::ifstream in(original);
        ASSERT_TRUE(in) << original;
        Json strokes = Json::parse(in);
        std::vector<fs::path> files{original};
        for (int copy = 0; copy < COPIES; ++copy)
        {
            fs::path file = scratch / (std::string(CHARACTERS[character]) + "_" + std::to_string(stage) +
                                       "_copy" + std::to_string(copy) + ".json");
            std::ofstream(file) << Imprecise(strokes, static_cast<std::uint64_t>(character * STAGES + stage),
                                             copy);
            files.push_back(file);
        }
        for (const fs::path& file : files)
            runs.push_back({level + " with " + file.filename().string(),
                            "sim --level " + level + " --strokes '" + file.string() + "'",
                            {}});
    }
    // Side by side, as far as the machine allows (ctest runs the levels side by side too).
    size_t parallel = std::clamp<size_t>(std::thread::hardware_concurrency() / 4, 1, runs.size());
    for (size_t first = 0; first < runs.size(); first += parallel)
    {
        size_t last = std::min(runs.size(), first + parallel);
        for (size_t i = first; i < last; ++i)
            runs[i].result = std::async(std::launch::async, testsupport::RunChalkdash, runs[i].args, "", "");
        for (size_t i = first; i < last; ++i)
        {
            testsupport::CommandResult result = runs[i].result.get();
            ASSERT_EQ(result.exitCode, 0) << runs[i].label << ": " << result.err;
            Json outcome = Json::parse(result.out);
            EXPECT_EQ(outcome["state"], "GAME_RESULTS")
                << runs[i].label << " (kept in " << scratch << "): " << outcome.dump();
        }
    }
    if (!HasFailure())
        fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(AllLevels, LevelStrokes, ::testing::Range(0, 12 * STAGES),
                         [](const ::testing::TestParamInfo<int>& p_info) {
                             return std::string(CHARACTERS[p_info.param / STAGES]) +
                                    std::to_string(p_info.param % STAGES);
                         });

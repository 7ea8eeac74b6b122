// The first-attempt player (`--autoplay rough`) run as a user would, through the built binary:
// a seed plays one way, its strokes reach the game as touches (headless and in the window), they
// stay within a person's means, and on a plain level its rough lines carry the runners.
#include "support/RunChalkdash.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <unistd.h>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{
fs::path Scratch()
{
    return testsupport::ScratchDir("firstattempt");
}

Json Outcome(const testsupport::CommandResult& p_result)
{
    EXPECT_EQ(p_result.exitCode, 0) << p_result.err;
    return Json::parse(p_result.out, nullptr, false);
}

// The strokes of one first attempt, as a stroke file.
Json Strokes(const std::string& p_level, int p_seed)
{
    fs::path file = Scratch() / ("strokes-" + std::to_string(p_seed) + ".json");
    Outcome(testsupport::RunChalkdash("sim " + p_level + " --autoplay rough --seed " +
                                      std::to_string(p_seed) + " --write-strokes '" + file.string() + "'"));
    return Json::parse(testsupport::ReadFile(file), nullptr, false);
}

double Coordinate(const Json& p_point, int p_axis)
{
    return p_point[p_axis].get<double>();
}

// Height of a stroke where it crosses p_x; NaN when it does not reach that far.
double HeightAt(const Json& p_stroke, double p_x)
{
    const Json& points = p_stroke["points"];
    for (size_t i = 1; i < points.size(); ++i)
    {
        double x0 = Coordinate(points[i - 1], 0), x1 = Coordinate(points[i], 0);
        double y0 = Coordinate(points[i - 1], 1), y1 = Coordinate(points[i], 1);
        if ((x0 - p_x) * (x1 - p_x) <= 0.0 && x0 != x1)
            return y0 + (y1 - y0) * (p_x - x0) / (x1 - x0);
    }
    return std::nan("");
}

class FirstAttemptTest : public ::testing::Test
{
  protected:
    void TearDown() override { fs::remove_all(Scratch()); }
};
} // namespace

TEST_F(FirstAttemptTest, ASeedPlaysOneWayThroughTheTouchInput)
{
    Json first = Outcome(testsupport::RunChalkdash("sim --level Tovia:1 --autoplay rough --seed 4"));
    Json again = Outcome(testsupport::RunChalkdash("sim --level Tovia:1 --autoplay rough --seed 4"));
    EXPECT_EQ(first["player"], "rough");
    EXPECT_EQ(first["seed"], 4);
    EXPECT_GE(first["strokes"].get<int>(), 2);
    first.erase("wall_seconds");
    again.erase("wall_seconds");
    EXPECT_EQ(first, again);

    // Its strokes, written down, play back as touches to the same run; another seed draws others.
    fs::path file = Scratch() / "seed4.json";
    Outcome(testsupport::RunChalkdash("sim --level Tovia:1 --autoplay rough --seed 4 --write-strokes '" +
                                      file.string() + "'"));
    Json played = Outcome(testsupport::RunChalkdash("sim --level Tovia:1 --strokes '" + file.string() + "'"));
    for (const char* key : {"state", "score", "stars", "released", "frames"})
        EXPECT_EQ(played[key], first[key]) << key;
    EXPECT_NE(Strokes("--level Tovia:1", 5), Json::parse(testsupport::ReadFile(file)));
}

TEST_F(FirstAttemptTest, StrokesAreRoughStraightLinesDrawnOneAtATimeAtAFingersSpeed)
{
    // A level file carries no spikes, over which a line humps.
    std::string level =
        "--level-file '" + std::string(CHALKDASH_FIXTURES) + "/levels/one-gap.xml' --character Tovia";
    for (int seed : {1, 2, 3})
    {
        Json strokes = Strokes(level, seed);
        ASSERT_TRUE(strokes.is_array() && strokes.size() >= 3) << seed;
        double freeAt = 0.0;
        for (const Json& stroke : strokes)
        {
            const Json& points = stroke["points"];
            double t = stroke["t"].get<double>();
            // One finger: down only after the last stroke's points (one a frame) and a lift.
            EXPECT_GE(t, freeAt + 0.2 - 1e-6) << "seed " << seed;
            freeAt = t + static_cast<double>(points.size()) / 60.0;
            double x0 = Coordinate(points.front(), 0), y0 = Coordinate(points.front(), 1);
            double dx = Coordinate(points.back(), 0) - x0, dy = Coordinate(points.back(), 1) - y0;
            double length = std::hypot(dx, dy);
            EXPECT_GT(dx, 0.0) << "drawn the way the runners go";
            for (size_t i = 0; i < points.size(); ++i)
            {
                double x = Coordinate(points[i], 0), y = Coordinate(points[i], 1);
                // Straight-ish: near the chord from its first point to its last.
                EXPECT_LE(std::abs((x - x0) * dy - (y - y0) * dx) / length, 0.05 * length + 0.1)
                    << "seed " << seed;
                // A finger's speed: well under a world unit a frame.
                if (i > 0)
                {
                    EXPECT_LE(std::hypot(x - Coordinate(points[i - 1], 0), y - Coordinate(points[i - 1], 1)),
                              1.0)
                        << "seed " << seed;
                }
            }
        }
    }
}

TEST_F(FirstAttemptTest, OnAPlainLevelTheRoughLinesLiftTheLeadAndCarryTheRunnersOntoEachRow)
{
    // Floor pods, a row of blocks and, past a gap, a higher row, then the goal. Grid x 27 and 36
    // are the rows' first cells, so their near corners lie at x 39.75 (top -6) and 53.25 (top -4.5).
    std::string level =
        "--level-file '" + std::string(CHALKDASH_FIXTURES) + "/levels/one-gap.xml' --character Tovia";
    for (int seed = 1; seed <= 6; ++seed)
    {
        Json outcome = Outcome(
            testsupport::RunChalkdash("sim " + level + " --autoplay rough --seed " + std::to_string(seed)));
        EXPECT_GE(outcome["stars"].get<int>(), 1) << "seed " << seed << ": " << outcome.dump();
        Json strokes = Strokes(level, seed);
        bool crossedA = false, crossedB = false;
        for (const Json& stroke : strokes)
        {
            // A line on the floor would hold the lead to floor speed, under the pods.
            for (const Json& point : stroke["points"])
                EXPECT_GE(Coordinate(point, 1), -9.5 + 0.1) << "seed " << seed;
            // A line under a row's corner runs the runners into its side. A line may also end a
            // little short of the corner, over it: the runners fly on onto the row.
            for (auto [x, top, crossed] :
                 {std::tuple{39.75, -6.0, &crossedA}, std::tuple{53.25, -4.5, &crossedB}})
            {
                double y = HeightAt(stroke, x);
                const Json& end = stroke["points"].back();
                if (std::isnan(y) && Coordinate(end, 0) < x && Coordinate(end, 0) > x - 0.7)
                    y = Coordinate(end, 1);
                if (std::isnan(y))
                    continue;
                *crossed = true;
                EXPECT_GE(y, top) << "seed " << seed << " at x " << x;
            }
        }
        EXPECT_TRUE(crossedA && crossedB) << "seed " << seed << ": " << strokes.dump();
    }
}

TEST_F(FirstAttemptTest, InTheWindowItDrawsThroughTouchEventsAndItsRunReplays)
{
    fs::path replay = Scratch() / "run.json";
    // Steady frames: the run plays as headless runs do, the same on a loaded machine (real,
    // uneven window times are the automatic player's replay test's); 720 frames leave the run
    // (468 frames today) room to reach its results.
    auto window = testsupport::RunChalkdash(
        "--data-dir '" + (Scratch() / "data").string() +
        "' --steady-frames --screen action --level Tovia:0 --autoplay rough --seed 2 --record '" +
        replay.string() + "' --screenshot '" + (Scratch() / "end.png").string() + "' --screenshot-frame 720");
    ASSERT_EQ(window.exitCode, 0) << window.err;
    Json played = Outcome(testsupport::RunChalkdash("sim --replay '" + replay.string() + "'"));
    EXPECT_EQ(played["state"], "GAME_RESULTS") << played.dump();
    EXPECT_GE(played["stars"].get<int>(), 1) << played.dump();
    EXPECT_EQ(played["matches_recording"], true) << played.dump();

    auto unseeded = testsupport::RunChalkdash("--screen action --autoplay --seed 2 --frames 1");
    EXPECT_EQ(unseeded.exitCode, 1);
    EXPECT_NE(unseeded.err.find("--seed goes with --autoplay rough"), std::string::npos) << unseeded.err;
}

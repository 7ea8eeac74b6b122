// chalkdash sim run as a user would, through the built binary: its errors, the outcome line,
// a real level run to its results, repeatability, strokes reaching the game as touches, and
// a run that leaves the player's own data directory alone.
#include "support/RunChalkdash.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{
using Result = testsupport::CommandResult;
using testsupport::ReadFile;

// A scratch directory per test process (ctest runs the cases side by side).
fs::path Scratch()
{
    // The name is fixed, so every call within a process means the same folder; a test can ask for
    // it again instead of keeping it.
    return testsupport::ScratchDir("simtest");
}

// p_env: assignments put before the command ("HOME=/x").
Result RunSim(const std::string& p_args, const std::string& p_env = "")
{
    // No data directory is passed here. Tests that care about it add --data-dir themselves or set
    // the environment through p_env.
    return testsupport::RunChalkdash("sim " + p_args, "", p_env);
}

fs::path Write(const std::string& p_name, const std::string& p_text)
{
    // An ofstream does not create directories, so this relies on the scratch folder being there
    // already.
    fs::path file = Scratch() / p_name;
    std::ofstream(file, std::ios::binary) << p_text;
    return file;
}

std::string Fixture(const std::string& p_path)
{
    return std::string(CHALKDASH_FIXTURES) + "/" + p_path;
}

// Checks that the run succeeded and printed exactly one line, then parses it. These are EXPECTs
// because gtest's ASSERT macros need a function returning void. After a failed run the parse still
// happens, and empty output makes it throw, which also fails the test.
Json Outcome(const Result& p_result)
{
    EXPECT_EQ(p_result.exitCode, 0) << p_result.err;
    EXPECT_EQ(std::count(p_result.out.begin(), p_result.out.end(), '\n'), 1) << "one line: " << p_result.out;
    return Json::parse(p_result.out);
}

class SimCommandTest : public ::testing::Test
{
  protected:
    void TearDown() override { fs::remove_all(Scratch()); }
};
} // namespace

TEST_F(SimCommandTest, BadArgumentsAndInputsExitWithOneAndSayWhy)
{
    // The closing brace and bracket are left out, so the text ends in the middle of the list.
    fs::path badJson = Write("bad.json", "[{\"t\": 1, \"points\": [[0, 0]]");
    fs::path notList = Write("obj.json", "{\"t\": 1}");
    fs::path noPoints = Write("nopoints.json", "[{\"t\": 1, \"points\": []}]");
    fs::path badPoint = Write("badpoint.json", "[{\"t\": 1, \"points\": [[0, \"x\"]]}]");
    fs::path negative = Write("negative.json", "[{\"t\": -1, \"points\": [[0, 0]]}]");
    fs::path notXml = Write("level.xml", "<Level id=\"1\"><Objects>");
    fs::path tooWide = Write("wide.xml", "<Level width=\"1e20\"><Objects/></Level>");
    // 1e39 fits a double but is above the largest float, about 3.4e38. The JSON parses, and the
    // refusal comes from the check of the point.
    fs::path beyondFloat = Write("float.json", "[{\"t\": 1, \"points\": [[1e39, 0]]}]");
    // 1e400 is beyond even a double, so the JSON parser itself gives up. That is why this case
    // expects "not JSON" where the one above expects the stroke and point to be named.
    fs::path beyondDouble = Write("double.json", "[{\"t\": 1e400, \"points\": [[0, 0]]}]");
    struct Case
    {
        std::string args;
        std::string message;
    };
    // Messages are fragments looked for anywhere in stderr. Near misses are included on purpose:
    // "jitters" begins like a valid value but has no colon, so a plain prefix test would let it
    // through.
    const std::vector<Case> cases = {
        {"", "either --level or --level-file"},
        {"--level Tovia:0 --level-file x.xml --character Tovia", "either --level or --level-file"},
        {"--level Nobody:0", "no character \"Nobody\""},
        {"--level Tovia:9", "no such level entry"},
        {"--level Tovia", "CHARACTER:STAGE"},
        {"--level-file " + Fixture("levels/full.xml"), "--level-file needs --character"},
        {"--level-file " + Fixture("levels/full.xml") + " --character Nobody", "no character \"Nobody\""},
        {"--level-file /nonexistent/level.xml --character Tovia", "/nonexistent/level.xml: no such file"},
        {"--level-file " + notXml.string() + " --character Tovia", "level.xml"},
        {"--level-file " + Fixture("levels/wrong-root.xml") + " --character Tovia", "wrong-root.xml"},
        {"--level Tovia:0 --strokes /nonexistent/strokes.json", "/nonexistent/strokes.json: no such file"},
        {"--level Tovia:0 --strokes " + badJson.string(), "not JSON"},
        {"--level Tovia:0 --strokes " + notList.string(), "not a list of strokes"},
        {"--level Tovia:0 --strokes " + noPoints.string(), "stroke 0 needs \"points\""},
        {"--level Tovia:0 --strokes " + badPoint.string(), "stroke 0 point 0"},
        {"--level Tovia:0 --strokes " + negative.string(), "stroke 0 needs \"t\""},
        {"--level Tovia:0 --strokes " + beyondFloat.string(), "float.json: stroke 0 point 0 is not [x, y]"},
        {"--level Tovia:0 --strokes " + beyondDouble.string(), "double.json: not JSON"},
        {"--level-file " + tooWide.string() + " --character Tovia",
         "wide.xml: /Level: attribute \"width\" is 1e+20"},
        {"--level Tovia:0 --screenshot-at 1", "--screenshot-at needs --out"},
        {"--level Tovia:0 --max-seconds soon", "--max-seconds needs a number"},
        {"--level Tovia:0 --max-seconds 0", "--max-seconds must be more than 0"},
        {"--level Tovia:0 --fast", "unknown argument \"--fast\""},
        {"--level Tovia:0 --autoplay --seed 2", "--seed goes with --autoplay rough"},
        {"--level Tovia:0 --autoplay rough --seed -1", "--seed"},
        {"--level Tovia:0 --strokes", "needs a value"},
        {"--level Tovia:0 --trace /nonexistent/dir/t.csv", "/nonexistent/dir/t.csv: cannot be written"},
        {"--level Tovia:0 --size 1280", "--size"},
        {"--level Tovia:0 --size 100x100", "--size"},
        {"--replay " + Fixture("levels/full.xml") + " --size 960x720", "--size goes with --level"},
        {"--level Tovia:0 --frame-times bumpy", "--frame-times takes steady, jitter or jitter:SEED"},
        {"--level Tovia:0 --frame-times jitter:x", "--frame-times"},
        {"--level Tovia:0 --frame-times jitters", "--frame-times takes"},
        {"--level Tovia:0 --autoplay --frame-times jitter --write-strokes s.json",
         "--frame-times goes with neither"},
    };
    for (const Case& c : cases)
    {
        Result result = RunSim(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << c.args << "\nstderr: " << result.err;
        // Stdout stays empty on failure, so a script reading the outcome line never gets half of
        // one.
        EXPECT_EQ(result.out, "") << c.args;
    }
}

TEST_F(SimCommandTest, ToviasFirstLevelWithoutStrokesReachesTheResultsWithNoScore)
{
    Json outcome = Outcome(RunSim("--level Tovia:0"));
    std::vector<std::string> keys;
    for (auto it = outcome.begin(); it != outcome.end(); ++it)
        keys.push_back(it.key());
    // The complete set of keys, so adding or dropping one in the outcome must be matched here. The
    // list is sorted below because the parsed object gives its keys in sorted order.
    std::vector<std::string> expected = {"level",
                                         "state",
                                         "score",
                                         "stars",
                                         "released",
                                         "active",
                                         "goal_reach",
                                         "pods",
                                         "lead_reached_goal",
                                         "lost",
                                         "simulated_seconds",
                                         "frames",
                                         "wall_seconds"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected); // nlohmann::json keeps keys sorted
    EXPECT_EQ(outcome["level"], "Tovia:0");
    EXPECT_EQ(outcome["state"], "GAME_RESULTS");
    EXPECT_EQ(outcome["lead_reached_goal"], true);
    EXPECT_EQ(outcome["lost"], false);
    EXPECT_EQ(outcome["pods"], 4);
    EXPECT_EQ(outcome["released"], 4) << "the lead pops every pod on the track";
    EXPECT_EQ(outcome["score"], 0) << "released runners fall through the track without a line";
    EXPECT_EQ(outcome["stars"], 0);
    // goal_reach counts the lead while score does not, so a run that carries nobody gives 1 and 0.
    EXPECT_EQ(outcome["goal_reach"], 1) << "the lead alone";
    EXPECT_TRUE(outcome["frames"].is_number_integer());
    // Steady frames last a sixtieth of a second, so 600 frames must report 10 seconds. The
    // tolerance leaves room for rounding in the printed value.
    EXPECT_NEAR(outcome["simulated_seconds"].get<double>(), outcome["frames"].get<double>() / 60.0, 0.001);
    EXPECT_LT(outcome["simulated_seconds"].get<double>(), 180.0);
    EXPECT_TRUE(outcome["wall_seconds"].is_number());
}

TEST_F(SimCommandTest, StrokesBecomeLinesThatCarryRunnersToTheGoal)
{
    // Each level's stroke file is a good player's run: three stars.
    for (int stage = 0; stage < 3; ++stage)
    {
        std::string strokes = Fixture("strokes/tovia" + std::to_string(stage) + ".json");
        Json outcome = Outcome(RunSim("--level Tovia:" + std::to_string(stage) + " --strokes " + strokes));
        EXPECT_EQ(outcome["state"], "GAME_RESULTS") << stage;
        EXPECT_EQ(outcome["stars"], 3) << stage << ": " << outcome.dump();
        // Every runner brought home scores one point, and the lead adds one more to goal_reach: a
        // score of 3 goes with a goal_reach of 4.
        EXPECT_EQ(outcome["goal_reach"].get<int>(), outcome["score"].get<int>() + 1) << stage;
    }
}

TEST_F(SimCommandTest, TwoRunsGiveTheSameOutcomeAndScreenshotsChangeNothing)
{
    std::string args = "--level Tovia:2 --strokes " + Fixture("strokes/tovia2.json");
    Json first = Outcome(RunSim(args));
    Json second = Outcome(RunSim(args));
    fs::path shots = Scratch() / "shots";
    // The later time is given first, so the screenshots cannot depend on the order of the options.
    Json shot = Outcome(RunSim(args + " --screenshot-at 2 --screenshot-at 0.5 --out " + shots.string()));
    // Real elapsed time differs from run to run, so it is the one field taken out before
    // comparing. The loop goes over pointers because a braced list of the objects would hold
    // copies, and erasing from those would change nothing here.
    for (Json* outcome : {&first, &second, &shot})
        outcome->erase("wall_seconds");
    EXPECT_EQ(first, second);
    EXPECT_EQ(first, shot);
    // The colon of the level name becomes an underscore in the file name, and the time is written
    // without trailing zeros: 2s, not 2.0s.
    for (const char* name : {"Tovia_2_0.5s.png", "Tovia_2_2s.png"})
    {
        std::string png = ReadFile(shots / name);
        ASSERT_GT(png.size(), 8u) << name;
        // A PNG file starts with one non-text byte followed by the letters PNG, hence the offset
        // of 1.
        EXPECT_EQ(png.substr(1, 3), "PNG") << name;
    }

    // A 4:3 screen sees as far ahead as 16:9 (and more sky): the same run, a picture of its size.
    fs::path narrow = Scratch() / "narrow";
    Json square = Outcome(RunSim(args + " --size 960x720 --screenshot-at 2 --out " + narrow.string()));
    square.erase("wall_seconds");
    EXPECT_EQ(first, square);
    std::string png = ReadFile(narrow / "Tovia_2_2s.png");
    // Width takes bytes 16 to 19 and height 20 to 23, so the reads below need at least 24 bytes.
    // This has to be an ASSERT, or a short file would be indexed past its end.
    ASSERT_GT(png.size(), 24u);
    // Reads four bytes, highest first. 960 is stored as 0, 0, 3, 192, and 3 * 256 + 192 gives it
    // back. The casts matter where char is signed: 192 would be read as -64, and its sign bits
    // would swamp the rest.
    auto bigEndian = [&](size_t p_at)
    {
        return (static_cast<unsigned char>(png[p_at]) << 24) |
               (static_cast<unsigned char>(png[p_at + 1]) << 16) |
               (static_cast<unsigned char>(png[p_at + 2]) << 8) | static_cast<unsigned char>(png[p_at + 3]);
    };
    EXPECT_EQ(bigEndian(16), 960u) << "the header's width";
    EXPECT_EQ(bigEndian(20), 720u) << "the header's height";
}

TEST_F(SimCommandTest, UnevenFrameTimesRepeatFromTheirSeedAndStopAtMaxSeconds)
{
    // Runs the same level for six seconds with the given frame times and drops the wall clock, so
    // whole outcomes can be compared.
    auto run = [&](const std::string& p_times)
    {
        Json outcome = Outcome(RunSim("--level Tovia:1 --autoplay --max-seconds 6 --frame-times " + p_times));
        outcome.erase("wall_seconds");
        return outcome;
    };
    Json first = run("jitter:4");
    EXPECT_EQ(first, run("jitter:4"));
    EXPECT_EQ(first["frame_times"], "jitter:4");
    // A loaded machine's frames last 16 to 100 ms: far fewer of them in the same seconds.
    EXPECT_LT(first["frames"].get<int>(), 6 * 45);
    // Frames of 100 ms would give 60 in six seconds, so 54 is a floor with some slack. The ceiling
    // above, 270, lies well under the 360 of a steady run.
    EXPECT_GT(first["frames"].get<int>(), 6 * 9);
    // The run ends on a whole frame, so it can overshoot by as much as the longest one, 0.1 s. The
    // remaining 0.01 is slack.
    EXPECT_NEAR(first["simulated_seconds"].get<double>(), 6.0, 0.11);
    // Shows that the seed is really used. It relies on these two seeds giving different frame
    // counts, so a change to the jitter may call for another pair.
    EXPECT_NE(first["frames"], run("jitter:5")["frames"]);
    Json steady = run("steady");
    EXPECT_EQ(steady["frames"], 360);
    // The key is reported only for uneven times, which is why the full key list in the first
    // level's test does not have it.
    EXPECT_FALSE(steady.contains("frame_times"));
}

TEST_F(SimCommandTest, ALevelFileWithoutPodsEndsWhenTheLeadArrives)
{
    Json outcome =
        Outcome(RunSim("--level-file " + Fixture("levels/empty-objects.xml") + " --character Bellun"));
    EXPECT_EQ(outcome["state"], "GAME_RESULTS");
    EXPECT_EQ(outcome["pods"], 0);
    EXPECT_EQ(outcome["score"], 0);
    EXPECT_EQ(outcome["lead_reached_goal"], true);
    // For a level file the outcome names the path as it was given, not a CHARACTER:STAGE pair.
    EXPECT_EQ(outcome["level"], Fixture("levels/empty-objects.xml"));
}

TEST_F(SimCommandTest, ALostLeadStopsTheRunShortOfTheResults)
{
    // The lead starts above the level's deadly top edge and dies there at once.
    Json outcome = Outcome(RunSim("--level-file " + Fixture("levels/lead-lost.xml") + " --character Tovia"));
    // Losing is an outcome, not an error: the command still exits with 0, as Outcome checks.
    EXPECT_EQ(outcome["lost"], true);
    EXPECT_EQ(outcome["state"], "GAME_RUNNING") << "no results";
    EXPECT_EQ(outcome["lead_reached_goal"], false);
    EXPECT_LT(outcome["simulated_seconds"].get<double>(), 5.0) << "the sim stops once the run is lost";
}

TEST_F(SimCommandTest, MaxSecondsStopsARunBeforeItsResults)
{
    Json outcome = Outcome(RunSim("--level Tovia:0 --max-seconds 1"));
    EXPECT_EQ(outcome["state"], "GAME_RUNNING");
    // One second at 60 frames a second. Running out of time is also a normal end, with exit code
    // 0.
    EXPECT_EQ(outcome["frames"], 60);
    EXPECT_EQ(outcome["lead_reached_goal"], false);
}

TEST_F(SimCommandTest, WithoutADataDirectoryTheRunLeavesThePlayersOwnAlone)
{
    fs::path home = Scratch() / "home";
    fs::create_directories(home);
    // The unset variables could each send files somewhere other than HOME and hide a stray write
    // from the check below. The outcome is not kept; the call is made for its check that the run
    // succeeded.
    Outcome(
        RunSim("--level Tovia:0 --max-seconds 1",
               "env -u CHALKDASH_DATA_DIR -u XDG_DATA_HOME -u XDG_CACHE_HOME HOME='" + home.string() + "'"));
    fs::path own = home / ".local" / "share" / "chalkdash";
    // Not even made, nor its settings read: the run moves to its own folder before it looks.
    EXPECT_TRUE(fs::is_empty(home)) << "the sim made "
                                    << fs::begin(fs::recursive_directory_iterator(home))->path();

    // An explicit data directory is used as given: the run's progress is saved there.
    fs::path data = Scratch() / "data";
    Outcome(RunSim("--level Tovia:0 --max-seconds 1 --data-dir '" + data.string() + "'",
                   "env -u CHALKDASH_DATA_DIR HOME='" + home.string() + "'"));
    EXPECT_TRUE(fs::exists(data / "data.dat"));
    EXPECT_TRUE(fs::exists(data / "analytics.log"));
    // HOME is still the same folder, so this also shows that the given directory replaces the
    // player's own instead of being written as well.
    for (const char* file : {"data.dat", "analytics.log"})
        EXPECT_FALSE(fs::exists(own / file)) << file;
}

namespace
{
// The trace columns the tests use. They are filled by position in ReadTrace, so the order of the
// fields matters: swapping two of one type would compile and mix up their values.
struct TraceRow
{
    long frame;
    std::string state;
    int runner;
    // x is the simulated position, which moves in fixed steps; drawnX is where the runner appears
    // on that frame.
    double x, drawnX, vx;
    std::string runnerState;
    std::string grounded, floored;
};

// Returns the data rows in file order and hands the header line back through p_header. A missing
// or empty file gives no rows, so callers check that before using them.
std::vector<TraceRow> ReadTrace(const fs::path& p_file, std::string& p_header)
{
    std::istringstream in(ReadFile(p_file));
    std::getline(in, p_header);
    std::vector<TraceRow> rows;
    std::string line;
    while (std::getline(in, line))
    {
        std::vector<std::string> cells;
        std::istringstream fields(line);
        for (std::string cell; std::getline(fields, cell, ',');)
            cells.push_back(cell);
        // Splitting this way drops an empty last field, so a line that ends in a comma counts 13
        // cells and fails here.
        EXPECT_EQ(cells.size(), 14u) << line;
        // EXPECT does not stop the function. Skipping the line keeps the indexing below within the
        // cells that exist.
        if (cells.size() != 14u)
            continue;
        // The cell numbers follow the header: 0 frame, 2 state, 4 runner, 5 x, 7 drawn_x, 9 vx,
        // and 11 to 13 the runner's state and flags.
        rows.push_back({std::stol(cells[0]), cells[2], std::stoi(cells[4]), std::stod(cells[5]),
                        std::stod(cells[7]), std::stod(cells[9]), cells[11], cells[12], cells[13]});
    }
    return rows;
}
} // namespace

TEST_F(SimCommandTest, TheTraceHasALinePerRunnerPerFrameNumberedInReleaseOrder)
{
    fs::path file = Scratch() / "trace.csv";
    Json outcome = Outcome(
        RunSim("--level Tovia:0 --strokes " + Fixture("strokes/tovia0.json") + " --trace " + file.string()));
    std::string header;
    std::vector<TraceRow> rows = ReadTrace(file, header);
    EXPECT_EQ(header,
              "frame,time,state,camera_x,runner,x,y,drawn_x,drawn_y,vx,vy,runner_state,grounded,floored");
    ASSERT_FALSE(rows.empty());
    // Together with the count of lead lines below, this means that frames are numbered from 1 up
    // to the total.
    EXPECT_EQ(rows.back().frame, outcome["frames"].get<long>());
    const std::set<std::string> states = {"GAME_LOADING", "GAME_RUNNING", "GAME_END", "GAME_RESULTS"};
    const std::set<std::string> moves = {"Stopped", "Idle",    "Spawned", "Freefall",  "RunningForward",
                                         "Bumping", "Landing", "Ramping", "Distracted"};
    std::map<int, long> firstSeen;
    long frame = 0;
    int leadLines = 0;
    for (const TraceRow& row : rows)
    {
        // Equal is allowed because all runners of one frame share its number.
        EXPECT_GE(row.frame, frame) << "frames in order";
        frame = row.frame;
        EXPECT_TRUE(states.count(row.state)) << row.state;
        EXPECT_TRUE(moves.count(row.runnerState)) << row.runnerState;
        EXPECT_TRUE(row.grounded == "0" || row.grounded == "1");
        EXPECT_TRUE(row.floored == "0" || row.floored == "1");
        leadLines += row.runner == 0 ? 1 : 0;
        // emplace leaves an existing entry alone, so each runner keeps the frame it was first seen
        // on.
        firstSeen.emplace(row.runner, row.frame);
    }
    EXPECT_EQ(leadLines, outcome["frames"].get<int>()) << "the lead on every frame";
    // Runner 0 is the lead, which is never released, hence one more than the released count.
    EXPECT_EQ(static_cast<int>(firstSeen.size()), outcome["released"].get<int>() + 1);
    long previous = 0;
    // The map is walked by rising runner number, so first frames that never go back mean that
    // numbers were given in order of release. Two runners released on the same frame are fine.
    for (const auto& [number, seen] : firstSeen)
    {
        EXPECT_GE(seen, previous) << "runner " << number << " released after the one before";
        previous = seen;
    }
}

TEST_F(SimCommandTest, AtSteadySpeedTheLeadIsDrawnTheSameDistanceFurtherEveryFrame)
{
    // Steps come 50 a second and frames 60; drawn at the last step the lead would stand still
    // one frame in six.
    fs::path file = Scratch() / "steady.csv";
    Outcome(RunSim("--level Tovia:0 --max-seconds 3 --trace " + file.string()));
    std::string header;
    std::vector<TraceRow> lead;
    for (const TraceRow& row : ReadTrace(file, header))
        if (row.runner == 0)
            lead.push_back(row);
    // Three seconds give 180 lead rows. The loop below reads up to index 149, so fewer rows than
    // that must stop the test here.
    ASSERT_GT(lead.size(), 150u);
    int checked = 0, stillSteps = 0;
    // Starting at index 90, a second and a half in, leaves the lead time to get up to speed. The
    // last i is 148, which makes 59 pairs of neighbouring frames.
    for (size_t i = 90; i + 1 < 150; ++i)
    {
        // On the floor at its top speed of 6 units/s: 0.1 a frame.
        ASSERT_NEAR(lead[i].vx, 6.0, 0.2) << "frame " << lead[i].frame;
        // 6 units a second over 60 frames is 0.1 a frame. Drawn at the raw steps, it would move 6
        // / 50 = 0.12 on most frames and 0 on the others, both outside the tolerance.
        EXPECT_NEAR(lead[i + 1].drawnX - lead[i].drawnX, 0.1, 0.01) << "frame " << lead[i].frame;
        // Exact comparison is right here: on a frame without a step the position is not
        // recalculated, so the same number is printed twice.
        stillSteps += lead[i + 1].x == lead[i].x ? 1 : 0;
        ++checked;
    }
    EXPECT_EQ(checked, 59);
    // One frame in six has no step, and 59 / 6 is a little under 10, so at least 9 must stand
    // still. Without this, the even drawing above could come from a simulation that simply steps
    // every frame.
    EXPECT_GE(stillSteps, 9) << "the simulated pose itself still moves in steps";
}

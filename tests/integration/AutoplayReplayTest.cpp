// The automatic player, replays and level proofs run as a user would, through the built binary:
// a run recorded in the window plays back headless to the score the window's save holds, a
// replay of another version of a level is refused, and proofs fail for a level without three stars.
#include "support/RunChalkdash.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace
{
fs::path Scratch()
{
    return testsupport::ScratchDir("replaytest");
}

// The shipped assets linked into a scratch folder for CHALKDASH_ASSETS, but for the level files
// named, which are copies a test may change (SetLevelAttribute).
fs::path ScratchAssets(const std::vector<std::string>& p_ownLevels)
{
    fs::path assets = Scratch() / "assets";
    fs::create_directories(assets / "Levels");
    for (const auto& entry : fs::directory_iterator(CHALKDASH_ASSETS))
        if (entry.path().filename() != "Levels")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(CHALKDASH_ASSETS) / "Levels"))
        if (std::find(p_ownLevels.begin(), p_ownLevels.end(), entry.path().filename()) == p_ownLevels.end())
            fs::create_symlink(entry.path(), assets / "Levels" / entry.path().filename());
        else
            fs::copy_file(entry.path(), assets / "Levels" / entry.path().filename());
    return assets;
}

// One attribute of a level file's <Level> element in p_assets set to p_value.
void SetLevelAttribute(const fs::path& p_assets, const std::string& p_file, const std::string& p_attribute,
                       const std::string& p_value)
{
    fs::path file = p_assets / "Levels" / p_file;
    std::string level = testsupport::ReadFile(file);
    size_t at = level.find(p_attribute + "=\"");
    level.replace(at, level.find('"', at + p_attribute.size() + 2) + 1 - at,
                  p_attribute + "=\"" + p_value + "\"");
    std::ofstream(file) << level;
}

Json Outcome(const testsupport::CommandResult& p_result)
{
    EXPECT_EQ(p_result.exitCode, 0) << p_result.err;
    return Json::parse(p_result.out, nullptr, false);
}

class AutoplayReplayTest : public ::testing::Test
{
  protected:
    void TearDown() override { fs::remove_all(Scratch()); }
};

TEST_F(AutoplayReplayTest, AutoPlayerWinsAFirstLevelTheSameWayEveryTime)
{
    auto first = testsupport::RunChalkdash("sim --level Tovia:0 --autoplay");
    Json outcome = Outcome(first);
    EXPECT_EQ(outcome["state"], "GAME_RESULTS");
    EXPECT_EQ(outcome["stars"], 3);
    EXPECT_GE(outcome["strokes"].get<int>(), 1);
    EXPECT_EQ(outcome["targets"], Json::array({1, 2, 3}));

    // Writing its strokes down changes nothing, and they play back to the same run.
    fs::path strokes = Scratch() / "strokes.json";
    Json again = Outcome(testsupport::RunChalkdash("sim --level Tovia:0 --autoplay --write-strokes '" +
                                                   strokes.string() + "'"));
    outcome.erase("wall_seconds");
    again.erase("wall_seconds");
    EXPECT_EQ(outcome, again);
    // A stroke file plays back exactly: the runners of every frame where the automatic player's were.
    fs::path drawnTrace = Scratch() / "drawn.csv", playedTrace = Scratch() / "played.csv";
    Outcome(
        testsupport::RunChalkdash("sim --level Tovia:0 --autoplay --trace '" + drawnTrace.string() + "'"));
    Json played = Outcome(testsupport::RunChalkdash("sim --level Tovia:0 --strokes '" + strokes.string() +
                                                    "' --trace '" + playedTrace.string() + "'"));
    for (const char* key : {"state", "score", "stars", "released", "frames"})
        EXPECT_EQ(played[key], outcome[key]) << key;
    EXPECT_TRUE(testsupport::ReadFile(drawnTrace) == testsupport::ReadFile(playedTrace));

    auto refused =
        testsupport::RunChalkdash("sim --level Tovia:0 --write-strokes '" + strokes.string() + "'");
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_NE(refused.err.find("--write-strokes goes with --autoplay"), std::string::npos) << refused.err;
}

TEST_F(AutoplayReplayTest, RunRecordedInTheWindowReplaysHeadlessToTheSavedScore)
{
    fs::path data = Scratch() / "data";
    fs::path replay = Scratch() / "run.json";
    fs::path windowTrace = Scratch() / "window.csv", replayTrace = Scratch() / "replay.csv";
    // The window at the dummy video driver, opened on the level (its first frame is the run's
    // first), played by the automatic player through touch events.
    // The window keeps its real frame times, so the player's strokes vary with the machine's
    // load: 720 frames leave the run (about 430-480 frames here) room to reach its results.
    auto window = testsupport::RunChalkdash("--data-dir '" + data.string() +
                                            "' --screen action --level Tovia:0 --autoplay "
                                            "--record '" +
                                            replay.string() + "' --trace '" + windowTrace.string() +
                                            "' --screenshot '" + (Scratch() / "end.png").string() +
                                            "' --screenshot-frame 720");
    ASSERT_EQ(window.exitCode, 0) << window.err;
    ASSERT_TRUE(fs::exists(replay)) << window.err;

    Json played = Outcome(testsupport::RunChalkdash("sim --replay '" + replay.string() + "' --trace '" +
                                                    replayTrace.string() + "'"));
    ASSERT_EQ(played["state"], "GAME_RESULTS") << played.dump();
    EXPECT_EQ(played["matches_recording"], true) << played.dump();
    EXPECT_EQ(played["frames"], played["recorded"]["frames"]);
    EXPECT_TRUE(testsupport::ReadFile(windowTrace) == testsupport::ReadFile(replayTrace));

    Json save = Outcome(testsupport::RunChalkdash("save dump '" + (data / "data.dat").string() + "'"));
    const Json& stage = save["CharacterSets"][0]["Stages"][0];
    EXPECT_EQ(stage["Goal"], played["score"]);
    EXPECT_EQ(stage["Stars"], played["stars"]);
}

TEST_F(AutoplayReplayTest, WindowRunsAtSteadyFramesPlayAlikeOnAnyMachine)
{
    // --steady-frames: every frame of the window counts as a 60th of a second, however long it
    // took, so two runs of the automatic player record the same replay, frame for frame, and
    // play to the same results as the headless run does.
    std::string replays[2];
    for (int i = 0; i < 2; ++i)
    {
        fs::path replay = Scratch() / ("steady" + std::to_string(i) + ".json");
        auto window = testsupport::RunChalkdash(
            "--data-dir '" + (Scratch() / ("data" + std::to_string(i))).string() +
            "' --steady-frames --screen action --level Tovia:0 --autoplay --record '" + replay.string() +
            "' --frames 720");
        ASSERT_EQ(window.exitCode, 0) << window.err;
        replays[i] = testsupport::ReadFile(replay);
    }
    EXPECT_EQ(replays[0], replays[1]);
    Json recorded = Json::parse(replays[0]);
    Json headless = Outcome(testsupport::RunChalkdash("sim --level Tovia:0 --autoplay"));
    EXPECT_EQ(recorded["result"]["score"], headless["score"]) << recorded["result"].dump();
    EXPECT_EQ(recorded["frames"].size(), headless["frames"].get<size_t>()) << "the results on the same frame";
}

TEST_F(AutoplayReplayTest, ReplaysThatCannotPlayBackAreRefusedWithTheirReason)
{
    // A real recording, headless: the sim's own run is not recorded, so make one in the window.
    fs::path replay = Scratch() / "run.json";
    auto window = testsupport::RunChalkdash(
        "--data-dir '" + (Scratch() / "data").string() + "' --screen action --level Tovia:0 --record '" +
        replay.string() + "' --screenshot '" + (Scratch() / "x.png").string() + "' --screenshot-frame 30");
    ASSERT_EQ(window.exitCode, 0) << window.err;
    Json recorded = Json::parse(testsupport::ReadFile(replay));

    struct Case
    {
        const char* name;
        std::function<std::string(Json)> make;
        const char* message;
    };
    const Case cases[] = {
        {"another version of the level",
         [](Json p_json)
         {
             p_json["level_hash"] = "0000000000000000";
             return p_json.dump();
         },
         "recorded on another version of Levels/level1"},
        {"a newer format",
         [](Json p_json)
         {
             p_json["replay"] = 99;
             return p_json.dump();
         },
         "replay format 99"},
        {"not JSON", [](Json) { return std::string("{\"replay\": 1,"); }, "not a readable replay"},
        {"a frame without a time",
         [](Json p_json)
         {
             p_json["frames"] = Json::array({Json::array({"x", {}})});
             return p_json.dump();
         },
         "not a readable replay"},
        {"a number no int holds",
         [](Json p_json)
         {
             p_json["screen"][0] = 1e30;
             return p_json.dump();
         },
         "a whole number is out of range: 1e+30"},
    };
    for (const Case& test : cases)
    {
        fs::path file = Scratch() / "bad.json";
        std::ofstream(file) << test.make(recorded);
        auto result = testsupport::RunChalkdash("sim --replay '" + file.string() + "'");
        EXPECT_EQ(result.exitCode, 1) << test.name;
        EXPECT_NE(result.err.find(test.message), std::string::npos) << test.name << ": " << result.err;
        EXPECT_TRUE(result.out.empty()) << test.name;
    }

    // The run was cut short: it plays its 30 frames, no more, as recorded.
    Json cut = Outcome(testsupport::RunChalkdash("sim --replay '" + replay.string() + "'"));
    EXPECT_EQ(cut["frames"], 30);
    EXPECT_EQ(cut["recorded"], Json({{"frames", 30}}));
    EXPECT_EQ(cut["matches_recording"], true) << cut.dump();

    // A replay that plays, but not as recorded (a runner's recorded place changed from frame 12),
    // is a failure with the frame where it parts.
    Json changed = recorded;
    changed["frames"][11][2] = "0123456789abcdef";
    fs::path file = Scratch() / "changed.json";
    std::ofstream(file) << changed.dump();
    auto parted = testsupport::RunChalkdash("sim --replay '" + file.string() + "'");
    EXPECT_EQ(parted.exitCode, 3) << parted.err;
    EXPECT_NE(parted.err.find(
                  "did not play back as recorded: 30 of 30 recorded frames played, the runners part from "
                  "the recording at frame 12"),
              std::string::npos)
        << parted.err;
    Json outcome = Json::parse(parted.out, nullptr, false);
    EXPECT_EQ(outcome["matches_recording"], false) << parted.out;
    EXPECT_EQ(outcome["first_difference"], 12) << parted.out;
}

// The line of the proof table that starts with p_level.
std::string TableLine(const std::string& p_table, const std::string& p_level)
{
    size_t at = p_table.find("\n" + p_level + " ");
    return at == std::string::npos ? "" : p_table.substr(at + 1, p_table.find('\n', at + 1) - at - 1);
}

TEST_F(AutoplayReplayTest, LevelProofsTableEveryLevelAndFailWhenOneMissesThreeStarsOrAFirstAttemptsStar)
{
    auto proven = testsupport::RunChalkdash("levels prove --jobs 2 --level Tovia:0 --level Tovia:1");
    EXPECT_EQ(proven.exitCode, 0) << proven.out << proven.err;
    EXPECT_NE(proven.out.find("Tovia:0"), std::string::npos);
    EXPECT_NE(proven.out.find("2 of 2 levels proven three-star"), std::string::npos) << proven.out;
    EXPECT_NE(proven.out.find("2 of 2 levels give one star to most first attempts"), std::string::npos)
        << proven.out;
    EXPECT_NE(proven.err.find("2 of 2 done"), std::string::npos) << proven.err;
    // Three first attempts' scores end each line.
    for (const char* level : {"Tovia:0", "Tovia:1"})
        EXPECT_TRUE(std::regex_search(TableLine(proven.out, level), std::regex(" \\d+ \\d+ \\d+$")))
            << proven.out;

    // The same levels, but the first asks for more runners than it has pods: it cannot be won;
    // and the second wants all its pods for one star, which the automatic player brings but a
    // first attempt does not.
    fs::path assets = ScratchAssets({"level1.xml", "level2.xml"});
    SetLevelAttribute(assets, "level1.xml", "threeStar", "99");
    for (const char* target : {"oneStar", "twoStar", "threeStar"})
        SetLevelAttribute(assets, "level2.xml", target, "6");
    std::string env = "CHALKDASH_ASSETS='" + assets.string() + "'";
    auto missing =
        testsupport::RunChalkdash("levels prove --jobs 2 --level Tovia:0 --level Tovia:1", "", env);
    EXPECT_EQ(missing.exitCode, 2) << missing.out << missing.err;
    EXPECT_NE(missing.out.find("1 of 2 levels proven three-star"), std::string::npos) << missing.out;
    EXPECT_NE(missing.out.find("1 of 2 levels give one star to most first attempts"), std::string::npos)
        << missing.out;
    EXPECT_NE(TableLine(missing.out, "Tovia:1").find("below one star"), std::string::npos) << missing.out;
    EXPECT_EQ(TableLine(missing.out, "Tovia:0").find("below one star"), std::string::npos) << missing.out;
    EXPECT_NE(missing.err.find("1 level does not reach three stars"), std::string::npos) << missing.err;
    EXPECT_NE(missing.err.find("1 level gives most first attempts less than one star"), std::string::npos)
        << missing.err;
    // Without first attempts only the three stars count.
    auto alone = testsupport::RunChalkdash("levels prove --attempts 0 --level Tovia:1", "", env);
    EXPECT_EQ(alone.exitCode, 0) << alone.out << alone.err;

    // Three stars, but its first pod a few steps from the start: no time to draw before it.
    std::string early = testsupport::ReadFile(fs::path(CHALKDASH_ASSETS) / "Levels" / "level1.xml");
    size_t x = early.find("x=\"", early.find("<Object type=\"pod\">")) + 3;
    early.replace(x, early.find('"', x) - x, "7");
    std::ofstream(assets / "Levels" / "level1.xml", std::ios::trunc) << early;
    auto hurried = testsupport::RunChalkdash("levels prove --jobs 1 --attempts 0 --level Tovia:0", "", env);
    EXPECT_EQ(hurried.exitCode, 2) << hurried.out << hurried.err;
    EXPECT_NE(hurried.out.find("run-up"), std::string::npos) << hurried.out;
    EXPECT_NE(hurried.out.find("under 3.00 s"), std::string::npos) << hurried.out;
    EXPECT_NE(hurried.out.find("0 of 1 levels proven"), std::string::npos) << hurried.out;
    EXPECT_NE(hurried.err.find("leaves a person too little time"), std::string::npos) << hurried.err;

    for (const char* args :
         {"levels prove --jobs 0", "levels prove --attempts many", "levels prove --size wide"})
    {
        auto unknown = testsupport::RunChalkdash(args);
        EXPECT_EQ(unknown.exitCode, 1) << args;
        EXPECT_NE(unknown.err.find(std::string(args).substr(13, 6)), std::string::npos) << unknown.err;
    }
}

// A proof's sims are copies of the prover's process made before it did anything: each must come
// out as the same sim launched on its own does, and one that fails must fail the proof with the
// sim's own last words.
TEST_F(AutoplayReplayTest, AProofsSimsEndAsTheSameSimsLaunchedAloneAndTheirFailuresReachTheTable)
{
    for (const char* level : {"Tovia:1", "Bellun:0"})
    {
        Json alone = Outcome(testsupport::RunChalkdash(std::string("sim --level ") + level + " --autoplay"));
        auto proven =
            testsupport::RunChalkdash(std::string("levels prove --jobs 2 --attempts 0 --level ") + level);
        ASSERT_EQ(proven.exitCode, 0) << proven.out << proven.err;
        char seconds[32];
        std::snprintf(seconds, sizeof(seconds), "%.2f", alone["simulated_seconds"].get<double>());
        std::string line = TableLine(proven.out, level);
        EXPECT_EQ(line.rfind(std::string(level) + " ", 0), 0u) << proven.out;
        EXPECT_NE(line.find(" " + std::to_string(alone["score"].get<int>()) + "/"), std::string::npos)
            << line;
        EXPECT_NE(line.find(std::string(" ") + seconds + " "), std::string::npos) << line << "\n" << alone;
    }

    fs::path assets = Scratch() / "broken-assets";
    fs::create_directories(assets / "Levels");
    for (const auto& entry : fs::directory_iterator(CHALKDASH_ASSETS))
        if (entry.path().filename() != "Levels")
            fs::create_symlink(entry.path(), assets / entry.path().filename());
    for (const auto& entry : fs::directory_iterator(fs::path(CHALKDASH_ASSETS) / "Levels"))
        if (entry.path().filename() != "level1.xml")
            fs::create_symlink(entry.path(), assets / "Levels" / entry.path().filename());
    std::ofstream(assets / "Levels" / "level1.xml") << "<Level><Objects>";
    auto sim = testsupport::RunChalkdash("sim --level Tovia:0 --autoplay", "",
                                         "CHALKDASH_ASSETS='" + assets.string() + "'");
    ASSERT_NE(sim.exitCode, 0) << sim.out;
    std::string said = sim.err.substr(0, sim.err.find_last_not_of('\n') + 1);
    said = said.substr(said.rfind('\n') + 1);
    ASSERT_FALSE(said.empty());
    auto failed =
        testsupport::RunChalkdash("levels prove --jobs 2 --attempts 0 --level Tovia:0 --level Tovia:1", "",
                                  "CHALKDASH_ASSETS='" + assets.string() + "'");
    EXPECT_NE(failed.exitCode, 0) << failed.out << failed.err;
    EXPECT_NE(failed.out.find("Tovia:0  FAILED: " + said), std::string::npos)
        << failed.out << "\nthe sim said: " << said;
    EXPECT_NE(TableLine(failed.out, "Tovia:1").find("***"), std::string::npos)
        << "the other level is still proven\n"
        << failed.out;
}

TEST_F(AutoplayReplayTest, TheLevelReportIsAPageOfTheTableWithTheFirstAttemptsAndAShotOfEachLevel)
{
    fs::path dir = Scratch() / "report";
    auto report = testsupport::RunChalkdash("levels report '" + dir.string() + "' --jobs 2 --level Tovia:0");
    ASSERT_EQ(report.exitCode, 0) << report.out << report.err;
    std::string page = testsupport::ReadFile(dir / "index.html");
    EXPECT_NE(page.find("<th>first attempts</th>"), std::string::npos);
    EXPECT_TRUE(std::regex_search(page, std::regex("<td>\\d+ \\d+ \\d+</td>")))
        << "three scores, none below a star";
    EXPECT_TRUE(fs::exists(dir / "shots" / "Tovia_0_0s.png"));
}

} // namespace

TEST_F(AutoplayReplayTest, TheCampaignsShapeIsJudgedAcrossItsLevelsAndEveryScreenIsProven)
{
    // Tovia's levels as they ship, but its second wants every one of its 6 pods for three stars
    // and its third gives a star for nothing (its one-star target 0).
    fs::path assets = ScratchAssets({"level2.xml", "level3.xml"});
    SetLevelAttribute(assets, "level2.xml", "threeStar", "6");
    SetLevelAttribute(assets, "level3.xml", "oneStar", "0");
    std::string env = "CHALKDASH_ASSETS='" + assets.string() + "'";

    auto judged = testsupport::RunChalkdash(
        "levels prove --jobs 3 --campaign --level Tovia:0 --level Tovia:1 --level Tovia:2", "", env);
    EXPECT_EQ(judged.exitCode, 2) << judged.out << judged.err;
    EXPECT_NE(judged.out.find("Tovia:1: three stars need every pod (6 of 6)"), std::string::npos)
        << judged.out;
    EXPECT_EQ(judged.out.find("Tovia:0: three stars need every pod"), std::string::npos)
        << "3 of 4 leaves one spare";
    EXPECT_NE(judged.out.find("Tovia:2: 1 star with no line drawn"), std::string::npos) << judged.out;
    EXPECT_NE(judged.err.find("the campaign's shape has"), std::string::npos) << judged.err;
    // The curve: a line a level, its bar ten tenths wide when every first attempt earns a star.
    EXPECT_TRUE(std::regex_search(judged.out, std::regex("\nTovia:0 +\\|[#+]{10}\\| one star 100%")))
        << judged.out;

    // Only named levels, without --campaign: each level's own proof alone.
    auto plain = testsupport::RunChalkdash(
        "levels prove --jobs 2 --attempts 0 --level Tovia:0 --level Tovia:1", "", env);
    EXPECT_EQ(plain.exitCode, 0) << plain.out << plain.err;
    EXPECT_EQ(plain.out.find("campaign"), std::string::npos) << plain.out;

    // Every size with every frame time: a table each, and a level must win them all.
    auto shapes = testsupport::RunChalkdash("levels prove --jobs 2 --attempts 0 --level Tovia:1 --size "
                                            "1440x1080 --size 2520x1080 --frame-times jitter:2");
    EXPECT_EQ(shapes.exitCode, 0) << shapes.out << shapes.err;
    EXPECT_NE(shapes.out.find("at 1440x1080, jitter:2:\n"), std::string::npos) << shapes.out;
    EXPECT_NE(shapes.out.find("at 2520x1080, jitter:2:\n"), std::string::npos) << shapes.out;
}

namespace
{
// The proof table, without what follows its totals (the campaign's shape).
std::string ProofTableOf(const std::string& p_out)
{
    size_t totals = p_out.find(" levels proven three-star");
    return totals == std::string::npos ? "" : p_out.substr(0, p_out.find('\n', totals));
}

// Fast-forward runs more frames for each one shown and never a longer step: every shipped
// level's automatic proof comes out the same, to the frame, at 2x and 3x as at 1x.
TEST_F(AutoplayReplayTest, EveryShippedLevelsProofIsTheSameAtTwoAndThreeTimesSpeed)
{
    auto normal = testsupport::RunChalkdash("levels prove --jobs 3 --attempts 0");
    std::string table = ProofTableOf(normal.out);
    ASSERT_FALSE(table.empty()) << normal.out << normal.err;
    EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 37) << "a line a level under the header";
    for (const char* speed : {"2", "3"})
    {
        auto fast =
            testsupport::RunChalkdash(std::string("levels prove --jobs 3 --attempts 0 --speed ") + speed);
        EXPECT_EQ(ProofTableOf(fast.out), table) << "at " << speed << "x";
        EXPECT_EQ(fast.exitCode, normal.exitCode) << fast.err;
    }
    // One run to the frame: the outcome line is the same but for the wall clock.
    auto outcome = [](const std::string& p_args)
    {
        Json json = Json::parse(testsupport::RunChalkdash("sim --level Pelwin:1 --autoplay " + p_args).out,
                                nullptr, false);
        json.erase("wall_seconds");
        return json;
    };
    Json once = outcome("");
    EXPECT_EQ(once["state"], "GAME_RESULTS");
    EXPECT_EQ(outcome("--speed 3"), once);

    for (const char* refused :
         {"sim --level Tovia:0 --speed 4", "sim --level Tovia:0 --speed 0", "levels prove --speed fast"})
        EXPECT_NE(testsupport::RunChalkdash(refused).exitCode, 0) << refused;
}
} // namespace

namespace
{
// A folder of a player's own levels proven the way the shipped set is, the broken files named
// with their reason; and the editor opened on a file, which it refuses when it does not read.
TEST_F(AutoplayReplayTest, CustomLevelFilesAreProvenAndEditedAsFilesOfTheirOwn)
{
    fs::path dir = Scratch() / "mine";
    fs::create_directories(dir);
    fs::copy_file(std::string(CHALKDASH_ASSETS) + "/Levels/level1.xml", dir / "first.xml");
    std::ofstream(dir / "broken.xml") << "<Level";
    auto proven = testsupport::RunChalkdash("levels prove '" + dir.string() + "' --attempts 0 --jobs 2");
    EXPECT_EQ(proven.exitCode, 2) << proven.err;
    EXPECT_NE(TableLine(proven.out, (dir / "first.xml").string()).find("4/4 1/2/3        ***"),
              std::string::npos)
        << proven.out;
    EXPECT_NE(proven.out.find((dir / "broken.xml").string() + "  FAILED: chalkdash: " +
                              (dir / "broken.xml").string() + ": not well-formed XML"),
              std::string::npos)
        << proven.out;
    EXPECT_NE(proven.out.find("1 of 2 levels proven"), std::string::npos) << proven.out;
    EXPECT_EQ(proven.out.find("campaign"), std::string::npos) << "a player's folder is no campaign";
    fs::remove(dir / "broken.xml");
    EXPECT_EQ(testsupport::RunChalkdash("levels prove '" + dir.string() + "' --attempts 0").exitCode, 0);

    struct Refused
    {
        std::string args;
        const char* says;
    };
    const Refused refused[] = {
        {"levels prove '" + (Scratch() / "none").string() + "'", "is not a folder"},
        {"levels prove '" + Scratch().string() + "'", "no level files"},
        {"levels prove '" + dir.string() + "' --level Tovia:0", "go without it"},
        {"edit", "usage: chalkdash edit FILE"},
        {"edit '" + (Scratch() / "missing.xml").string() + "'", "missing.xml"},
    };
    for (const Refused& command : refused)
    {
        auto result = testsupport::RunChalkdash(command.args);
        EXPECT_EQ(result.exitCode, 1) << command.args;
        EXPECT_NE(result.err.find(command.says), std::string::npos) << command.args << ": " << result.err;
    }
    fs::path shot = Scratch() / "edit.png";
    auto edit = testsupport::RunChalkdash(
        "--data-dir '" + (Scratch() / "data").string() + "' --screenshot '" + shot.string() +
        "' --screenshot-frame 20 edit '" + (dir / "first.xml").string() + "'");
    EXPECT_EQ(edit.exitCode, 0) << edit.err;
    EXPECT_TRUE(fs::exists(shot));
}
} // namespace

/*
 * Checks the analytics log summary twice over: as a class that reads and counts lines, and as a
 * command of the program that prints the result. The class tests feed the log whole or in pieces
 * and look up counts by stage, character and sublevel. The command tests run the program and judge
 * it by exit code and output. Most expected numbers rest on one shared sample log, so changing
 * that file means changing several tests.
 */
#include "game/social/AnalyticsLogSummary.h"

#include "support/RunChalkdash.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

using namespace game;

namespace
{
const std::string SAMPLE = std::string(CHALKDASH_FIXTURES) + "/analytics/sample.log";

struct RunResult
{
    int exitCode = -1;
    std::string out; ///< standard output and error together
};

// Appends the error stream after the standard output, so a test can search for a message without
// caring which stream carried it. The order between the two streams is lost.
RunResult RunChalkdash(const std::string& p_arguments)
{
    testsupport::CommandResult result = testsupport::RunChalkdash(p_arguments);
    return {result.exitCode, result.out + result.err};
}
} // namespace

TEST(AnalyticsLogSummary, CountsPerLevelAndSkipsMalformedLines)
{
    std::ifstream in(SAMPLE);
    ASSERT_TRUE(in);
    AnalyticsLogSummary summary;
    summary.AddAll(in);

    EXPECT_EQ(summary.MalformedLineCount(), 4);
    EXPECT_EQ(summary.OtherEventCount(), 3);
    // The 3 other events plus 9 about levels: Tovia has 3 starts, 1 restart and 2 completions,
    // Quesse a start and a quit, Bellun one completion. Malformed lines are not among the 12.
    EXPECT_EQ(summary.EventCount(), 12);
    ASSERT_EQ(summary.Levels().size(), 3u);

    // A lookup with at() throws for an absent key, so a level missing from the summary fails the
    // test instead of reading as zeros.
    const LevelStats& tovia = summary.Levels().at({1, "Tovia", 0});
    EXPECT_EQ(tovia.starts, 3);
    EXPECT_EQ(tovia.restarts, 1);
    EXPECT_EQ(tovia.quits, 0);
    EXPECT_EQ(tovia.completions, 2);
    EXPECT_EQ(tovia.bestStars, 3);
    // Two completions averaging 2.5 with a best of 3 mean results of 3 and 2 stars.
    EXPECT_DOUBLE_EQ(tovia.AverageStars(), 2.5);

    const LevelStats& quesse = summary.Levels().at({12, "Quesse", 2});
    EXPECT_EQ(quesse.starts, 1) << "the start with a text Stage is malformed";
    EXPECT_EQ(quesse.quits, 1);
    EXPECT_EQ(quesse.completions, 0);

    const LevelStats& bellun = summary.Levels().at({4, "Bellun", 0});
    EXPECT_EQ(bellun.completions, 1) << "seven stars is not a result";
    EXPECT_EQ(bellun.bestStars, 0);
}

TEST(AnalyticsLogSummary, ReadInPiecesItCountsTheSameAndKeepsNoHugeLine)
{
    std::ifstream in(SAMPLE);
    std::string log((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A log of 1 GB once held its longest line (and the line being read) in memory whole: a line
    // past the bound is counted as malformed without being kept, wherever the pieces split it.
    const std::string huge = "{\"event\":\"level_start\",\"params\":{\"Stage\":1,\"Character\":\"" +
                             std::string(AnalyticsLogSummary::MAX_LINE_BYTES, 'T') + "\",\"Sublevel\":0}}\n";
    // The character name alone fills the bound, so the whole line exceeds it. One copy in front
    // shows that counting recovers at the next line, one at the end that the bound also holds
    // there.
    const std::string text = huge + log + huge;
    // Pieces of one byte split the text at every position, 7 and 4096 cut lines at shifting
    // places, and the last size passes everything in one call.
    for (std::size_t piece : {std::size_t{1}, std::size_t{7}, std::size_t{4096}, text.size()})
    {
        AnalyticsLogSummary summary;
        for (std::size_t at = 0; at < text.size(); at += piece)
            summary.AddText(std::string_view(text).substr(at, piece));
        // Closes the input after the last piece; AddText() alone cannot know that no more text
        // will follow.
        summary.Finish();
        EXPECT_EQ(summary.MalformedLineCount(), 4 + 2) << piece;
        EXPECT_EQ(summary.EventCount(), 12) << piece;
        EXPECT_EQ(summary.Levels().at({1, "Tovia", 0}).starts, 3) << piece;
    }

    // A last line without its newline still counts.
    AnalyticsLogSummary last;
    last.AddText(R"({"event":"level_start","params":{"Stage":2,"Character":"Fio","Sublevel":1}})");
    last.Finish();
    EXPECT_EQ(last.Levels().at({2, "Fio", 1}).starts, 1);
}

TEST(AnalyticsLogSummary, PrintsATableSortedByStage)
{
    std::ifstream in(SAMPLE);
    AnalyticsLogSummary summary;
    summary.AddAll(in);
    std::ostringstream out;
    summary.Print(out);
    // Stages sort as numbers: as text, 12 would come before 4. A level without completions shows a
    // dash for its stars, while Bellun's completion without stars shows 0 and 0.00.
    EXPECT_EQ(out.str(),
              "Stage  Character  Sublevel  Starts  Restarts  Quits  Completed  Best stars  Avg stars\n"
              "    1  Tovia             0       3         1      0          2           3       2.50\n"
              "    4  Bellun            0       0         0      0          1           0       0.00\n"
              "   12  Quesse            2       1         0      1          0           -          -\n"
              "12 events (3 not about levels), 4 malformed lines skipped\n");

    std::ostringstream empty;
    AnalyticsLogSummary().Print(empty);
    EXPECT_EQ(empty.str(), "No level events.\n0 events (0 not about levels), 0 malformed lines skipped\n");
}

TEST(AnalyticsCommand, SummarisesAFileAndFailsOnAMissingOne)
{
    RunResult ok = RunChalkdash("analytics " + SAMPLE);
    EXPECT_EQ(ok.exitCode, 0) << ok.out;
    EXPECT_NE(ok.out.find("    1  Tovia             0       3"), std::string::npos) << ok.out;

    RunResult missing = RunChalkdash("analytics /nonexistent/analytics.log");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_NE(missing.out.find("/nonexistent/analytics.log: no such file"), std::string::npos) << missing.out;

    // A directory does exist, so this covers a path that is present but cannot be read as a log.
    RunResult directory = RunChalkdash(std::string("analytics ") + CHALKDASH_FIXTURES);
    EXPECT_EQ(directory.exitCode, 1) << directory.out;
}

TEST(AnalyticsCommand, DefaultsToTheLogInTheDataDirectory)
{
    // The process id keeps test runs going on at the same time out of each other's directory.
    auto dir = std::filesystem::temp_directory_path() / ("analytics-cmd-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::filesystem::copy_file(SAMPLE, dir / "analytics.log",
                               std::filesystem::copy_options::overwrite_existing);
    RunResult result = RunChalkdash("--data-dir " + dir.string() + " analytics");
    EXPECT_EQ(result.exitCode, 0) << result.out;
    EXPECT_NE(result.out.find((dir / "analytics.log").string()), std::string::npos);
    EXPECT_NE(result.out.find("Quesse"), std::string::npos);
    // Only the log goes and the directory stays, so the failure that follows comes from the
    // missing file alone.
    std::filesystem::remove(dir / "analytics.log");
    RunResult none = RunChalkdash("--data-dir " + dir.string() + " analytics");
    EXPECT_EQ(none.exitCode, 1);
    std::filesystem::remove_all(dir);
}

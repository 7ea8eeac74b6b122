// The window's frame-time file (--stats) and its renderer option, as a player runs them.
#include "support/RunChalkdash.h"

#include <gtest/gtest.h>

#include <sstream>

TEST(FrameStatsTest, WritesALineOfTimesForEveryFrameTheWindowShows)
{
    std::filesystem::path dir = testsupport::ScratchDir("frame-stats");
    std::filesystem::path file = dir / "frames.csv";
    testsupport::CommandResult result =
        testsupport::RunChalkdash("--screen title --frames 6 --debug --stats '" + file.string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("renderer: software"), std::string::npos) << "the choice is in the log\n" << result.err;
    std::istringstream lines(testsupport::ReadFile(file));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "frame,interval_ms,physics_ms,update_ms,draw_ms,present_ms");
    int frames = 0;
    while (std::getline(lines, line))
    {
        ++frames;
        std::istringstream fields(line);
        std::string field;
        std::vector<double> values;
        while (std::getline(fields, field, ','))
            values.push_back(std::stod(field));
        ASSERT_EQ(values.size(), 6u) << line;
        EXPECT_EQ(values[0], frames) << line;
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_GE(values[i], 0.0) << line;
    }
    EXPECT_EQ(frames, 6);
}

TEST(FrameStatsTest, APathThatCannotBeWrittenOrABadRendererStopsBeforeTheWindowOpens)
{
    std::filesystem::path dir = testsupport::ScratchDir("frame-stats-bad");
    const std::pair<std::string, std::string> cases[] = {
        {"--frames 1 --stats '" + (dir / "missing" / "frames.csv").string() + "'", "cannot be written"},
        {"--frames 1 --stats '" + dir.string() + "'", "is a folder, not a file"},
        {"--frames 1 --stats", "option --stats needs a value"},
        {"--frames 1 --renderer fast", "--renderer takes auto, software or accelerated, not \"fast\""},
    };
    for (const auto& [args, message] : cases)
    {
        testsupport::CommandResult result = testsupport::RunChalkdash(args);
        EXPECT_EQ(result.exitCode, 1) << args;
        EXPECT_NE(result.err.find(message), std::string::npos) << args << "\nstderr: " << result.err;
        EXPECT_EQ(result.err.find("renderer:"), std::string::npos) << "no window was opened: " << args;
    }
}

#include "engine/render/Image.h"
#include "support/RunChalkdash.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace engine;

namespace
{
int RunChalkdash(const std::string& p_args)
{
    return testsupport::RunChalkdash(p_args, "", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy").exitCode;
}
} // namespace

TEST(SampleCommand, HeadlessScreenshotShowsTheSampleScene)
{
    auto file = std::filesystem::temp_directory_path() / "chalkdash_sample_test.png";
    std::filesystem::remove(file);
    ASSERT_EQ(RunChalkdash("sample --screenshot " + file.string() + " --frames 30 --size 640x360"), 0);
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image shot = DecodeImage(bytes);
    ASSERT_EQ(shot.width, 640);
    ASSERT_EQ(shot.height, 360);
    // The chalkboard tile (dark green) fills the corners.
    Color corner = shot.GetPixel(4, 4);
    EXPECT_GT(corner.g, corner.r);
    EXPECT_LT(corner.g, 0.45f);
    // The line crosses the middle column at world y = -2.6 + 0.6 sin(0) = -2.6, 36 px per unit,
    // its gradient there pink-ish (bright red and blue, above the board's green).
    Color line = shot.GetPixel(320, 180 - static_cast<int>(2.6f * 36.0f));
    EXPECT_GT(line.r, 0.8f);
    EXPECT_GT(line.r, line.g);
    std::filesystem::remove(file);
}

TEST(SampleCommand, OpensTheWindowForSomeFramesAndRejectsBadArguments)
{
    EXPECT_EQ(RunChalkdash("sample --frames 3"), 0);
    EXPECT_NE(RunChalkdash("sample --frames zero"), 0);
    EXPECT_NE(RunChalkdash("sample --size 10"), 0);
    EXPECT_NE(RunChalkdash("sample --bogus"), 0);
}

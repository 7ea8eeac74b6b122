// The first-attempt player's planning on small levels built here: its strokes follow from its
// seed alone, begin where the runners come out of the pods, keep the floor pods' runners out of
// the death zone, and cross a gap between two low rows of blocks over their top.
#include "game/autoplay/RoughPlayer.h"

#include "content/autoplay/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace runtest;

namespace
{
using Objects = std::vector<std::tuple<std::string, float, float>>;

constexpr float CELL = 1.5f;
constexpr float FLOOR_TOP = -9.5f;

// Three pods on the floor, at world x 18, 21 and 24.
const Objects FLOOR_PODS{{"pod", 12.0f, 0.8f}, {"pod", 14.0f, 0.8f}, {"pod", 16.0f, 0.8f}};

PlayedRun Attempt(const Objects& p_objects, std::uint32_t p_seed)
{
    Screen screen(Level(32, p_objects));
    ShowAsPlayed(screen);
    game::RoughPlayer player(p_seed);
    PlayedRun run = PlayOut(screen, &player);
    EXPECT_EQ(player.Strokes(), static_cast<int>(run.strokes.size()));
    return run;
}
} // namespace

TEST(RoughPlayer, TheSameSeedDrawsTheSameStrokesAndAnotherSeedOthers)
{
    PlayedRun first = Attempt(FLOOR_PODS, 1);
    PlayedRun again = Attempt(FLOOR_PODS, 1);
    PlayedRun other = Attempt(FLOOR_PODS, 2);
    ASSERT_FALSE(first.strokes.empty());
    EXPECT_EQ(first.strokes, again.strokes) << "a seed stands for one attempt, point for point";
    EXPECT_NE(first.strokes, other.strokes);
}

TEST(RoughPlayer, AFirstAttemptStartsBeforeTheFirstPodAndKeepsItsRunnersOutOfTheDeathZone)
{
    for (std::uint32_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayedRun run = Attempt(FLOOR_PODS, seed);
        ASSERT_FALSE(run.strokes.empty());
        engine::Vec2 start = run.strokes.front().front();
        // Between 1.5 and 4 units before the first pod, low enough that the lead runs onto it.
        EXPECT_GE(start.x, 12.0f * CELL - 4.0f);
        EXPECT_LE(start.x, 12.0f * CELL - 1.5f);
        EXPECT_GT(start.y, FLOOR_TOP);
        EXPECT_LT(start.y, FLOOR_TOP + 0.3f);
        EXPECT_EQ(run.released, 3);
        EXPECT_EQ(run.score, 3) << "the released runners rode the lines to the goal";
    }
}

TEST(RoughPlayer, AFirstAttemptCrossesAGapBetweenTwoRowsOverTheirTop)
{
    Objects objects{{"pod", 6.0f, 0.8f}, {"pod", 7.0f, 0.8f}};
    for (int x = 12; x <= 16; ++x)
        objects.emplace_back("platform", static_cast<float>(x), 1.0f);
    for (int x = 20; x <= 24; ++x)
        objects.emplace_back("platform", static_cast<float>(x), 1.0f);
    const float rowTop = 1.0f * CELL - 9.75f + CELL * 0.5f;
    for (std::uint32_t seed : {1u, 2u, 3u})
    {
        SCOPED_TRACE("seed " + std::to_string(seed));
        PlayedRun run = Attempt(objects, seed);
        // Rough, but over the gap: above the rows' top and well under a runner's jump from it.
        std::optional<float> middle = run.StrokeHeightAt(18.0f * CELL);
        ASSERT_TRUE(middle.has_value()) << "a stroke crosses the gap";
        EXPECT_GT(*middle, rowTop);
        EXPECT_LT(*middle, rowTop + 1.0f);
    }
}

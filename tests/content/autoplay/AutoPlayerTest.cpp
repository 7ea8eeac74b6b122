// The automatic player's planning on small levels built here: a pod out of the lead's reach,
// pods whose runners fall into the death zone without a line, and two low rows of blocks with a
// gap between them. Each level is played once without a finger (the level must need the
// player) and once by the player.
#include "game/autoplay/AutoPlayer.h"

#include "content/autoplay/PlayerFixture.h"

#include <gtest/gtest.h>

using namespace runtest;
using State = GameManager::GameState;

namespace
{
using Objects = std::vector<std::tuple<std::string, float, float>>;

// Level cells are 1.5 world units; a cell's row y stands at y * 1.5 - 9.75 in the world, and the
// floor's top is at -9.5.
constexpr float CELL = 1.5f;
constexpr float FLOOR_TOP = -9.5f;

// Two pods on the floor feeding runners, then two low rows of blocks (tops at -7.5, x 18 to 25.5
// and 30 to 37.5) with a gap of three cells between them.
Objects RowsWithAGap()
{
    Objects objects{{"pod", 6.0f, 0.8f}, {"pod", 7.0f, 0.8f}};
    for (int x = 12; x <= 16; ++x)
        objects.emplace_back("platform", static_cast<float>(x), 1.0f);
    for (int x = 20; x <= 24; ++x)
        objects.emplace_back("platform", static_cast<float>(x), 1.0f);
    return objects;
}
} // namespace

TEST(AutoPlayer, SavesLevelsThatAreLostWithoutALine)
{
    struct Case
    {
        const char* name;
        Objects objects;
        int releasedAlone; // runners let out with no finger on the screen
    };
    const Case cases[] = {
        // Out of the lead's reach: only a line up to it touches the pod.
        {"a pod in the air", {{"pod", 14.0f, 3.5f}}, 0},
        // Released runners are not carried by the floor: they fall into the death zone.
        {"pods on the floor", {{"pod", 12.0f, 0.8f}, {"pod", 14.0f, 0.8f}, {"pod", 16.0f, 0.8f}}, 3},
        // The lead runs into the first row's side, the released runners drop into the gap.
        {"two rows with a gap", RowsWithAGap(), 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        {
            Screen alone(Level(32, c.objects));
            ShowAsPlayed(alone);
            PlayedRun run = PlayOut(alone, nullptr);
            EXPECT_EQ(run.score, 0) << "the level needs lines";
            EXPECT_EQ(run.released, c.releasedAlone);
        }
        Screen screen(Level(32, c.objects));
        ShowAsPlayed(screen);
        game::AutoPlayer player;
        PlayedRun run = PlayOut(screen, &player);
        EXPECT_EQ(run.state, State::GAME_RESULTS);
        EXPECT_GT(run.released, 0);
        EXPECT_EQ(run.score, run.released) << "every released runner reached the goal";
        EXPECT_EQ(player.GetStats().strokes, static_cast<int>(run.strokes.size()));
    }
}

TEST(AutoPlayer, ClimbsToAPodInTheAirAndLevelsOffUnderIt)
{
    // The pod at world (21, -4.5): runners touch it with their feet 0.7 below its centre.
    Screen screen(Level(32, {{"pod", 14.0f, 3.5f}}));
    ShowAsPlayed(screen);
    game::AutoPlayer player;
    PlayedRun run = PlayOut(screen, &player);
    std::optional<float> under = run.StrokeHeightAt(14.0f * CELL);
    ASSERT_TRUE(under.has_value()) << "a stroke passes under the pod";
    EXPECT_NEAR(*under, -4.5f - 0.7f, 0.1f);
    std::optional<float> before = run.StrokeHeightAt(14.0f * CELL - 4.0f);
    ASSERT_TRUE(before.has_value());
    EXPECT_LT(*before, *under - 1.0f) << "the line climbs on its way to the pod";
    EXPECT_GT(*before, FLOOR_TOP);
}

TEST(AutoPlayer, BridgesAShortGapBetweenTwoRowsStraightAtTheirTop)
{
    Screen screen(Level(32, RowsWithAGap()));
    ShowAsPlayed(screen);
    game::AutoPlayer player;
    PlayedRun run = PlayOut(screen, &player);
    // A dip into the gap at line speed would throw the runners: the line stays at the rows' top
    // (and a little over it) from one row's end to the next row's start.
    const float rowTop = 1.0f * CELL - 9.75f + CELL * 0.5f;
    for (float x : {16.6f * CELL, 18.0f * CELL, 19.4f * CELL})
    {
        std::optional<float> height = run.StrokeHeightAt(x);
        ASSERT_TRUE(height.has_value()) << "a stroke crosses the gap at x " << x;
        EXPECT_NEAR(*height, rowTop + 0.08f, 0.05f) << "at x " << x;
    }
    EXPECT_EQ(run.score, run.released);
}

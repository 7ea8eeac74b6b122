// Platforms as a runner meets them: a row of cells is one smooth surface, and no side or corner
// of a block holds a runner still.
#include "content/ProjectSettings.h"
#include "content/action/ActionWorld.h"
#include "content/action/LevelTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/level/PlatformRow.h"
#include "game/runners/RunnerWorld.h"
#include "game/runners/Stickman.h"

#include <gtest/gtest.h>

using engine::Vec2;
using engine::Vec3;
using game::Stickman;

namespace
{
constexpr float CELL = 1.5f;
// The runner template's feet, below its pivot.
constexpr float FEET = 0.4f;

struct PlatformWorld
{
    engine::Engine engine;
    engine::GameObject* level = nullptr;
    PlatformWorld()
    {
        runners_test::UseDefaultTuning(engine);
        engine.SetRethrowCallbackErrors(true);
        content::ApplyProjectSettings(engine);
        content::RegisterRunnersContent(engine);
        content::RegisterActionContent(engine);
        level = &engine.CreateObject("Level");
    }
    // Cells placed as the level builder places them: children of the level, moved after creation.
    game::PlatformRow& Cell(float p_column, float p_row)
    {
        engine::GameObject& cell = engine.Instantiate(content::LEVEL_PLATFORM, &level->GetTransform(), true);
        cell.GetTransform().SetPosition(Vec3{p_column * CELL, p_row * CELL, 0.0f});
        return *cell.GetComponent<game::PlatformRow>();
    }
    void Row(float p_from, float p_to, float p_row)
    {
        for (float x = p_from; x <= p_to; x += 1.0f)
            Cell(x, p_row);
    }
    Stickman& Runner(Vec2 p_at, const std::string& p_template = "Runners/Tovia")
    {
        auto& runner =
            *engine.Instantiate(p_template, Vec3{p_at.x, p_at.y, 0.0f}, 0.0f, &level->GetTransform())
                 .GetComponent<Stickman>();
        runner.StartMoving();
        return runner;
    }
    void Frame() { engine.Tick(1.0 / 60.0); }
};

Vec2 At(const Stickman& p_runner)
{
    return p_runner.GetComponent<engine::Rigidbody2D>()->Position();
}
} // namespace

TEST(Platform, CellsSideBySideJoinIntoRowsAndARunnerNeverLeavesTheGroundAlongOne)
{
    PlatformWorld world;
    world.Row(0, 24, 0);  // a flat row of 25
    world.Cell(30, 0);    // alone
    world.Row(32, 33, 0); // a pair
    world.Cell(26, 2);    // above the gap, not part of any row below
    std::vector<game::PlatformRow*> cells = world.level->GetComponentsInChildren<game::PlatformRow>();
    // The runner starts standing on the row's first cell.
    Stickman& runner = world.Runner({0.0f, CELL * 0.5f + FEET + 0.02f});
    world.Frame();
    std::map<int, int> rows;
    for (game::PlatformRow* cell : cells)
        if (cell->CellCount() > 0)
            rows[cell->CellCount()]++;
    EXPECT_EQ(rows, (std::map<int, int>{{25, 1}, {1, 2}, {2, 1}}));

    int airborne = 0, frames = 0;
    while (At(runner).x < 23.0f * CELL && frames < 600)
    {
        world.Frame();
        ++frames;
        if (frames > 30 && !runner.IsGrounded())
            ++airborne;
        EXPECT_NE(runner.GetState(), Stickman::State::Freefall) << "frame " << frames;
    }
    EXPECT_LT(frames, 600) << "the runner crosses the row";
    EXPECT_EQ(airborne, 0) << "grounded on every frame along the row";
    EXPECT_NEAR(runner.GetComponent<engine::Rigidbody2D>()->Velocity().x, 16.0f, 0.5f) << "at line speed";
}

TEST(Platform, NoSideOrCornerOfABlockHoldsARunnerStill)
{
    // A runner set down against a block, beside its left face, on its corner and in a one-cell
    // gap before a higher row, must within a few seconds either stand on top and run or have
    // fallen past the block's bottom: never stay put.
    struct Case
    {
        const char* what;
        Vec2 at; // the runner's position, in cells from the block's centre
        Vec2 velocity;
    };
    const Case cases[] = {
        {"against the side, feet low", {-0.8f, -0.2f}},
        {"against the side, feet just below the top", {-0.8f, 0.75f}},
        {"on the corner", {-0.65f, 1.0f}},
        {"on the corner, further out", {-0.75f, 1.05f}},
        {"pressed under the bottom corner", {-0.75f, -1.2f}},
        {"falling past the top corner, drifting in", {-(0.75f + 0.43f) / CELL, 1.2f}, {0.2f, 0.0f}},
        {"falling past the top corner, close", {-(0.75f + 0.415f) / CELL, 1.2f}, {0.05f, 0.0f}},
        // Where a lead once hung: its side a hair from the face, level with the top.
        {"beside the top corner", {-(0.75f + 0.415f) / CELL, 0.5f}},
        {"beside the top corner, a little lower", {-(0.75f + 0.405f) / CELL, 0.45f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        for (const char* kind : {"Runners/Tovia", "Runners/Released"})
        {
            SCOPED_TRACE(kind);
            PlatformWorld world;
            world.Row(0, 3, 0);
            Stickman& runner = world.Runner(c.at * CELL, kind);
            runner.GetComponent<engine::Rigidbody2D>()->SetVelocity(c.velocity);
            bool settled = false;
            for (int frame = 0; frame < 300 && !settled; ++frame)
            {
                world.Frame();
                Vec2 at = At(runner);
                settled = at.y < -CELL || (at.y > CELL * 0.5f && runner.IsGrounded() && at.x > -CELL * 0.5f);
            }
            EXPECT_TRUE(settled) << "stuck at " << At(runner).x << ", " << At(runner).y;
        }
    }
}

TEST(Platform, ARunnerThatFallsShortOfAHigherRowDropsThroughTheGapBeforeIt)
{
    // A lower row ending one free cell before a row one step higher: the notch the lead was once
    // wedged in for good.
    PlatformWorld world;
    world.Row(0, 7, 0);
    world.Row(9, 12, 1);
    Stickman& runner = world.Runner({0.0f, CELL * 0.5f + FEET + 0.02f});
    int frames = 0;
    while (At(runner).y > -2.0f * CELL && frames < 600)
    {
        world.Frame();
        ++frames;
    }
    EXPECT_LT(frames, 600) << "stuck at " << At(runner).x << ", " << At(runner).y;
}

TEST(Platform, ALineMeetingARowJustUnderItsTopCarriesRunnersOntoIt)
{
    // Players end a stroke on the front of a row as often as on its top, and a quick one a
    // little low. Up to about a third of a runner (0.5) under the top the runners go on up onto
    // the row, from a rising line and from a level one; a level line well under the top meets
    // the block's side instead.
    struct Case
    {
        float below; // how far under the row's top the line meets its front
        float slope; // the line's rise per unit run towards the row
        bool onTop;
    } cases[] = {{0.0f, 0.4f, true},  {0.2f, 0.4f, true}, {0.35f, 0.4f, true},
                 {0.5f, 0.4f, true},  {0.0f, 0.0f, true}, {0.2f, 0.0f, true},
                 {0.35f, 0.0f, true}, {0.5f, 0.0f, true}, {1.2f, 0.0f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE("a line of slope " + std::to_string(c.slope) + " meets the front " +
                     std::to_string(c.below) + " under the top");
        PlatformWorld world;
        world.Row(0, 19, 0); // long enough to land on after a hop off the line's end
        float face = -CELL * 0.5f;
        float top = CELL * 0.5f;
        engine::GameObject& line = world.engine.CreateObject("Line");
        line.SetTag("Line");
        line.SetLayer(world.engine.GetLayers().NameToLayer("Line"));
        std::vector<Vec2> points;
        for (float x = face - 12.0f; x < face + 0.01f; x += 0.375f)
            points.push_back({x, top - c.below - (face - x) * c.slope});
        line.AddComponent<engine::EdgeCollider2D>().SetPoints(points);
        Stickman& runner = world.Runner(points.front() + Vec2{0.5f, FEET + 0.05f});
        bool onTop = false;
        for (int frame = 0; frame < 240 && !onTop; ++frame)
        {
            world.Frame();
            onTop = At(runner).y > top + FEET - 0.05f && At(runner).x > 1.0f * CELL && runner.IsGrounded();
        }
        EXPECT_EQ(onTop, c.onTop) << "ended at " << At(runner).x << ", " << At(runner).y;
    }
}

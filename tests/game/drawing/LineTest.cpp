/*
 * Drives a drawn line through simulated frames and checks that its point list, its renderer, its
 * edge collider and its trailing particles stay in agreement. Positions go in through AddPoint,
 * which fills in points with lifetimes; stepping the world ages them, and expiry takes them from
 * the oldest end and rebuilds the collider from what is left. One frame is 0.02 s, so a 5 s life
 * is 250 frames, and the exact frame counts below depend on that. Each test builds its own world,
 * so no state passes between them.
 */
#include "game/drawing/Line.h"

#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/drawing/ParticlePlayer.h"
#include "game/runners/RunnerWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace runners_test;
using game::Line;

namespace
{
// The renderer and the edge collider are put on the object before Line, and the tests read both
// back through GetComponent. The returned reference is only usable while p_world is alive.
Line& NewLine(RunnerWorld& p_world)
{
    GameObject& object = p_world.engine.CreateObject("Line");
    object.SetTag("Line");
    object.SetLayer(8);
    object.AddComponent<LineRenderer>();
    object.AddComponent<EdgeCollider2D>();
    return object.AddComponent<Line>();
}

// Returns the points by value, so a result stays a snapshot of that frame while the world steps
// on. The collider pointer is not checked, so the object must have come from NewLine or carry an
// EdgeCollider2D of its own.
std::vector<Vec2> ColliderPoints(Line& p_line)
{
    return p_line.GetComponent<EdgeCollider2D>()->Points();
}
} // namespace

TEST(Line, EachAcceptedPositionBecomesFourEvenPointsLivingLongerAlongTheGroup)
{
    RunnerWorld world;
    Line& line = NewLine(world);
    line.AddPoint({0.0f, 0.0f, 0.0f});
    ASSERT_EQ(line.Points().size(), 1u);
    EXPECT_FLOAT_EQ(line.LifeTimes()[0], 5.0f);
    world.Step(10); // 0.2 s since the last point
    line.AddPoint({4.0f, 0.0f, 0.0f});

    // The stretch from 0 to 4 is cut into quarters, and the new group ends exactly on the position
    // that was added. The old point at 0 is not repeated, so one point plus one group makes five.
    std::vector<Vec3> expected = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}};
    EXPECT_EQ(line.Points(), expected);
    EXPECT_NEAR(line.LifeTimes()[0], 4.8f, 1e-4f);
    // The 0.05 s steps are the 0.2 s since the last point shared out over four points. When two
    // positions are added in the same frame there is nothing to share and the whole group lives
    // 5.0 s, which is what the paused test counts on.
    float groupLives[] = {5.0f, 5.05f, 5.1f, 5.15f};
    for (size_t k = 0; k < 4; ++k)
        EXPECT_NEAR(line.LifeTimes()[k + 1], groupLives[k], 1e-4f) << k;

    // The renderer draws every point; the collider needs only the two ends of the group.
    auto* renderer = line.GetComponent<LineRenderer>();
    EXPECT_EQ(renderer->Positions(), expected);
    EXPECT_EQ(ColliderPoints(line), (std::vector<Vec2>{{0.0f, 0.0f}, {4.0f, 0.0f}}));
    EXPECT_EQ(line.GetComponent<EdgeCollider2D>()->SegmentCount(), 1u);
}

TEST(Line, PointsExpireAsAPrefixOnTheFrameTheirTimeIsUp)
{
    // Frames are counted from the first point. The group arrives at frame 10 with lives of 5.0 to
    // 5.15 s, so the first point goes at frame 250, the group's first at 260 and its last at
    // 267.5, which means frame 268.
    RunnerWorld world;
    Line& line = NewLine(world);
    EXPECT_EQ(line.GetLastPoint(), Vec3(0.0f, 0.0f, 0.0f));
    line.AddPoint({0.0f, 0.0f, 0.0f});
    world.Step(10);
    line.AddPoint({4.0f, 0.0f, 0.0f});
    world.Step(239); // 4.98 s since the first point
    EXPECT_EQ(line.Points().size(), 5u);
    world.Step(); // 5.0 s
    EXPECT_EQ(line.Points().size(), 4u);
    EXPECT_EQ(line.Points().front(), Vec3(1.0f, 0.0f, 0.0f));
    EXPECT_EQ(ColliderPoints(line), (std::vector<Vec2>{{1.0f, 0.0f}, {4.0f, 0.0f}}))
        << "the solid part shrinks with it";
    EXPECT_EQ(line.GetComponent<EdgeCollider2D>()->SegmentCount(), 1u);
    EXPECT_EQ(line.GetComponent<LineRenderer>()->PositionCount(), 4);

    world.Step(10); // 5.0 s since the group: its first point goes
    EXPECT_EQ(line.Points().size(), 3u);
    world.Step(7); // the last of the group lives 5.15 s
    EXPECT_FALSE(line.IsEmpty());
    // StepUntil returns the number of frames it stepped. After 267 frames the last point has 0.01
    // s left, so exactly one more frame must empty the line.
    EXPECT_EQ(world.StepUntil([&] { return line.IsEmpty(); }, 10), 1);
    EXPECT_EQ(line.GetComponent<EdgeCollider2D>()->SegmentCount(), 0u);
}

// The collider keeps only the corners of the stroke, yet over the whole life of a bent stroke
// its solid shape is the drawn one: it starts at the oldest point left (part-way along a group
// as the line shrinks), ends at the newest and bends only where the finger turned.
TEST(Line, TheSolidShapeIsTheDrawnShapeWithOneSegmentPerFingerMove)
{
    RunnerWorld world;
    Line& line = NewLine(world);
    const Vec3 moves[] = {{0, 0, 0},        {1.5f, 0.5f, 0},  {3.0f, 0.2f, 0},
                          {4.2f, -1.0f, 0}, {6.0f, -1.2f, 0}, {7.0f, 0.3f, 0}};
    for (const Vec3& move : moves)
    {
        // With three frames between moves, a group's lives are spread over 0.06 s, so expiry runs
        // steadily along the stroke and often leaves the oldest point in the middle of a segment.
        line.AddPoint(move);
        world.Step(3);
    }
    auto* collider = line.GetComponent<EdgeCollider2D>();
    EXPECT_EQ(collider->SegmentCount(), 5u) << "one segment per finger move";
    EXPECT_EQ(line.Points().size(), 21u) << "the renderer still gets four points a move";

    size_t expiries = 0;
    size_t lastCount = line.Points().size();
    // The 600 frames are only a guard against a line that never empties; the last points are due
    // after about 5 s, or 250 frames, from the final move.
    for (int frame = 0; frame < 600 && !line.IsEmpty(); ++frame)
    {
        world.Step();
        // The frame that empties the line has to leave the loop here, because the checks below
        // call front() and back() on the points.
        if (line.IsEmpty())
            break;
        if (line.Points().size() == lastCount)
            continue;
        lastCount = line.Points().size();
        ++expiries;
        std::vector<Vec2> solid = ColliderPoints(line);
        ASSERT_EQ(solid, line.SolidPoints());
        ASSERT_EQ(solid.front(), line.Points().front().XY());
        ASSERT_EQ(solid.back(), line.Points().back().XY());
        // Every drawn point lies on the solid polyline.
        for (const Vec3& point : line.Points())
        {
            // Starting from the distance to the first solid point covers a collider with a single
            // point, where the segment loop does not run at all.
            float nearest = (point.XY() - solid.front()).Length();
            for (size_t i = 0; i + 1 < solid.size(); ++i)
            {
                Vec2 a = solid[i];
                Vec2 ab = solid[i + 1] - a;
                // Projects the point onto the segment as a fraction of its length. The clamp to
                // 0..1 keeps the nearest spot on the segment itself, so a point beyond an end is
                // measured to that end and not to the endless line.
                float t = std::clamp(Vec2::Dot(point.XY() - a, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f);
                nearest = std::min(nearest, (point.XY() - (a + ab * t)).Length());
            }
            ASSERT_LT(nearest, 1e-4f) << point.x << "," << point.y;
        }
    }
    EXPECT_GT(expiries, 5u) << "the line shrank a few points at a time";
    EXPECT_EQ(collider->SegmentCount(), 0u);
}

// Both positions are added in one frame, so all five points share a 5.0 s life. 100 frames use up
// 2 s, the 1000 paused frames use none, and the remaining 3.0 s take exactly 150 frames.
TEST(Line, PausedLineKeepsItsLengthAndThenAgesOn)
{
    RunnerWorld world;
    Line& line = NewLine(world);
    line.AddPoint({0.0f, 0.0f, 0.0f});
    line.AddPoint({2.0f, 0.0f, 0.0f});
    world.Step(100);
    line.Pause(true);
    world.Step(1000);
    EXPECT_EQ(line.Points().size(), 5u);
    EXPECT_NEAR(line.LifeTimes()[0], 3.0f, 1e-3f);
    line.Pause(false);
    EXPECT_EQ(world.StepUntil([&] { return line.IsEmpty(); }), 150);
}

TEST(Line, EndAddsAClockwiseHookOnlyToTheColliderUntilTheNextExpiry)
{
    // The hook is 0.2 long and stands at a right angle to the last direction, turned clockwise:
    // direction (x, y) gives (y, -x) * 0.2. Drawing right therefore hooks down, drawing left hooks
    // up and drawing up hooks right.
    struct Case
    {
        Vec3 to;
        Vec2 hook;
    } cases[] = {{{4.0f, 0.0f, 0.0f}, {4.0f, -0.2f}},
                 {{-4.0f, 0.0f, 0.0f}, {-4.0f, 0.2f}},
                 {{0.0f, 3.0f, 0.0f}, {0.2f, 3.0f}}};
    for (const Case& c : cases)
    {
        RunnerWorld world;
        Line& line = NewLine(world);
        line.AddPoint({0.0f, 0.0f, 0.0f});
        line.AddPoint(c.to);
        line.End();
        std::vector<Vec2> collider = ColliderPoints(line);
        ASSERT_EQ(collider.size(), 3u);
        EXPECT_NEAR(collider.back().x, c.hook.x, 1e-5f);
        EXPECT_NEAR(collider.back().y, c.hook.y, 1e-5f);
        EXPECT_EQ(line.GetComponent<LineRenderer>()->PositionCount(), 5) << "the renderer has no hook";

        world.StepUntil([&] { return line.Points().size() < 5; });
        EXPECT_EQ(ColliderPoints(line), line.SolidPoints()) << "hook gone with the first expiry";
    }
    RunnerWorld world;
    Line& single = NewLine(world);
    single.AddPoint({1.0f, 1.0f, 0.0f});
    // A single point has no direction to turn from, so End leaves the collider with just that
    // point.
    single.End();
    EXPECT_EQ(ColliderPoints(single).size(), 1u);
}

TEST(Line, OutParticlesFollowTheVanishingEndAndStopWhenEmpty)
{
    RunnerWorld world;
    GameObject& holder = world.engine.CreateObject("out");
    GameObject& sparks = world.engine.CreateObject("sparks", &holder.GetTransform());
    ParticleSettings settings;
    // With playOnAwake off, a playing system can only have been started by the line.
    settings.playOnAwake = false;
    auto& system = sparks.AddComponent<ParticleSystem>(settings);
    GameObject& inactive = world.engine.CreateObject("off", &holder.GetTransform());
    auto& hidden = inactive.AddComponent<ParticleSystem>(settings);
    inactive.SetActive(false);

    Line& line = NewLine(world);
    line.SetOutParticle(&holder.GetTransform());
    line.AddPoint({0.0f, 0.0f, 0.0f});
    world.Step(5);
    line.AddPoint({2.0f, 1.0f, 0.0f});
    // The first point goes alone, since the group was added five frames later. The new front is a
    // quarter of the way to (2, 1), at (0.5, 0.25), and the holder must have moved there.
    world.StepUntil([&] { return line.Points().size() < 5; });
    EXPECT_TRUE(system.IsPlaying());
    EXPECT_EQ(holder.GetTransform().Position(), line.Points().front());
    world.StepUntil([&] { return line.IsEmpty(); });
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_FALSE(hidden.IsPlaying()) << "only active systems are collected";
}

// Indexes outside the array are ignored: with two systems, -1 and 2 start nothing, and index 0
// does nothing while the array is still empty.
TEST(ParticlePlayer, PlaysAndStopsByIndexInsideTheArrayOnly)
{
    RunnerWorld world;
    GameObject& object = world.engine.CreateObject("player");
    ParticleSettings settings;
    settings.playOnAwake = false;
    auto& a = world.engine.CreateObject("a", &object.GetTransform()).AddComponent<ParticleSystem>(settings);
    auto& b = world.engine.CreateObject("b", &object.GetTransform()).AddComponent<ParticleSystem>(settings);
    auto& player = object.AddComponent<game::ParticlePlayer>();
    player.PlayByIndex(0); // no array yet
    player.m_particles = {&a, &b};
    player.PlayByIndex(-1);
    player.PlayByIndex(2);
    EXPECT_FALSE(a.IsPlaying() || b.IsPlaying());
    player.PlayByIndex(1);
    EXPECT_TRUE(b.IsPlaying());
    EXPECT_FALSE(a.IsPlaying());
    // Here Play is reached by its name through the object. Only b is playing at this point, so a
    // starting shows that the call is not limited to one index.
    EXPECT_TRUE(object.InvokeOperation("Play"));
    EXPECT_TRUE(a.IsPlaying());
    player.StopByIndex(0);
    EXPECT_FALSE(a.IsPlaying());
    player.Stop();
    EXPECT_FALSE(b.IsPlaying());
}

TEST(Line, RunnerDroppedOnADrawnLineLandsAndRunsAlongIt)
{
    RunnerWorld world;
    Line& line = NewLine(world);
    line.AddPoint({-2.0f, 0.0f, 0.0f});
    // Adds x = 0, 1.5 and so on up to 19.5, all in one frame, so the whole track has the same 5 s
    // to live and the run has to fit inside it.
    for (float x = 0.0f; x <= 20.0f; x += 1.5f)
        line.AddPoint({x, 0.0f, 0.0f});
    line.End();
    Stickman& runner = world.Runner({0.0f, 2.0f});
    runner.StartMoving();
    ASSERT_GT(world.StepUntil([&] { return runner.GetState() == Stickman::State::RunningForward; }), 0);
    world.Step(50);
    EXPECT_EQ(runner.GetState(), Stickman::State::RunningForward);
    EXPECT_GT(runner.GetTransform().Position().x, 8.0f);
    // The track lies at y = 0, so the runner's position rides about 0.4 above it while running.
    EXPECT_NEAR(runner.GetTransform().Position().y, 0.4f, 0.05f);
}

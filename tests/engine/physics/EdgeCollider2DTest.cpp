#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace physics_test;

namespace
{
std::vector<Vec2> StraightLine(float p_fromX, float p_toX, float p_y, int p_count)
{
    std::vector<Vec2> points;
    for (int i = 0; i < p_count; ++i)
        points.push_back({p_fromX + (p_toX - p_fromX) * static_cast<float>(i) / static_cast<float>(p_count - 1), p_y});
    return points;
}
} // namespace

TEST(EdgeCollider2D, IsSolidFromAboveAndFromBelow)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& line = Edge(engine, "line", StraightLine(-5.0f, 5.0f, 0.0f, 21));
    auto& lineLog = line.AddComponent<ContactLog>();

    GameObject& lander = Ball(engine, "lander", {-2.0f, 2.0f}, 0.25f);
    GameObject& jumper = Ball(engine, "jumper", {2.0f, -2.0f}, 0.25f);
    BodyOf(jumper).SetGravityScale(0.0f);
    BodyOf(jumper).SetVelocity({0.0f, 10.0f});
    Step(engine, 80);

    EXPECT_NEAR(PositionOf(lander).y, 0.25f, 0.01f);
    EXPECT_LT(PositionOf(jumper).y, -0.2f);
    EXPECT_LE(BodyOf(jumper).Velocity().y, 0.0f);
    EXPECT_EQ(lineLog.Count("hit+lander"), 1);
    EXPECT_EQ(lineLog.Count("hit+jumper"), 1);
}

TEST(EdgeCollider2D, SkipsDegenerateSegmentsWithoutAborting)
{
    Engine engine;
    auto& edge = Edge(engine, "line", {}).GetComponent<EdgeCollider2D>()[0];
    struct Case
    {
        const char* what;
        std::vector<Vec2> points;
        size_t segments;
    };
    const float nan = std::nanf("");
    const std::vector<Case> cases = {
        {"empty", {}, 0},
        {"single point", {{1, 1}}, 0},
        {"repeated points", {{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1.001f, 0}, {2, 0}}, 2},
        {"closer than the tolerance", {{0, 0}, {0.004f, 0}, {0.004f, 1}}, 1},
        {"invalid point", {{0, 0}, {1, 0}, {nan, 1}, {3, 0}, {4, 0}}, 2},
        {"all the same", std::vector<Vec2>(40, Vec2(2, 2)), 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        edge.SetPoints(c.points);
        EXPECT_EQ(edge.Points().size(), c.points.size());
        EXPECT_EQ(edge.SegmentCount(), c.segments);
    }
    Step(engine, 2);
}

TEST(EdgeCollider2D, LosingOldPointsKeepsTheContactOfABodyFurtherAlong)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    std::vector<Vec2> points = StraightLine(-10.0f, 10.0f, 0.0f, 101);
    GameObject& line = Edge(engine, "line", points);
    auto& edge = *line.GetComponent<EdgeCollider2D>();
    GameObject& ball = Ball(engine, "ball", {8.0f, 0.3f}, 0.25f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    Step(engine, 10);
    ASSERT_EQ(ballLog.entries, (std::vector<std::string>{"hit+line"}));

    // The way a drawn line changes: the whole list is handed over after each change.
    for (int i = 0; i < 60; ++i)
    {
        points.erase(points.begin());
        points.push_back(points.back() + Vec2(0.2f, 0.0f));
        edge.SetPoints(points);
        Step(engine);
    }
    EXPECT_EQ(edge.SegmentCount(), 100u);
    EXPECT_EQ(edge.Points(), points);
    EXPECT_EQ(ballLog.entries, (std::vector<std::string>{"hit+line"}));
    EXPECT_NEAR(PositionOf(ball).y, 0.25f, 0.01f);

    // The end hook of a finished stroke comes and goes the same way.
    std::vector<Vec2> hooked = points;
    hooked.push_back(points.back() + Vec2(0.0f, -0.2f));
    edge.SetPoints(hooked);
    EXPECT_EQ(edge.SegmentCount(), 101u);
    edge.RemoveFirstPoints(10);
    EXPECT_EQ(edge.SegmentCount(), 91u);
    EXPECT_EQ(edge.Points().front(), points[10]);
    edge.AddPoint(hooked.back() + Vec2(1.0f, 0.0f));
    EXPECT_EQ(edge.SegmentCount(), 92u);
    Step(engine, 5);
    EXPECT_EQ(ballLog.entries, (std::vector<std::string>{"hit+line"}));
}

TEST(EdgeCollider2D, ABodyRestingOnVanishingSegmentsFallsEvenWhenAsleep)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    std::vector<Vec2> points = StraightLine(-2.0f, 2.0f, 0.0f, 9);
    GameObject& line = Edge(engine, "line", points);
    auto& edge = *line.GetComponent<EdgeCollider2D>();
    GameObject& ball = Ball(engine, "ball", {-1.9f, 0.3f}, 0.25f);
    auto& ballLog = ball.AddComponent<ContactLog>();
    Step(engine, 20);
    BodyOf(ball).Sleep();
    float y = PositionOf(ball).y;

    edge.RemoveFirstPoints(3);
    Step(engine, 20);
    EXPECT_LT(PositionOf(ball).y, y - 0.5f);
    EXPECT_EQ(ballLog.entries, (std::vector<std::string>{"hit+line", "hit-line"}));

    // The line running empty ends with no segment at all.
    edge.SetPoints({});
    EXPECT_EQ(edge.SegmentCount(), 0u);
}

namespace
{
float DistanceToPolyline(Vec2 p_point, const std::vector<Vec2>& p_points)
{
    float best = 1e30f;
    for (size_t i = 0; i + 1 < p_points.size(); ++i)
    {
        Vec2 a = p_points[i];
        Vec2 ab = p_points[i + 1] - a;
        float t = std::clamp(Vec2::Dot(p_point - a, ab) / Vec2::Dot(ab, ab), 0.0f, 1.0f);
        best = std::min(best, (p_point - (a + ab * t)).Length());
    }
    return best;
}

std::vector<Vec2> WavyLine(float p_fromX, float p_toX, int p_count)
{
    std::vector<Vec2> points = StraightLine(p_fromX, p_toX, 0.0f, p_count);
    for (Vec2& point : points)
        point.y = 0.3f * std::sin(point.x * 0.2f);
    return points;
}

// Runs a small foot circle along p_points at speed 16 (kept up every step, as a runner's
// controller does) and returns the largest gap between the foot and the line after a run-up.
float LargestHop(Engine& p_engine, GameObject& p_foot, const std::vector<Vec2>& p_points, float p_radius, float p_endX)
{
    float largest = 0.0f;
    int steps = 0;
    while (PositionOf(p_foot).x < p_endX && steps++ < 2000)
    {
        Vec2 velocity = BodyOf(p_foot).Velocity();
        BodyOf(p_foot).SetVelocity({16.0f, velocity.y});
        Step(p_engine);
        // The first metres are a run-up: a foot jerked to full speed under a rising line
        // drifts off it for a moment, joints or not.
        if (PositionOf(p_foot).x > 0.0f)
            largest = std::max(largest, DistanceToPolyline(PositionOf(p_foot), p_points) - p_radius);
    }
    EXPECT_GE(PositionOf(p_foot).x, p_endX);
    return largest;
}
} // namespace

// Each joint between two segments used to be a corner of its own: a foot of radius 0.1 at
// speed 16 caught on the joints of a gently curved or slightly uneven line and hopped up to
// 0.9 (the reported 0.35 every few metres). Over crests a fast foot may still leave the line
// for a step, which is flight, not a hop: only flat lines must keep one unbroken contact.
TEST(EdgeCollider2D, AFootRunsAlongTheLineWithoutHoppingAtJoints)
{
    struct Case
    {
        const char* what;
        std::vector<Vec2> points;
        bool flat;
        bool underneath = false; // pressed against the line from below
    };
    std::vector<Vec2> uneven = StraightLine(-5.0f, 45.0f, 0.0f, 100);
    for (size_t i = 0; i < uneven.size(); ++i)
        uneven[i].y = 0.002f * static_cast<float>((i * 7) % 5) - 0.004f;
    std::vector<Vec2> repeated = StraightLine(-5.0f, 45.0f, 0.0f, 100);
    for (size_t i = 10; i < repeated.size(); i += 10)
        repeated.insert(repeated.begin() + static_cast<std::ptrdiff_t>(i), repeated[i]);
    const std::vector<Case> cases = {
        {"straight", StraightLine(-5.0f, 45.0f, 0.0f, 100), true},
        {"straight with repeated points", repeated, true},
        {"uneven", uneven, false},
        {"wavy", WavyLine(-5.0f, 45.0f, 100), false},
        {"straight, underneath", StraightLine(-5.0f, 45.0f, 0.0f, 100), true, true},
        {"wavy, underneath", WavyLine(-5.0f, 45.0f, 100), false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Engine engine;
        engine.SetRethrowCallbackErrors(true);
        GameObject& line = Edge(engine, "line", c.points);
        auto& lineLog = line.AddComponent<ContactLog>();
        const float radius = 0.1f;
        float side = c.underneath ? -1.0f : 1.0f;
        GameObject& foot = Ball(engine, "foot", c.points[2] + Vec2(0.0f, side * (radius + 0.005f)), radius);
        BodyOf(foot).SetFreezeRotation(true);
        BodyOf(foot).SetGravityScale(side);
        Step(engine, 5);
        float hop = LargestHop(engine, foot, c.points, radius, 40.0f);
        EXPECT_LT(hop, 0.02f);
        if (c.flat)
        {
            EXPECT_EQ(lineLog.entries, (std::vector<std::string>{"hit+foot"}));
        }
    }
}

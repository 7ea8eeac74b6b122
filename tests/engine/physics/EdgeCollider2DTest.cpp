#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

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

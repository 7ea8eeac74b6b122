#include "PhysicsTestScene.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

using namespace physics_test;

namespace
{
std::vector<Vec2> StraightLine(float p_fromX, float p_toX, float p_y, int p_count)
{
    std::vector<Vec2> points;
    for (int i = 0; i < p_count; ++i)
        points.push_back(
            {p_fromX + (p_toX - p_fromX) * static_cast<float>(i) / static_cast<float>(p_count - 1), p_y});
    return points;
}

GameObject& Crate(Engine& p_engine, const std::string& p_name, Vec2 p_position)
{
    GameObject& object = p_engine.CreateObject(p_name);
    object.GetTransform().SetPosition(p_position);
    object.AddComponent<Rigidbody2D>();
    object.AddComponent<BoxCollider2D>().SetSize({0.5f, 0.5f});
    return object;
}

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
float LargestHop(Engine& p_engine, GameObject& p_foot, const std::vector<Vec2>& p_points, float p_radius,
                 float p_endX)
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
    // Boxes meet the edges through another Box2D routine than circles; one lands on a joint.
    GameObject& crate = Crate(engine, "crate", {0.5f, 2.0f});
    GameObject& thrown = Crate(engine, "thrown", {-3.5f, -2.0f});
    BodyOf(thrown).SetGravityScale(0.0f);
    BodyOf(thrown).SetVelocity({0.0f, 30.0f});
    Step(engine, 80);

    EXPECT_NEAR(PositionOf(lander).y, 0.25f, 0.01f);
    EXPECT_LT(PositionOf(jumper).y, -0.2f);
    EXPECT_LE(BodyOf(jumper).Velocity().y, 0.0f);
    EXPECT_NEAR(PositionOf(crate).y, 0.25f, 0.02f);
    EXPECT_LT(PositionOf(thrown).y, -0.2f);
    EXPECT_LE(BodyOf(thrown).Velocity().y, 0.0f);
    for (const char* name : {"lander", "jumper", "crate", "thrown"})
        EXPECT_EQ(lineLog.Count(std::string("hit+") + name), 1) << name;
}

TEST(EdgeCollider2D, QueriesHitTheLineFromEitherSide)
{
    Engine engine;
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    GameObject& line = Edge(engine, "line", StraightLine(-5.0f, 5.0f, 1.0f, 21));
    struct Case
    {
        const char* what;
        Vec2 origin, direction;
        float normalY;
    };
    const std::vector<Case> cases = {
        {"from above, mid segment", {0.25f, 4.0f}, {0, -1}, 1.0f},
        {"from below, mid segment", {0.25f, -2.0f}, {0, 1}, -1.0f},
        {"from above, on a joint", {0.5f, 4.0f}, {0, -1}, 1.0f},
        {"from below, on a joint", {0.5f, -2.0f}, {0, 1}, -1.0f},
        {"slanted from below", {-3.0f, -1.0f}, {1, 1}, -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RaycastHit2D hit = physics.Raycast(c.origin, c.direction, 10.0f);
        ASSERT_TRUE(hit);
        EXPECT_EQ(&hit.collider->GetGameObject(), &line);
        EXPECT_NEAR(hit.point.y, 1.0f, 1e-4f);
        EXPECT_NEAR(hit.normal.y, c.normalY, 1e-5f);
    }
    // Both edges of a segment overlap the circle; the line is still listed once.
    EXPECT_EQ(physics.OverlapCircleAll({0.5f, 1.05f}, 0.1f).size(), 1u);
    EXPECT_TRUE(physics.OverlapCircleAll({0.5f, 1.2f}, 0.1f).empty());
}

// Ends without a neighbour keep a round cap: a body coming along the line's own height stops
// there instead of slipping into the line, also after the ends moved.
TEST(EdgeCollider2D, TheEndsOfTheLineStopBodiesComingSideways)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& line = Edge(engine, "line", StraightLine(0.0f, 10.0f, 0.0f, 21));
    auto& edge = *line.GetComponent<EdgeCollider2D>();
    edge.RemoveFirstPoints(4); // now starts at x = 2
    edge.AddPoint({10.5f, 0.0f});
    edge.SetPoints(std::vector<Vec2>(edge.Points().begin(), edge.Points().end() - 2)); // ends at x = 9.5

    struct Case
    {
        const char* what;
        Vec2 start;
        float speed;
        float stopsBefore; // x the ball's centre must not pass (signed by direction)
    };
    const std::vector<Case> cases = {
        {"into the new start", {0.0f, 0.0f}, 10.0f, 2.0f - 0.25f + 0.02f},
        {"into the new end", {12.0f, 0.0f}, -10.0f, 9.5f + 0.25f - 0.02f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GameObject& ball = Ball(engine, c.what, c.start, 0.25f);
        BodyOf(ball).SetGravityScale(0.0f);
        BodyOf(ball).SetVelocity({c.speed, 0.0f});
        Step(engine, 40);
        float x = PositionOf(ball).x;
        if (c.speed > 0.0f)
            EXPECT_LT(x, c.stopsBefore);
        else
            EXPECT_GT(x, c.stopsBefore);
        EXPECT_NEAR(PositionOf(ball).y, 0.0f, 0.05f);
        engine.Destroy(ball);
        Step(engine);
    }
}

// A drawn line is built and trimmed piece by piece; the joints made that way (old end joined to
// new points, new first segment) must be as smooth as those of a line set at once.
TEST(EdgeCollider2D, ALineBuiltAndTrimmedPieceByPieceStaysSmooth)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    std::vector<Vec2> all = StraightLine(-10.0f, 45.0f, 0.0f, 111);
    GameObject& line = Edge(engine, "line", std::vector<Vec2>(all.begin(), all.begin() + 3));
    auto& edge = *line.GetComponent<EdgeCollider2D>();
    auto& lineLog = line.AddComponent<ContactLog>();
    std::vector<Vec2> points = edge.Points();
    for (size_t i = 3; i < all.size(); ++i)
    {
        if (i % 3 == 0)
        {
            edge.AddPoint(all[i]);
            points.push_back(all[i]);
        }
        else
        {
            points.push_back(all[i]);
            if (i % 4 == 0)
                points.push_back(all[i]); // a repeated point: a skipped segment at the seam
            edge.SetPoints(points);
        }
        if (i == 60)
        {
            edge.RemoveFirstPoints(10);
            points.erase(points.begin(), points.begin() + 10);
        }
    }
    ASSERT_EQ(edge.Points(), points);
    // A box's corner is what catches on a joint that wrongly counts as the end of the line.
    struct Runner
    {
        const char* name;
        float halfHeight; // with the skin Box2D keeps around polygons
    };
    for (const Runner& runner : {Runner{"foot", 0.1f}, Runner{"crate", 0.26f}})
    {
        SCOPED_TRACE(runner.name);
        Vec2 start = points[1] + Vec2(0.0f, runner.halfHeight + 0.005f);
        GameObject& body = std::string(runner.name) == "foot" ? Ball(engine, "foot", start, 0.1f)
                                                              : Crate(engine, "crate", start);
        BodyOf(body).SetFreezeRotation(true);
        Step(engine, 5);
        EXPECT_LT(LargestHop(engine, body, points, runner.halfHeight, 40.0f), 0.02f);
        engine.Destroy(body);
        Step(engine);
    }
    EXPECT_EQ(lineLog.entries, (std::vector<std::string>{"hit+foot", "hit-foot", "hit+crate", "hit-crate"}));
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

TEST(EdgeCollider2D, AOneSidedLineHoldsFromAboveLetsBodiesUpThroughAndHasNoCapsAtItsEnds)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& line = Edge(engine, "line", StraightLine(-5.0f, 5.0f, 0.0f, 11));
    line.GetComponent<EdgeCollider2D>()->SetOneSided(true);

    GameObject& lander = Ball(engine, "lander", {-2.0f, 2.0f}, 0.25f);
    GameObject& riser = Ball(engine, "riser", {2.0f, -2.0f}, 0.25f);
    BodyOf(riser).SetGravityScale(0.0f);
    BodyOf(riser).SetVelocity({0.0f, 10.0f});
    // Coming up at the line's very end, where a two-sided line has a round cap to catch on.
    GameObject& atTheEnd = Ball(engine, "at the end", {-5.1f, -2.0f}, 0.25f);
    BodyOf(atTheEnd).SetGravityScale(0.0f);
    BodyOf(atTheEnd).SetVelocity({0.0f, 10.0f});
    Step(engine, 40);
    EXPECT_NEAR(PositionOf(lander).y, 0.25f, 0.05f) << "held from above";
    EXPECT_GT(PositionOf(riser).y, 2.0f) << "through from below";
    EXPECT_GT(PositionOf(atTheEnd).y, 2.0f) << "past the end from below";
    EXPECT_NEAR(PositionOf(atTheEnd).x, -5.1f, 1e-3f) << "not turned aside by the end";
}

// A drawn line shrinks from its start part-way along a segment: the first point moves on,
// what it left behind stops holding anything, and bodies further along keep their contact.
TEST(EdgeCollider2D, TrimmingTheFrontMovesTheFirstPointAlongAndKeepsTheRest)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& line = Edge(engine, "line", {{-4.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 0.0f}, {8.0f, 0.0f}});
    auto& edge = *line.GetComponent<EdgeCollider2D>();
    GameObject& near = Ball(engine, "near", {1.0f, 0.3f}, 0.25f);
    GameObject& far = Ball(engine, "far", {6.0f, 0.3f}, 0.25f);
    auto& farLog = far.AddComponent<ContactLog>();
    Step(engine, 20);
    BodyOf(near).Sleep();

    edge.TrimFront(1, {2.0f, 0.0f});
    EXPECT_EQ(edge.Points(), (std::vector<Vec2>{{2.0f, 0.0f}, {4.0f, 0.0f}, {8.0f, 0.0f}}));
    EXPECT_EQ(edge.SegmentCount(), 2u);
    Step(engine, 20);
    EXPECT_LT(PositionOf(near).y, -0.5f) << "the part it stood on is gone";
    EXPECT_NEAR(PositionOf(far).y, 0.25f, 0.01f);
    EXPECT_EQ(farLog.entries, (std::vector<std::string>{"hit+line"}));

    // Moved to within the tolerance of the next point: the first segment is skipped, and
    // moving it back out makes it solid again.
    edge.TrimFront(0, {3.999f, 0.0f});
    EXPECT_EQ(edge.SegmentCount(), 1u);
    edge.TrimFront(0, {3.0f, 0.0f});
    EXPECT_EQ(edge.SegmentCount(), 2u);
    edge.TrimFront(2, {8.0f, 0.0f});
    EXPECT_EQ(edge.SegmentCount(), 0u);
    Step(engine, 20);
    EXPECT_LT(PositionOf(far).y, -0.5f);
}

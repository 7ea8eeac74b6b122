/*
 * Runs ray casts, circle overlaps, collision filtering and collider bounds against small worlds
 * that each test builds in its own Engine, so layers, masks and ignored pairs do not carry over
 * from one test to the next. The query tests take no steps and read their results straight from
 * the placed shapes. The filtering tests flip a switch, step the world, and then judge by where
 * the balls end up and by the contact log, where "hit+name" marks a contact that began and
 * "hit-name" one that ended.
 */
#include "PhysicsTestScene.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace physics_test;

TEST(Raycast, ReportsTheFirstHitWithPointNormalAndDistance)
{
    Engine engine;
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    GameObject& near = StaticBox(engine, "near", {5.0f, 0.0f}, {2.0f, 2.0f});
    StaticBox(engine, "far", {9.0f, 0.0f}, {2.0f, 2.0f});
    Edge(engine, "line", {{-2.0f, 3.0f}, {2.0f, 3.0f}});

    // The direction has length 2, but the distance counts in world units all the same. The near
    // box is 2 wide around x = 5, so its left face is at x = 4: distance 4, and fraction 4 / 20 =
    // 0.2.
    RaycastHit2D hit = physics.Raycast({0.0f, 0.0f}, {2.0f, 0.0f}, 20.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit.collider->GetGameObject(), &near);
    EXPECT_NEAR(hit.point.x, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-5f);
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.fraction, 0.2f, 1e-5f);

    struct Case
    {
        const char* what;
        Vec2 origin, direction;
        float distance;
        const char* expected; // nullptr: no hit
        Vec2 normal;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // All cases share the scene above. The near box spans x 4 to 6 and the far one 8 to 10, so a
    // reach of 3.9 stops 0.1 short, and a ray from 6.5 starts in the gap and meets only the far
    // box. The edge is hit from both sides, with the normal facing the ray's origin each time.
    // Zero, NaN and negative input gives no hit.
    const std::vector<Case> cases = {
        {"too short", {0, 0}, {1, 0}, 3.9f, nullptr, {}},
        {"edge from below", {0, 0}, {0, 1}, 5.0f, "line", {0, -1}},
        {"edge from above", {0, 6}, {0, -1}, 5.0f, "line", {0, 1}},
        {"starts inside", {5.0f, 0.5f}, {1, 0}, 5.0f, "near", {-1, 0}},
        {"infinite distance", {6.5f, 0.0f}, {1, 0}, inf, "far", {-1, 0}},
        {"zero direction", {0, 0}, {0, 0}, 5.0f, nullptr, {}},
        {"nan origin", {std::nanf(""), 0}, {1, 0}, 5.0f, nullptr, {}},
        {"negative distance", {0, 0}, {1, 0}, -1.0f, nullptr, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        RaycastHit2D result = physics.Raycast(c.origin, c.direction, c.distance);
        if (c.expected == nullptr)
        {
            EXPECT_FALSE(result);
            continue;
        }
        // An assert, not an expect, because the collider is dereferenced next. A missing hit
        // therefore ends the whole test, not just this case.
        ASSERT_TRUE(result);
        EXPECT_EQ(result.collider->GetGameObject().GetName(), c.expected);
        EXPECT_NEAR(result.normal.x, c.normal.x, 1e-5f);
        EXPECT_NEAR(result.normal.y, c.normal.y, 1e-5f);
    }
    // The origin lies within the near box, so the hit is at the origin itself with distance
    // exactly 0, not at the face where the ray leaves the box.
    EXPECT_EQ(physics.Raycast({5.0f, 0.5f}, {1, 0}, 5.0f).distance, 0.0f);
}

TEST(Raycast, DefaultMaskSkipsIgnoreRaycastAndMasksSelectLayers)
{
    Engine engine;
    engine.GetLayers().Define(8, "Line");
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    GameObject& hidden = StaticBox(engine, "hidden", {2.0f, 0.0f}, {1.0f, 1.0f});
    // The hidden box is the nearer one, its face at x = 1.5 against 3.5 for the other, so the name
    // that comes back tells whether the mask let the ray see it.
    hidden.SetLayer(Layers::IGNORE_RAYCAST);
    GameObject& line = StaticBox(engine, "line", {4.0f, 0.0f}, {1.0f, 1.0f});
    line.SetLayer(8);

    EXPECT_EQ(physics.Raycast({0, 0}, {1, 0}, 10.0f).collider->GetGameObject().GetName(), "line");
    EXPECT_EQ(
        physics.Raycast({0, 0}, {1, 0}, 10.0f, Physics2D::ALL_LAYERS).collider->GetGameObject().GetName(),
        "hidden");
    // Both boxes have been moved off the Default layer, so this mask matches neither.
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 10.0f, engine.GetLayers().GetMask({"Default"})));

    // Triggers are hit unless queries are told otherwise.
    line.GetComponent<BoxCollider2D>()->SetIsTrigger(true);
    EXPECT_TRUE(physics.Raycast({0, 0}, {1, 0}, 10.0f));
    // The default mask already leaves out the hidden box, so the trigger is the only thing this
    // ray could hit, and turning triggers off leaves nothing.
    physics.SetQueriesHitTriggers(false);
    EXPECT_FALSE(physics.Raycast({0, 0}, {1, 0}, 10.0f));
}

TEST(OverlapCircle, FindsEachColliderOnceWithTriggersAndLayerMask)
{
    Engine engine;
    engine.GetLayers().Define(8, "Line");
    engine.GetLayers().Define(9, "Floor");
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    // The top of the floor is at y = -0.5. The circle at y = 0.2 with radius 0.5 reaches down to
    // -0.3 and misses it; the small one at y = -0.45 with radius 0.1 reaches -0.55 and touches it.
    GameObject& floor = StaticBox(engine, "floor", {0.0f, -1.0f}, {10.0f, 1.0f});
    floor.SetLayer(9);
    // Four points make three segments, and two of them meet at x = 0 inside the query circle. The
    // line must still be found once, not once per segment.
    GameObject& line = Edge(engine, "line", {{-3.0f, 0.2f}, {-1.0f, 0.2f}, {0.0f, 0.21f}, {1.0f, 0.2f}});
    line.SetLayer(8);
    GameObject& goal = StaticBox(engine, "goal", {0.0f, 0.5f}, {0.5f, 0.5f}, true);
    GameObject& runner = engine.CreateObject("runner");
    runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1.2f});

    auto names = [](const std::vector<Collider2D*>& p_found)
    {
        std::vector<std::string> result;
        for (Collider2D* collider : p_found)
            result.push_back(collider->GetGameObject().GetName());
        // Sorting makes the comparison independent of the order in which the query returns
        // colliders. Duplicates are kept, so a collider reported twice would fail the test.
        std::sort(result.begin(), result.end());
        return result;
    };
    EXPECT_EQ(names(physics.OverlapCircleAll({0.0f, 0.2f}, 0.5f, Physics2D::ALL_LAYERS)),
              (std::vector<std::string>{"goal", "line", "runner"}));
    EXPECT_EQ(
        names(physics.OverlapCircleAll({0.0f, 0.2f}, 0.5f, engine.GetLayers().GetMask({"Line", "Floor"}))),
        (std::vector<std::string>{"line"}));
    EXPECT_EQ(
        names(physics.OverlapCircleAll({0.0f, -0.45f}, 0.1f, engine.GetLayers().GetMask({"Line", "Floor"}))),
        (std::vector<std::string>{"floor"}));
    EXPECT_TRUE(physics.OverlapCircleAll({0.0f, 5.0f}, 0.5f, Physics2D::ALL_LAYERS).empty());
    // The same centre finds three colliders with radius 0.5; a negative radius finds none.
    EXPECT_TRUE(physics.OverlapCircleAll({0.0f, 0.2f}, -1.0f, Physics2D::ALL_LAYERS).empty());
    (void)goal;
}

TEST(Filtering, PerPairSwitchTurnsCollisionsOffAndOnAgain)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    GameObject& ground = StaticBox(engine, "ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& a = Ball(engine, "a", {0.0f, 1.0f});
    GameObject& b = Ball(engine, "b", {3.0f, 1.0f});
    Collider2D& groundCollider = *ground.GetComponent<Collider2D>();
    Collider2D& ballA = *a.GetComponent<Collider2D>();
    Step(engine, 10);
    ASSERT_EQ(groundLog.Count("hit+a"), 1);

    // Switching off a touching pair ends it after the next step; only that pair falls through.
    physics.IgnoreCollision(ballA, groundCollider);
    // Asked with the two colliders swapped: the switch belongs to the pair, whatever the argument
    // order.
    EXPECT_TRUE(physics.IsCollisionIgnored(groundCollider, ballA));
    Step(engine);
    EXPECT_EQ(groundLog.Count("hit-a"), 1);
    // Forty steps of 0.02 s are 0.8 s of free fall, about 3 units, which takes the ball well below
    // y = -1.
    Step(engine, 40);
    EXPECT_LT(PositionOf(a).y, -1.0f);
    EXPECT_NEAR(PositionOf(b).y, 1.0f, 0.02f);

    // On again: the same pair lands again.
    physics.IgnoreCollision(ballA, groundCollider, false);
    a.GetTransform().SetPosition({0.0f, 2.0f});
    // The ball has gathered speed while falling, and moving its transform is not relied on to
    // clear that. From rest, the drop of 1 unit takes about 23 of the 60 steps.
    BodyOf(a).SetVelocity({});
    Step(engine, 60);
    EXPECT_EQ(groundLog.Count("hit+a"), 2);
    EXPECT_NEAR(PositionOf(a).y, 1.0f, 0.02f);

    // Runners that ignore each other pass through each other.
    GameObject& c = Ball(engine, "c", {0.0f, 4.0f});
    // This ball drops straight onto the one already resting at x = 0. Had they collided it would
    // stay on top or be pushed aside, which the height and x checks below would show.
    physics.IgnoreCollision(ballA, *c.GetComponent<Collider2D>());
    Step(engine, 80);
    EXPECT_NEAR(PositionOf(c).y, 1.0f, 0.02f);
    EXPECT_NEAR(PositionOf(c).x, 0.0f, 1e-3f);
}

TEST(Filtering, LayerMatrixDecidesWhichLayersTouch)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    engine.GetLayers().Define(9, "Floor");
    engine.GetLayers().Define(10, "PlayerCharacter");
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    physics.SetLayerCollision(9, 10, false);
    EXPECT_FALSE(physics.GetLayerCollision(10, 9));
    EXPECT_TRUE(physics.GetLayerCollision(0, 10));

    GameObject& floor = StaticBox(engine, "floor", {0.0f, 0.0f}, {10.0f, 1.0f});
    floor.SetLayer(9);
    auto& floorLog = floor.AddComponent<ContactLog>();
    GameObject& player = Ball(engine, "player", {-2.0f, 1.5f});
    player.SetLayer(10);
    GameObject& other = Ball(engine, "other", {2.0f, 1.5f});
    Step(engine, 60);
    EXPECT_LT(PositionOf(player).y, -1.0f);
    EXPECT_NEAR(PositionOf(other).y, 1.0f, 0.02f);
    // The whole log is compared, not a count, so the player must have passed through without
    // leaving any entry.
    EXPECT_EQ(floorLog.entries, (std::vector<std::string>{"hit+other"}));

    // Turning the pair on again applies to bodies already in the world.
    physics.SetLayerCollision(9, 10, true);
    player.GetTransform().SetPosition({-2.0f, 1.5f});
    BodyOf(player).SetVelocity({});
    Step(engine, 60);
    EXPECT_NEAR(PositionOf(player).y, 1.0f, 0.02f);

    // A layer changed at run time filters from the next step on.
    other.SetLayer(10);
    physics.SetLayerCollision(9, 10, false);
    Step(engine, 60);
    EXPECT_LT(PositionOf(other).y, -1.0f);
    // The ball was resting on the floor when its layer changed, so the filter has to end a live
    // contact, not just prevent new ones.
    EXPECT_EQ(floorLog.Count("hit-other"), 1);
}

TEST(ColliderBounds, FollowShapeOffsetAndTransform)
{
    Engine engine;
    GameObject& object = engine.CreateObject("box");
    object.GetTransform().SetPosition({3.0f, 1.0f});
    object.GetTransform().SetLocalScale({2.0f, 1.0f, 1.0f});
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetSize({1.0f, 2.0f});
    box.SetOffset({0.5f, 0.0f});
    // Scale applies to the offset as well as the size: the centre is 3 + 0.5 * 2 = 4, half the
    // width 1 * 2 / 2 = 1, half the height 2 * 1 / 2 = 1. The box spans x 3 to 5 and y 0 to 2, so
    // the two points below lie just inside and just outside.
    Bounds bounds = box.GetBounds();
    EXPECT_NEAR(bounds.center.x, 4.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.x, 1.0f, 1e-5f);
    EXPECT_NEAR(bounds.extents.y, 1.0f, 1e-5f);
    EXPECT_TRUE(box.OverlapPoint({4.9f, 1.9f}));
    EXPECT_FALSE(box.OverlapPoint({2.9f, 1.0f}));

    auto& edge = engine.CreateObject("edge").AddComponent<EdgeCollider2D>();
    // The highest point is the middle one and the lowest the last, so the bounds must take in
    // every point, not only the two ends.
    edge.SetPoints({{0, 0}, {2, 1}, {4, -1}});
    Bounds edgeBounds = edge.GetBounds();
    EXPECT_EQ(edgeBounds.Min(), Vec3(0, -1, 0));
    EXPECT_EQ(edgeBounds.Max(), Vec3(4, 1, 0));
}

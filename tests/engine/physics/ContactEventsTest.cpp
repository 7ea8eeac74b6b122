/*
 * Checks which enter and exit callbacks colliders receive, and how often, while bodies touch,
 * cross, change or vanish. Each test builds its own Engine and scene, lets ContactLog components
 * record the callbacks as strings, advances the world with Step and then reads the logs. Counting
 * one string shows how often that event came; comparing a whole entries list also shows that
 * nothing else came, and in which order. Entries carry the name of the other collider's object, so
 * the expectations depend on the names given at creation.
 */
#include "PhysicsTestScene.h"

#include <gtest/gtest.h>

using namespace physics_test;

namespace
{
// A runner-like body: capsule on the root, a small circle on a child at its feet.
GameObject& Runner(Engine& p_engine, const std::string& p_name, Vec2 p_position, bool p_withFeet)
{
    GameObject& runner = p_engine.CreateObject(p_name);
    runner.GetTransform().SetPosition(p_position);
    auto& body = runner.AddComponent<Rigidbody2D>();
    // Without gravity the runner keeps its height and moves only by the velocity a test sets.
    body.SetGravityScale(0.0f);
    runner.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1.2f});
    if (p_withFeet)
    {
        // The child gets a collider but no Rigidbody2D, so its circle belongs to the runner's
        // body. Its centre sits at the capsule's lower end (1.2 / 2 = 0.6), so it sticks out 0.15
        // below.
        GameObject& feet = p_engine.CreateObject(p_name + "Feet", &runner.GetTransform());
        feet.GetTransform().SetLocalPosition({0.0f, -0.6f});
        feet.AddComponent<CircleCollider2D>().SetRadius(0.15f);
    }
    return runner;
}
} // namespace

TEST(ContactEvents, BodyCrossingASensorEntersAndExitsOncePerColliderPair)
{
    struct Case
    {
        bool feet;
        std::vector<std::string> sensorLog;
        // Expected at the runner's own log, for enters and exits alike: one per collider of the
        // body, although the sensor is a single collider.
        int runnerEnters;
    };
    const std::vector<Case> cases = {
        {false, {"trigger+runner", "trigger-runner"}, 1},
        // The feet collider is a second pair; its events also reach the body's object.
        {true, {"trigger+runner", "trigger+runnerFeet", "trigger-runner", "trigger-runnerFeet"}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.feet ? "capsule and feet" : "capsule only");
        Engine engine;
        engine.SetRethrowCallbackErrors(true);
        GameObject& sensor = StaticBox(engine, "sensor", {0.0f, 0.0f}, {1.0f, 4.0f}, true);
        auto& sensorLog = sensor.AddComponent<ContactLog>();
        GameObject& runner = Runner(engine, "runner", {-3.0f, 0.0f}, c.feet);
        auto& runnerLog = runner.AddComponent<ContactLog>();
        // The capsule is 0.25 wide on either side of its centre, so it meets the sensor's edge at
        // -0.5 when the centre reaches x = -0.75 and is clear of it past 0.75. Starting at -3, the
        // run ends near 3.
        BodyOf(runner).SetVelocity({5.0f, 0.0f});

        Step(engine, 60); // 6 units: in and out again
        EXPECT_GT(PositionOf(runner).x, 2.0f);
        // Both lists are sorted because capsule and feet may enter or leave in either order; only
        // the set of events and their number matter here.
        std::vector<std::string> sorted = sensorLog.entries;
        std::sort(sorted.begin(), sorted.end());
        std::vector<std::string> expected = c.sensorLog;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sorted, expected);
        EXPECT_EQ(sensorLog.Count("trigger+runner"), 1);
        EXPECT_EQ(sensorLog.Count("trigger-runner"), 1);
        EXPECT_EQ(runnerLog.Count("trigger+sensor"), c.runnerEnters);
        EXPECT_EQ(runnerLog.Count("trigger-sensor"), c.runnerEnters);
        // A sensor reports triggers only, so the same crossing must not show up as a collision
        // too.
        EXPECT_EQ(runnerLog.Count("hit+sensor"), 0);
    }
}

TEST(ContactEvents, CollisionReportsPointsNormalAndRelativeVelocityPerSide)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& ground = StaticBox(engine, "ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    // The ball's radius is 0.5, so its lowest point starts at 0.7, 0.2 above the ground's top. At
    // 4 units per second it covers 0.08 a step and touches within the first few steps.
    GameObject& ball = Ball(engine, "ball", {0.0f, 1.2f});
    auto& ballLog = ball.AddComponent<ContactLog>();
    BodyOf(ball).SetGravityScale(0.0f);
    BodyOf(ball).SetVelocity({0.0f, -4.0f});

    Step(engine, 10);
    ASSERT_EQ(ballLog.Count("hit+ground"), 1);
    // A fatal check, since contacts[0] is read next and must exist.
    ASSERT_FALSE(ballLog.lastEnter.contacts.empty());
    EXPECT_NEAR(ballLog.lastEnter.contacts[0].normal.y, 1.0f, 1e-4f); // from the ground towards the ball
    EXPECT_NEAR(ballLog.lastEnter.contacts[0].point.y, 0.5f, 0.1f);
    EXPECT_NEAR(ballLog.lastEnter.relativeVelocity.y, 4.0f, 1e-3f); // ground minus ball
    // The ground gets its own callback for the same touch, with normal and relative velocity
    // turned round to its point of view.
    ASSERT_EQ(groundLog.Count("hit+ball"), 1);
    EXPECT_NEAR(groundLog.lastEnter.contacts[0].normal.y, -1.0f, 1e-4f);
    EXPECT_NEAR(groundLog.lastEnter.relativeVelocity.y, -4.0f, 1e-3f);
}

TEST(ContactEvents, DestroyingOrDisablingAColliderEndsItsContactsWithExits)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& ground = StaticBox(engine, "ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    // Centre 1.0 minus radius 0.5 equals the ground's top at 0.5, so the ball rests on the ground
    // from the start.
    GameObject& ball = Ball(engine, "ball", {0.0f, 1.0f});
    auto& ballLog = ball.AddComponent<ContactLog>();
    GameObject& other = Ball(engine, "other", {3.0f, 1.0f});
    Step(engine, 10);
    ASSERT_EQ(groundLog.Count("hit+ball"), 1);
    ASSERT_EQ(groundLog.Count("hit+other"), 1);

    // Disabling: the exit reaches both sides at once; enabling again enters again.
    auto& circle = *ball.GetComponent<CircleCollider2D>();
    circle.SetEnabled(false);
    // No Step lies between the disabling and these checks: the exits must come from SetEnabled
    // itself, not from the next simulation step.
    EXPECT_EQ(groundLog.Count("hit-ball"), 1);
    EXPECT_EQ(ballLog.Count("hit-ground"), 1);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    circle.SetEnabled(true);
    Step(engine, 2);
    EXPECT_EQ(groundLog.Count("hit+ball"), 2);

    // Destroying the object: one exit, no events afterwards, the world no longer has it.
    engine.Destroy(other);
    Step(engine, 5);
    EXPECT_EQ(groundLog.Count("hit-other"), 1);
    // Only the ball's body is left, as the ground has no Rigidbody2D; the two colliders are the
    // ground's box and the ball's circle.
    EXPECT_EQ(engine.GetSubsystem<Physics2D>().BodyCount(), 1u);
    EXPECT_EQ(engine.GetSubsystem<Physics2D>().ColliderCount(), 2u);

    // Destroying only the body leaves the collider behind as a static one, without new events.
    engine.Destroy(*ball.GetComponent<Rigidbody2D>());
    Step(engine, 5);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    // This one exit is the one from the disabling above; losing the body must not add another.
    EXPECT_EQ(groundLog.Count("hit-ball"), 1);
    float y = PositionOf(ball).y;
    Step(engine, 5);
    // Exact equality is meant: a static collider must not move at all, not even by a rounding
    // error.
    EXPECT_EQ(PositionOf(ball).y, y);
}

TEST(ContactEvents, ChangesMadeInsideCallbacksAreSafe)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& death = StaticBox(engine, "death", {0.0f, 0.0f}, {10.0f, 1.0f}, true);
    auto& deathLog = death.AddComponent<ContactLog>();
    // The floor's top is at 0.1 and the sensor's at 0.5, so a falling ball enters the sensor
    // before it can reach the floor.
    GameObject& floor = StaticBox(engine, "floor", {0.0f, -0.2f}, {10.0f, 0.6f});
    auto& floorLog = floor.AddComponent<ContactLog>();
    int spawned = 0;
    deathLog.onTriggerEnter = [&](Collider2D& p_other)
    {
        GameObject& victim = p_other.GetGameObject();
        if (victim.GetName() == "first")
        {
            // Destroy, spawn, and switch a body's type, all from inside the callback.
            engine.Destroy(victim);
            GameObject& next = Ball(engine, "second", {4.0f, 2.0f});
            next.AddComponent<ContactLog>();
            ++spawned;
        }
        else if (victim.GetName() == "second")
        {
            // Stopped, made kinematic and switched off on its first touch of the sensor, "second"
            // never gets down to the floor, which the empty count in floorLog confirms.
            p_other.AttachedRigidbody()->SetVelocity({});
            p_other.AttachedRigidbody()->SetIsKinematic(true);
            p_other.SetEnabled(false);
        }
    };
    Ball(engine, "first", {0.0f, 2.0f});
    Step(engine, 120);
    EXPECT_EQ(spawned, 1);
    EXPECT_EQ(deathLog.Count("trigger+first"), 1);
    EXPECT_EQ(deathLog.Count("trigger-first"), 1);
    EXPECT_EQ(deathLog.Count("trigger+second"), 1);
    EXPECT_EQ(deathLog.Count("trigger-second"), 1); // disabled inside its own enter
    EXPECT_EQ(floorLog.Count("hit+second"), 0);
    // The sensor and the floor remain: "first" is destroyed, and the disabled collider of "second"
    // does not count.
    EXPECT_EQ(engine.GetSubsystem<Physics2D>().ColliderCount(), 2u);
}

TEST(ContactEvents, PausingAsKinematicInsideATriggerDoesNotReenterOnResume)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& ramp = StaticBox(engine, "ramp", {0.0f, 1.0f}, {4.0f, 2.0f}, true);
    auto& rampLog = ramp.AddComponent<ContactLog>();
    GameObject& ground = StaticBox(engine, "ground", {0.0f, -0.5f}, {20.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    // The ball starts inside the ramp, which spans y 0 to 2, and drops 0.1 onto the ground, so it
    // holds a trigger pair and a collision pair at once.
    GameObject& ball = Ball(engine, "ball", {0.0f, 0.6f});
    Step(engine, 20);
    ASSERT_EQ(rampLog.Count("trigger+ball"), 1);
    ASSERT_EQ(groundLog.Count("hit+ball"), 1);

    // The pause of the play field: velocities zeroed, body kinematic, steps go on.
    Rigidbody2D& body = BodyOf(ball);
    body.SetVelocity({});
    body.SetIsKinematic(true);
    Step(engine, 50);
    body.SetIsKinematic(false);
    Step(engine, 20);
    // Whole lists are compared, so an exit during the pause fails the test just as a second enter
    // after it would.
    EXPECT_EQ(rampLog.entries, (std::vector<std::string>{"trigger+ball"}));
    EXPECT_EQ(groundLog.entries, (std::vector<std::string>{"hit+ball"}));
}

TEST(ContactEvents, RuntimeShapeChangesKeepOngoingPairsAndTriggerSwitchChangesKind)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& ground = StaticBox(engine, "ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    Ball(engine, "ball", {0.0f, 1.0f});
    Step(engine, 20);
    ASSERT_EQ(groundLog.entries, (std::vector<std::string>{"hit+ball"}));

    auto& box = *ground.GetComponent<BoxCollider2D>();
    box.SetSize({12.0f, 1.0f});
    Step(engine, 5);
    // The box now spans x from -5.5 to 6.5 and its top stays at 0.5, so the ball at x = 0 is
    // supported throughout.
    box.SetOffset({0.5f, 0.0f});
    Step(engine, 5);
    EXPECT_EQ(groundLog.entries, (std::vector<std::string>{"hit+ball"}));

    box.SetIsTrigger(true);
    // Two steps are enough for the change of kind, but too short for the ball, no longer held up,
    // to fall out of the box and add a trigger exit.
    Step(engine, 2);
    EXPECT_EQ(groundLog.entries, (std::vector<std::string>{"hit+ball", "hit-ball", "trigger+ball"}));
}

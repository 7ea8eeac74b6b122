#include "PhysicsTestScene.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>

using namespace physics_test;

TEST(Rigidbody2D, BallComesToRestOnABoxWithOneContact)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& ground = StaticBox(engine, "ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    auto& groundLog = ground.AddComponent<ContactLog>();
    GameObject& ball = Ball(engine, "ball", {0.0f, 3.0f});
    auto& ballLog = ball.AddComponent<ContactLog>();

    Step(engine, 150);

    // Top of the box at 0.5, ball radius 0.5, plus the polygon skin of 0.01.
    EXPECT_NEAR(PositionOf(ball).y, 1.0f, 0.02f);
    EXPECT_NEAR(BodyOf(ball).Velocity().y, 0.0f, 1e-3f);
    EXPECT_EQ(groundLog.entries, (std::vector<std::string>{"hit+ball"}));
    EXPECT_EQ(ballLog.entries, (std::vector<std::string>{"hit+ground"}));
}

TEST(Rigidbody2D, ForceActsOverOneStepAndImpulseAtOnce)
{
    Engine engine;
    GameObject& object = engine.CreateObject("block");
    auto& body = object.AddComponent<Rigidbody2D>();
    auto& box = object.AddComponent<BoxCollider2D>();
    box.SetDensity(2.0f);
    body.SetGravityScale(0.0f);
    ASSERT_FLOAT_EQ(body.Mass(), 2.0f); // 1 x 1 box at density 2

    body.AddForce({10.0f, 0.0f}, ForceMode2D::Force);
    EXPECT_FLOAT_EQ(body.Velocity().x, 0.0f);
    Step(engine);
    EXPECT_NEAR(body.Velocity().x, 10.0f / 2.0f * 0.02f, 1e-6f);
    Step(engine); // the force is gone after its step
    EXPECT_NEAR(body.Velocity().x, 0.1f, 1e-6f);

    body.SetVelocity({});
    body.AddForce({10.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(body.Velocity().x, 5.0f);

    body.SetMass(4.0f);
    EXPECT_FLOAT_EQ(body.Mass(), 4.0f);
    body.SetVelocity({});
    body.AddForce({10.0f, 0.0f}, ForceMode2D::Impulse);
    EXPECT_FLOAT_EQ(body.Velocity().x, 2.5f);
    body.SetMass(0.0f); // back to the colliders' mass
    EXPECT_FLOAT_EQ(body.Mass(), 2.0f);
}

TEST(Rigidbody2D, MassComesFromAllColliders)
{
    Engine engine;
    GameObject& runner = engine.CreateObject("runner");
    auto& body = runner.AddComponent<Rigidbody2D>();
    runner.AddComponent<CapsuleCollider2D>().SetSize({1.0f, 3.0f});
    // Radius 0.5 ends around a 1 x 2 middle.
    float capsule = 3.14159265f * 0.25f + 2.0f;
    EXPECT_NEAR(body.Mass(), capsule, 1e-3f);

    GameObject& feet = engine.CreateObject("feet", &runner.GetTransform());
    feet.AddComponent<CircleCollider2D>().SetRadius(0.5f);
    EXPECT_NEAR(body.Mass(), capsule + 3.14159265f * 0.25f, 1e-3f);
    EXPECT_EQ(feet.GetComponent<CircleCollider2D>()->AttachedRigidbody(), &body);
}

TEST(Rigidbody2D, GravityScaleSleepAndFreezeRotation)
{
    Engine engine;
    GameObject& ball = Ball(engine, "ball", {0.0f, 10.0f});
    Rigidbody2D& body = BodyOf(ball);

    body.SetGravityScale(2.0f);
    Step(engine);
    EXPECT_NEAR(body.Velocity().y, -9.81f * 2.0f * 0.02f, 1e-4f);

    body.Sleep();
    EXPECT_FALSE(body.IsAwake());
    EXPECT_EQ(body.Velocity(), Vec2());
    float y = PositionOf(ball).y;
    Step(engine, 10);
    EXPECT_EQ(PositionOf(ball).y, y);
    body.WakeUp();
    Step(engine);
    EXPECT_LT(PositionOf(ball).y, y);

    body.SetAngularVelocity(90.0f);
    EXPECT_NEAR(body.AngularVelocity(), 90.0f, 1e-3f);
    Step(engine);
    EXPECT_NEAR(ball.GetTransform().Rotation(), 90.0f * 0.02f, 0.01f); // less a little angular drag
    body.SetFreezeRotation(true);
    body.SetAngularVelocity(0.0f);
    float rotation = ball.GetTransform().Rotation();
    Step(engine, 5);
    EXPECT_EQ(ball.GetTransform().Rotation(), rotation);
}

TEST(Rigidbody2D, KinematicSwitchKeepsTheBodyAndItsSettings)
{
    Engine engine;
    GameObject& ball = Ball(engine, "ball", {0.0f, 5.0f});
    Rigidbody2D& body = BodyOf(ball);
    body.SetGravityScale(3.0f);
    Step(engine, 5);

    body.SetVelocity({});
    body.SetIsKinematic(true);
    EXPECT_TRUE(body.IsKinematic());
    float y = PositionOf(ball).y;
    Step(engine, 10);
    EXPECT_EQ(PositionOf(ball).y, y); // no gravity on a kinematic body
    body.SetVelocity({1.0f, 0.0f});   // but it moves with its velocity
    Step(engine, 10);
    EXPECT_NEAR(PositionOf(ball).x, 0.2f, 1e-4f);

    body.SetBodyType(RigidbodyType2D::Dynamic);
    body.SetVelocity({});
    Step(engine);
    EXPECT_NEAR(body.Velocity().y, -9.81f * 3.0f * 0.02f, 1e-4f);
    EXPECT_EQ(engine.GetSubsystem<Physics2D>().BodyCount(), 1u);
}

TEST(Rigidbody2D, TransformMovedByCodeTeleportsAndStepsWriteThePoseBack)
{
    Engine engine;
    GameObject& parent = engine.CreateObject("crowd");
    parent.GetTransform().SetPosition({100.0f, 0.0f});
    GameObject& ball = engine.CreateObject("ball", &parent.GetTransform());
    ball.GetTransform().SetLocalPosition({0.0f, 10.0f});
    Rigidbody2D& body = ball.AddComponent<Rigidbody2D>();
    ball.AddComponent<CircleCollider2D>();
    EXPECT_EQ(body.Position(), Vec2(100.0f, 10.0f));

    Step(engine);
    EXPECT_EQ(PositionOf(ball), body.Position());
    EXPECT_LT(PositionOf(ball).y, 10.0f);

    ball.GetTransform().SetPosition({50.0f, 20.0f});
    ball.GetTransform().SetRotation(30.0f);
    engine.GetSubsystem<Physics2D>().SyncTransforms();
    EXPECT_EQ(body.Position(), Vec2(50.0f, 20.0f));
    EXPECT_NEAR(body.Rotation(), 30.0f, 1e-4f);
    // The colliders moved with it: queries find it at the new place.
    auto found = engine.GetSubsystem<Physics2D>().OverlapCircleAll({50.0f, 20.0f}, 0.1f);
    ASSERT_EQ(found.size(), 1u);

    // A rotation-only change keeps the simulated position exact.
    Step(engine);
    Vec2 exact = body.Position();
    ball.GetTransform().SetRotation(0.0f);
    engine.GetSubsystem<Physics2D>().SyncTransforms();
    EXPECT_EQ(body.Position(), exact);

    // Moving the parent moves the body too.
    parent.GetTransform().SetPosition({0.0f, 0.0f});
    Step(engine);
    EXPECT_NEAR(body.Position().x, -50.0f, 1e-3f);
}

TEST(Rigidbody2D, SameSceneSteppedTwiceGivesBitIdenticalPoses)
{
    auto run = []()
    {
        Engine engine;
        StaticBox(engine, "ground", {0.0f, 0.0f}, {40.0f, 1.0f});
        Edge(engine, "ramp", {{-10.0f, 6.0f}, {-5.0f, 4.0f}, {0.0f, 3.5f}, {5.0f, 5.0f}});
        std::vector<GameObject*> bodies;
        for (int i = 0; i < 12; ++i)
        {
            GameObject& runner = engine.CreateObject("runner" + std::to_string(i));
            runner.GetTransform().SetPosition(
                {-9.0f + static_cast<float>(i) * 1.3f, 8.0f + static_cast<float>(i % 3)});
            auto& body = runner.AddComponent<Rigidbody2D>();
            runner.AddComponent<CapsuleCollider2D>().SetSize({0.5f, 1.2f});
            GameObject& feet = engine.CreateObject("feet", &runner.GetTransform());
            feet.GetTransform().SetLocalPosition({0.0f, -0.6f});
            feet.AddComponent<CircleCollider2D>().SetRadius(0.15f);
            body.SetVelocity({2.0f, 0.0f});
            bodies.push_back(&runner);
        }
        Step(engine, 300);
        std::vector<float> poses;
        for (GameObject* runner : bodies)
        {
            Vec3 position = runner->GetTransform().Position();
            poses.insert(poses.end(), {position.x, position.y, runner->GetTransform().Rotation()});
        }
        return poses;
    };
    std::vector<float> first = run();
    std::vector<float> second = run();
    ASSERT_EQ(first.size(), second.size());
    EXPECT_EQ(std::memcmp(first.data(), second.data(), first.size() * sizeof(float)), 0);
}

TEST(Rigidbody2D, CollidersFollowTheNearestBodyAsBodiesAndParentsChange)
{
    Engine engine;
    engine.SetRethrowCallbackErrors(true);
    GameObject& root = engine.CreateObject("root");
    root.GetTransform().SetPosition({0.0f, 10.0f});
    GameObject& child = engine.CreateObject("child", &root.GetTransform());
    child.GetTransform().SetLocalPosition({1.0f, 0.0f});
    auto& circle = child.AddComponent<CircleCollider2D>();
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr); // static, where its transform is

    // A body added above claims it, keeping the offset of the child.
    auto& body = root.AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle.AttachedRigidbody(), &body);
    Step(engine, 10);
    EXPECT_LT(PositionOf(root).y, 10.0f);
    EXPECT_NEAR(circle.GetBounds().center.x, 1.0f, 1e-4f);
    Physics2D& physics = engine.GetSubsystem<Physics2D>();
    EXPECT_EQ(physics.OverlapCircleAll({1.0f, PositionOf(root).y}, 0.01f).size(), 1u);

    // A nearer body on the child takes it over.
    auto& own = child.AddComponent<Rigidbody2D>();
    EXPECT_EQ(circle.AttachedRigidbody(), &own);
    EXPECT_NEAR(body.Mass(), 1.0f, 1e-6f); // no colliders left: Box2D's unit mass

    // Re-parented away from both bodies' objects it keeps its own body; with that body gone
    // it is static where it stands.
    child.GetTransform().SetParent(nullptr);
    Step(engine);
    EXPECT_EQ(circle.AttachedRigidbody(), &own);
    own.SetEnabled(false);
    EXPECT_EQ(circle.AttachedRigidbody(), nullptr);
    Vec2 at = PositionOf(child);
    Step(engine, 10);
    EXPECT_EQ(PositionOf(child), at);
    child.GetTransform().SetParent(&root.GetTransform());
    Step(engine);
    EXPECT_EQ(circle.AttachedRigidbody(), &body);
}

TEST(Rigidbody2D, NonFiniteInputNeverReachesTheSimulation)
{
    Engine engine;
    GameObject& ground = StaticBox(engine, "ground", {0.0f, 0.0f}, {10.0f, 1.0f});
    GameObject& ball = Ball(engine, "ball", {0.0f, 3.0f});
    Rigidbody2D& body = BodyOf(ball);
    const float nan = std::nanf("");
    body.SetVelocity({nan, 1.0f});
    body.SetAngularVelocity(std::numeric_limits<float>::infinity());
    body.SetGravityScale(nan);
    body.AddForce({nan, 0.0f}, ForceMode2D::Impulse);
    ball.GetTransform().SetPosition({nan, 2.0f});
    ground.GetTransform().SetRotation(nan);
    Step(engine, 100);
    EXPECT_NEAR(body.Position().y, 1.0f, 0.02f);
    EXPECT_TRUE(std::isfinite(body.Velocity().x));
    EXPECT_EQ(body.GravityScale(), 1.0f);

    // Once the transform is valid again the body follows it.
    ball.GetTransform().SetPosition({2.0f, 3.0f});
    Step(engine, 100);
    EXPECT_NEAR(body.Position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(body.Position().y, 1.0f, 0.02f);
}

TEST(Rigidbody2D, ACapsuleBesideABoxCornerSlidesPastIt)
{
    // Without friction nothing may hold the capsule up beside the corner, wherever along its
    // outline the corner touches: the middle's flat ends must never rest on it.
    for (float dy : {-0.005f, 0.0f, 0.005f, 0.015f, 0.1f})
        for (float gap : {-0.005f, 0.0f, 0.005f})
        {
            SCOPED_TRACE("dy " + std::to_string(dy) + " gap " + std::to_string(gap));
            Engine engine;
            GameObject& block = StaticBox(engine, "block", {0.0f, 0.0f}, {2.0f, 2.0f});
            PhysicsMaterial2D slippery;
            slippery.friction = 0.0f;
            block.GetComponent<BoxCollider2D>()->SetSharedMaterial(slippery);
            GameObject& runner = engine.CreateObject("runner");
            // Its side gap from the box's left face; the lower end of its straight part dy
            // above the box's top.
            runner.GetTransform().SetPosition(Vec3{-1.0f - 0.4f - gap, 1.0f + dy + 0.2f, 0.0f});
            runner.AddComponent<Rigidbody2D>().SetFreezeRotation(true);
            auto& capsule = runner.AddComponent<CapsuleCollider2D>();
            capsule.SetSize({0.8f, 1.2f});
            capsule.SetSharedMaterial(slippery);
            Step(engine, 50);
            EXPECT_LT(runner.GetTransform().Position().y, 0.0f) << "it fell past the corner";
        }
}

TEST(Rigidbody2D, AnInterpolatingBodyIsDrawnEvenlyAtSixtyFramesWhileStepsSeeTheSimulatedPose)
{
    // Steps come 50 a second, frames 60: drawn at its last step, a body moving at 6 units/s
    // would stand still every sixth frame; drawn between its last two steps it moves 0.1 a frame.
    struct StepProbe : Component
    {
        Rigidbody2D* body = nullptr;
        std::vector<float> mismatches;
        void FixedUpdate() override
        {
            float seen = GetTransform().Position().x;
            if (seen != body->Position().x)
                mismatches.push_back(seen - body->Position().x);
        }
    };
    Engine engine;
    engine.GetSubsystem<Physics2D>().SetGravity({0.0f, 0.0f});
    GameObject& ball = Ball(engine, "ball", {0.0f, 0.0f});
    Rigidbody2D& body = BodyOf(ball);
    body.SetInterpolation(RigidbodyInterpolation2D::Interpolate);
    body.SetVelocity({6.0f, 0.0f});
    auto& probe = ball.AddComponent<StepProbe>();
    probe.body = &body;
    for (int frame = 0; frame < 3; ++frame) // from rest into the steady pace
        engine.Tick(1.0 / 60.0);
    float last = ball.GetTransform().Position().x;
    for (int frame = 0; frame < 60; ++frame)
    {
        engine.Tick(1.0 / 60.0);
        float x = ball.GetTransform().Position().x;
        EXPECT_NEAR(x - last, 0.1f, 1e-4f) << "frame " << frame;
        EXPECT_LE(x, body.Position().x) << "never ahead of the simulation";
        EXPECT_GT(x, body.Position().x - 6.0f * 0.02f - 1e-4f) << "at most one step behind";
        last = x;
    }
    EXPECT_TRUE(probe.mismatches.empty()) << "fixed steps see the simulated pose";

    // Moved by code between frames: a teleport, drawn at once where code put it.
    ball.GetTransform().SetPosition(Vec3{50.0f, 2.0f, 0.0f});
    engine.Tick(1.0 / 60.0);
    EXPECT_NEAR(body.Position().x, 50.0f, 0.2f);
    EXPECT_NEAR(ball.GetTransform().Position().y, 2.0f, 1e-4f);
    EXPECT_GE(ball.GetTransform().Position().x, 50.0f - 1e-4f) << "no streak back from the old place";
}

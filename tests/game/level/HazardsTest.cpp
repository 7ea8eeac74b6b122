/*
 * Checks three level pieces in a physics world: the floor's boxes, the ramp's boost and the
 * distraction that freezes a runner. The floor is tested by its geometry alone. For the other two,
 * a runner is moved straight into a trigger circle and the world is stepped, since entry is
 * noticed during a step and not when the position is set. To enter again, a runner must first
 * spend a step outside.
 */
#include "game/level/Distraction.h"
#include "game/level/Floor.h"
#include "game/level/Ramp.h"
#include "game/runners/RunnerWorld.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace runners_test;
using State = Stickman::State;

namespace
{
// Gives only the trigger shape; the caller adds the component that reacts to it. The engine keeps
// the object, so the reference is good only as long as the world.
GameObject& TriggerCircle(RunnerWorld& p_world, Vec2 p_centre, float p_radius)
{
    GameObject& object = p_world.engine.CreateObject("trigger");
    object.GetTransform().SetPosition(p_centre);
    auto& circle = object.AddComponent<CircleCollider2D>();
    circle.SetRadius(p_radius);
    circle.SetIsTrigger(true);
    return object;
}
} // namespace

TEST(Floor, SetupWidensBothBoxesAndShiftsThemTowardsTheGoal)
{
    RunnerWorld world;
    GameObject& floorObject = world.engine.CreateObject("Floor");
    floorObject.GetTransform().SetPosition(Vec3{0.0f, 0.0f, 3.0f});
    floorObject.AddComponent<BoxCollider2D>();
    auto& floor = floorObject.AddComponent<game::Floor>();
    GameObject& solid = world.engine.CreateObject("Solid", &floorObject.GetTransform());
    solid.AddComponent<BoxCollider2D>().SetOffset({1.0f, 1.0f});
    floor.m_SolidFloor = &solid.GetTransform();
    // The first step starts the floor, which makes its own box a trigger. The solid child's box
    // must stay a real collider.
    world.Step();
    EXPECT_TRUE(floorObject.GetComponent<BoxCollider2D>()->IsTrigger()) << "the death zone";
    EXPECT_FALSE(solid.GetComponent<BoxCollider2D>()->IsTrigger());

    floor.Setup(10.0f, 20.0f);
    for (GameObject* object : {&floorObject, &solid})
    {
        auto* box = object->GetComponent<BoxCollider2D>();
        EXPECT_EQ(box->Size(), Vec2(50.0f, 2.0f));
        // The solid box began with an offset of (1, 1), so this shows that Setup clears it.
        // Otherwise the box would stand beside its transform.
        EXPECT_EQ(box->Offset(), Vec2(0.0f, 0.0f));
    }
    EXPECT_NEAR(floorObject.GetTransform().Position().x, 18.96f, 1e-4f);
    EXPECT_FLOAT_EQ(floorObject.GetTransform().Position().y, -11.5f);
    EXPECT_FLOAT_EQ(floorObject.GetTransform().Position().z, 3.0f);
    EXPECT_NEAR(solid.GetTransform().Position().x, 18.96f, 1e-4f);
    // One unit above the death zone. Both boxes are 2 high, so the solid top is at -9.5 and the
    // zone's top at -10.5.
    EXPECT_FLOAT_EQ(solid.GetTransform().Position().y, -10.5f);
}

TEST(Ramp, BoostsOnEveryEntryWithTheTunedForce)
{
    RunnerWorld world;
    game::GameSettings::Instance(world.engine).m_RampForce = 30.5f;
    // Without gravity the velocity read after a step is the boost alone.
    world.Physics().SetGravity({0.0f, 0.0f});
    GameObject& rampObject = TriggerCircle(world, {0.0f, 0.0f}, 0.5f);
    auto& ramp = rampObject.AddComponent<game::Ramp>();
    EXPECT_FLOAT_EQ(ramp.m_RampForce, 20.0f);
    Stickman& runner = world.Runner({-3.0f, -0.4f});
    world.Step();
    // The ramp's own 20 is replaced by the setting when it starts, so the setting has to be
    // written before the first step.
    EXPECT_FLOAT_EQ(ramp.m_RampForce, 30.5f);

    runner.GetTransform().SetPosition(Vec3{0.0f, 0.0f, 0.0f});
    world.Step();
    EXPECT_EQ(runner.GetState(), State::Ramping);
    Vec2 boosted = BodyOf(runner).Velocity();
    // The boost points 15 degrees upwards: 30.5 splits into about 29.46 along x and 7.89 along y.
    EXPECT_NEAR(boosted.x, 30.5f * std::cos(15.0f * DEG2RAD), 1e-3f);
    EXPECT_NEAR(boosted.y, 30.5f * std::sin(15.0f * DEG2RAD), 1e-3f);

    // Out and in again: a second boost.
    BodyOf(runner).SetVelocity({0.0f, 0.0f});
    runner.GetTransform().SetPosition(Vec3{-3.0f, 0.0f, 0.0f});
    world.Step();
    runner.GetTransform().SetPosition(Vec3{0.0f, 0.0f, 0.0f});
    world.Step();
    EXPECT_NEAR(BodyOf(runner).Velocity().x, boosted.x, 1e-3f);
}

TEST(Distraction, ActsOnEachRunnerOnceEvenWhenItWasStillImmune)
{
    RunnerWorld world;
    world.Physics().SetGravity({0.0f, 0.0f});
    auto& first = TriggerCircle(world, {0.0f, 0.0f}, 0.6f).AddComponent<game::Distraction>();
    auto& second = TriggerCircle(world, {10.0f, 0.0f}, 0.6f).AddComponent<game::Distraction>();
    Stickman& runner = world.Runner({-5.0f, -0.4f});
    runner.StartMoving();
    // One step per move, so that each entry and each exit is noticed before the next move.
    auto enter = [&](Vec2 p_at)
    {
        runner.GetTransform().SetPosition(Vec3{p_at.x, p_at.y, 0.0f});
        world.Step();
    };

    enter({0.0f, 0.0f});
    EXPECT_EQ(runner.GetState(), State::Distracted);
    EXPECT_TRUE(first.HasActedOn(runner));
    world.StepUntil([&] { return runner.GetState() != State::Distracted; });

    // Reaching the second spot within the 2.0 s immunity: not frozen, and never will be there.
    enter({10.0f, 0.0f});
    EXPECT_NE(runner.GetState(), State::Distracted);
    // The visit counts although the runner was immune, and this record is what keeps the spot from
    // freezing it later.
    EXPECT_TRUE(second.HasActedOn(runner));
    // Lets time pass, so that immunity is not what spares the runner on the next visits.
    world.Step(120);
    // x 5 lies outside both circles, so the move that follows is a new entry.
    enter({5.0f, 0.0f});
    enter({10.0f, 0.0f});
    EXPECT_NE(runner.GetState(), State::Distracted) << "the second spot already acted on it";
    enter({5.0f, 0.0f});
    enter({0.0f, 0.0f});
    EXPECT_NE(runner.GetState(), State::Distracted) << "the first spot never acts twice";

    // Another runner is still frozen there.
    Stickman& other = world.Runner({10.0f, -0.4f});
    world.Step();
    EXPECT_EQ(other.GetState(), State::Distracted);
}

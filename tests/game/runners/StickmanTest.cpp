/*
 * Drives single runners through a headless world and checks their state machine, velocity and
 * tilt. Most tests lay down ground, call StartMoving and step the engine until a state appears;
 * others set the body's velocity and call a runner callback directly, so that one effect can be
 * measured without the simulation moving the figure in between. Expected numbers rest on the
 * default tuning, a mass of 1 and a fixed step of 0.02 s. Each test builds its own world, so
 * neither bodies nor tuning carry over.
 */
#include "RunnerWorld.h"
#include "engine/physics/Collision2D.h"
#include "game/level/Floor.h"
#include "game/runners/StickmenHandler.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace runners_test;
using State = Stickman::State;

namespace
{
// A runner that has been started on a long flat line at y 0 and is running.
Stickman& RunningOnLine(RunnerWorld& p_world)
{
    p_world.Line({{-20.0f, 0.0f}, {40.0f, 0.0f}});
    Stickman& runner = p_world.Runner({0.0f, 0.0f});
    runner.StartMoving();
    // StepUntil gives -1 when the limit runs out, so a result above 0 means that the state was
    // reached. A resting runner needs two steps, well inside the limit of 5.
    EXPECT_GT(p_world.StepUntil([&] { return runner.GetState() == State::RunningForward; }, 5), 0);
    return runner;
}
} // namespace

TEST(Stickman, IdleRestingRunnerIsGroundedAtOnceAndRunsTheStepAfter)
{
    RunnerWorld world;
    world.Line({{-20.0f, 0.0f}, {40.0f, 0.0f}});
    Stickman& runner = world.Runner({0.0f, 0.0f});
    runner.StartMoving();
    EXPECT_EQ(runner.GetState(), State::Idle);
    EXPECT_FLOAT_EQ(BodyOf(runner).GravityScale(), 2.0f);
    // The ground found in this step is acted on in the next one, so a runner at rest takes two
    // steps from StartMoving to running.
    world.Step();
    EXPECT_EQ(runner.GetState(), State::Idle);
    EXPECT_TRUE(runner.IsGrounded()) << "vertical velocity exactly 0 counts as standing";
    world.Step();
    EXPECT_EQ(runner.GetState(), State::RunningForward);
}

TEST(Stickman, DroppedRunnerFallsLandsAndRuns)
{
    RunnerWorld world;
    world.Line({{-20.0f, 0.0f}, {40.0f, 0.0f}});
    Stickman& runner = world.Runner({0.0f, 3.0f});
    runner.StartMoving();
    world.Step(2);
    EXPECT_EQ(runner.GetState(), State::Freefall);
    EXPECT_FALSE(runner.IsGrounded());
    EXPECT_GT(world.StepUntil([&] { return runner.GetState() == State::Landing; }), 0);
    EXPECT_GT(world.StepUntil([&] { return runner.GetState() == State::RunningForward; }, 3), 0);
    float x = runner.GetTransform().Position().x;
    // Fifty steps are one second, so the distance check below asks for an average of more than 5
    // units/s.
    world.Step(50);
    EXPECT_EQ(runner.GetState(), State::RunningForward);
    EXPECT_GT(runner.GetTransform().Position().x, x + 5.0f);
    // The pivot sits 0.4 above the feet, so feet on the line at y 0 put it at 0.4.
    EXPECT_NEAR(runner.GetTransform().Position().y, 0.4f, 0.05f) << "it runs on the line, not through it";
}

TEST(Stickman, FirstPushIsEmptyAndSmallTurnsAreFollowedOnePushLate)
{
    RunnerWorld world;
    // Without gravity the body's velocity is the sum of the pushes and nothing else.
    world.Physics().SetGravity({0.0f, 0.0f});
    Stickman& runner = world.Runner({0.0f, 0.0f});
    Rigidbody2D& body = BodyOf(runner);

    runner.Accelerate();
    EXPECT_EQ(body.Velocity(), Vec2(0.0f, 0.0f)) << "no previous facing: zero strength";
    runner.Accelerate();
    EXPECT_NEAR(body.Velocity().x, 2.25f, 1e-4f);
    EXPECT_NEAR(body.Velocity().y, 0.0f, 1e-4f);

    // The cases share one runner, so each turn is measured from the facing of the case before.
    // From 0 to 29 is under 30 degrees, and the push still goes along 0; turning back to 0 is
    // small again, and the push goes along the old 29. From 0 to 30 is enough to push along the
    // new facing at once, as is the swing from 30 to -45.
    struct Case
    {
        float turn;      // new facing, degrees
        float pushAngle; // direction of the push that follows
    } cases[] = {{29.0f, 0.0f}, {0.0f, 29.0f}, {30.0f, 30.0f}, {-45.0f, -45.0f}};
    for (const Case& c : cases)
    {
        // Clearing the velocity leaves exactly one push to read afterwards; its length is the
        // default acceleration of 2.25 on mass 1.
        body.SetVelocity({0.0f, 0.0f});
        runner.GetTransform().SetRotation(c.turn);
        runner.Accelerate();
        Vec2 push = body.Velocity();
        EXPECT_NEAR(push.Length(), 2.25f, 1e-4f) << "turn " << c.turn;
        EXPECT_NEAR(std::atan2(push.y, push.x) * RAD2DEG, c.pushAngle, 1e-3f) << "turn " << c.turn;
    }
}

TEST(Stickman, SpeedIsCutToTheCapOfTheGroundKeepingItsDirection)
{
    struct Case
    {
        bool onFloor;
        float cap;
    } cases[] = {{false, 16.0f}, {true, 6.0f}};
    for (const Case& c : cases)
    {
        // A new world per case also renews the tuning, which belongs to the engine; the
        // acceleration set to 0 further down would otherwise reach the second case.
        RunnerWorld world;
        if (c.onFloor)
            world.SolidFloor(0.0f);
        else
            world.Line({{-20.0f, 0.0f}, {40.0f, 0.0f}});
        Stickman& runner = world.Runner({0.0f, 0.0f});
        runner.StartMoving();
        ASSERT_GT(world.StepUntil([&] { return runner.GetState() == State::RunningForward; }, 5), 0);
        EXPECT_EQ(runner.IsFloored(), c.onFloor);

        // 20 is above both caps, so the same start speed shows which of them applies.
        BodyOf(runner).SetVelocity({20.0f, 0.0f});
        runner.FixedUpdate();
        EXPECT_NEAR(BodyOf(runner).Velocity().x, c.cap, 1e-4f);
        EXPECT_NEAR(BodyOf(runner).Velocity().y, 0.0f, 1e-4f);

        // Going down and left: the push (rightward) is gone into the cut, the direction stays.
        game::GameSettings::Instance(world.engine).m_Acceleration = 0.0f;
        // This velocity has length 20 and direction (-0.6, -0.8). Cut to 16 it becomes (-9.6,
        // -12.8), cut to 6 it becomes (-3.6, -4.8). A cut made on each axis separately would bend
        // the direction and fail here.
        BodyOf(runner).SetVelocity({-12.0f, -16.0f});
        runner.PhysicsStep(); // upright still, as the ground it stands on had it
        EXPECT_NEAR(BodyOf(runner).Velocity().x, -0.6f * c.cap, 1e-3f);
        EXPECT_NEAR(BodyOf(runner).Velocity().y, -0.8f * c.cap, 1e-3f);
    }
}

TEST(Stickman, LandingRunsOnlyFasterThanOneWithGroundAhead)
{
    // The first case shows that a speed of exactly 1 is not enough. The last has the speed but not
    // the ground: the line reaches 0.3 to the right, enough to stand on, yet the look ahead finds
    // nothing.
    struct Case
    {
        float speed;
        float lineEnd; // the line ends this far right of the runner
        State next;
    } cases[] = {{1.0f, 20.0f, State::Idle}, {1.5f, 20.0f, State::RunningForward}, {1.5f, 0.3f, State::Idle}};
    for (const Case& c : cases)
    {
        RunnerWorld world;
        world.Line({{-20.0f, 0.0f}, {c.lineEnd, 0.0f}});
        Stickman& runner = world.Runner({0.0f, 1.0f});
        runner.StartMoving();
        ASSERT_GT(world.StepUntil([&] { return runner.GetState() == State::Landing; }), 0);
        // The speed is set only after touchdown, so the case decides it and not the fall.
        // PhysicsStep is then called by itself, because a whole engine step would also move the
        // body.
        BodyOf(runner).SetVelocity({c.speed, -0.5f});
        runner.PhysicsStep(); // the look ahead from the figure as it landed
        EXPECT_EQ(runner.GetState(), c.next) << "speed " << c.speed << ", line end " << c.lineEnd;
    }
}

TEST(Stickman, SpawnForceActsForOneStep)
{
    RunnerWorld world;
    Stickman& runner = world.Runner({0.0f, 0.0f}, 11);
    runner.m_SpawnForce = Vec2{0.0f, 1.0f} * 400.0f;
    world.Step();
    // Force 400 for one 0.02 s step on mass 1: +8 units/s, less one step of gravity.
    EXPECT_EQ(runner.GetState(), State::Freefall);
    float afterSpawn = BodyOf(runner).Velocity().y;
    // 8 - 0.3924 gives about 7.61 units/s; the next step must take off another 0.3924 and add
    // nothing, leaving about 7.22.
    EXPECT_NEAR(afterSpawn, 8.0f - 2.0f * 9.81f * 0.02f, 0.01f);
    world.Step();
    EXPECT_NEAR(BodyOf(runner).Velocity().y, afterSpawn - 2.0f * 9.81f * 0.02f, 0.01f) << "no second push";
}

TEST(Stickman, RunnerWithoutSpawnForceStaysStoppedAndGoalFlagClearsOnStart)
{
    RunnerWorld world;
    Stickman& runner = world.Runner({0.0f, 0.0f});
    // Set before the first step, so the runner's start-up has a flag to clear. StartMoving is not
    // what clears it: a runner that moves on after a distraction keeps the flag.
    runner.SetHasReachedGoal(true);
    world.Step(3);
    EXPECT_EQ(runner.GetState(), State::Stopped) << "a stopped runner waits for an operation";
    EXPECT_FALSE(runner.HasReachedGoal());
}

TEST(Stickman, DistractionFreezesThenImmunityLastsTwoSeconds)
{
    RunnerWorld world;
    Stickman& runner = RunningOnLine(world);
    runner.Distract(3.0f);
    EXPECT_EQ(runner.GetState(), State::Distracted);
    EXPECT_EQ(BodyOf(runner).Velocity(), Vec2(0.0f, 0.0f));
    EXPECT_FLOAT_EQ(BodyOf(runner).GravityScale(), 0.0f);
    float x = runner.GetTransform().Position().x;

    int steps = world.StepUntil([&] { return runner.GetState() != State::Distracted; });
    // One step either way is allowed for rounding when many small time steps are summed.
    EXPECT_NEAR(steps, 150, 1) << "3.0 s of 0.02 s steps";
    EXPECT_NEAR(runner.GetTransform().Position().x, x, 1e-3f) << "frozen in place";
    EXPECT_FLOAT_EQ(BodyOf(runner).GravityScale(), 2.0f) << "StartMoving ended the freeze";

    // Immunity counts from the end of the freeze. After 99 steps the call is refused, and two more
    // steps make 2.02 s, when it works again. The refused call must not restart the count, or the
    // last one would be refused too.
    world.Step(99); // 1.98 s of the 2.0 s immunity
    runner.Distract(3.0f);
    EXPECT_NE(runner.GetState(), State::Distracted) << "still immune";
    world.Step(2);
    runner.Distract(3.0f);
    EXPECT_EQ(runner.GetState(), State::Distracted);
}

TEST(Stickman, ARunnerCountedAtTheGoalStaysCountedThroughADistraction)
{
    // Frozen past the goal post (or carried through it while frozen), it runs on afterwards
    // still counted: a cleared flag would count it at the goal twice, or keep a lead that got
    // there from ever ending its run.
    RunnerWorld world;
    Stickman& runner = RunningOnLine(world);
    runner.SetHasReachedGoal(true);
    runner.Distract(0.5f);
    // The result is not tested here; if the freeze outlasted the step limit, the state check below
    // would fail.
    world.StepUntil([&] { return runner.GetState() != State::Distracted; });
    EXPECT_NE(runner.GetState(), State::Distracted);
    EXPECT_TRUE(runner.HasReachedGoal());
}

TEST(Stickman, HiddenRunnerKeepsStateAndGroundFlagButStillTilts)
{
    RunnerWorld world;
    world.Physics().SetGravity({0.0f, 0.0f});
    Stickman& runner = world.Runner({0.0f, 5.0f});
    runner.StartMoving();
    runner.Hide();
    // Equal parts right and up give a tilt of 45 degrees, which shows that the tilt is still
    // updated while the state stays at Idle in mid-air.
    BodyOf(runner).SetVelocity({1.0f, 1.0f});
    world.Step(5);
    EXPECT_EQ(runner.GetState(), State::Idle);
    EXPECT_FALSE(runner.IsGrounded());
    EXPECT_NEAR(runner.GetTransform().Rotation(), 45.0f, 1e-3f);
}

TEST(Stickman, TiltUsesAtanSoTheFigureNeverTurnsOver)
{
    RunnerWorld world;
    world.Physics().SetGravity({0.0f, 0.0f});
    Stickman& runner = world.Runner({0.0f, 5.0f});
    runner.StartMoving();
    // For (-1, 1) atan of y/x gives -45, where atan2 would give 135 and put the figure on its
    // head. With no horizontal speed the tilt is 0, even when the runner moves straight up, so the
    // quotient must not be used for x = 0.
    struct Case
    {
        Vec2 velocity;
        float tilt;
    } cases[] = {{{-1.0f, 1.0f}, -45.0f},
                 {{-1.0f, -1.0f}, 45.0f},
                 {{0.0f, 3.0f}, 0.0f},
                 {{0.0f, 0.0f}, 0.0f},
                 {{2.0f, -2.0f}, -45.0f}};
    for (const Case& c : cases)
    {
        BodyOf(runner).SetVelocity(c.velocity);
        runner.LateUpdate();
        EXPECT_NEAR(runner.GetTransform().Rotation(), c.tilt, 1e-3f) << c.velocity.x << "," << c.velocity.y;
    }
}

TEST(Stickman, PauseStoresVelocitiesOnceAndRestoresThem)
{
    RunnerWorld world;
    Stickman& runner = RunningOnLine(world);
    BodyOf(runner).SetVelocity({3.0f, 0.5f});
    runner.Pause(true);
    EXPECT_TRUE(BodyOf(runner).IsKinematic());
    EXPECT_EQ(BodyOf(runner).Velocity(), Vec2(0.0f, 0.0f));
    Vec3 at = runner.GetTransform().Position();
    // A paused body must not drift at all, hence the exact comparison of positions below. The
    // state is kept as well, so the runner resumes what it was doing.
    world.Step(10);
    EXPECT_EQ(runner.GetTransform().Position(), at);
    EXPECT_EQ(runner.GetState(), State::RunningForward);
    runner.Pause(false);
    EXPECT_FALSE(BodyOf(runner).IsKinematic());
    EXPECT_NEAR(BodyOf(runner).Velocity().x, 3.0f, 1e-4f);

    // Pauses do not nest: one Pause(false) ends both, and the speed from before the first is lost.
    // Callers that want the speed back must pause once per resume.
    runner.Pause(true);
    runner.Pause(true); // the second save sees the zeroed velocity
    runner.Pause(false);
    EXPECT_EQ(BodyOf(runner).Velocity(), Vec2(0.0f, 0.0f));
}

TEST(Stickman, BoostAddsAnImpulseAtTheAngle)
{
    RunnerWorld world;
    world.Physics().SetGravity({0.0f, 0.0f});
    Stickman& runner = world.Runner({0.0f, 5.0f});
    BodyOf(runner).SetVelocity({2.0f, 0.0f});
    runner.Boost(30.0f, 10.0f);
    EXPECT_EQ(runner.GetState(), State::Ramping);
    // On mass 1 an impulse of 10 at 30 degrees adds about (8.66, 5) to the existing (2, 0), giving
    // (10.66, 5).
    EXPECT_NEAR(BodyOf(runner).Velocity().x, 2.0f + 10.0f * std::cos(30.0f * DEG2RAD), 1e-3f);
    EXPECT_NEAR(BodyOf(runner).Velocity().y, 5.0f, 1e-3f);
    // Gravity comes back so that the climb can end; the runner leaves Ramping for Freefall about
    // when its upward speed is used up.
    world.Physics().SetGravity({0.0f, -9.81f});
    EXPECT_GT(world.StepUntil([&] { return runner.GetState() == State::Freefall; }), 0);
    EXPECT_LE(BodyOf(runner).Velocity().y, 0.1f);
}

TEST(Stickman, ObstacleMakesItBumpForOneStep)
{
    RunnerWorld world;
    Stickman& runner = RunningOnLine(world);
    // The near side of the box is at x 2.75 and it stands on the line, so the running figure meets
    // it head on.
    world.Box("Collider", 0, {3.0f, 0.5f}, {0.5f, 1.0f});
    ASSERT_GT(world.StepUntil([&] { return runner.GetState() == State::Bumping; }), 0);
    world.Step();
    EXPECT_NE(runner.GetState(), State::Bumping);
}

TEST(Stickman, DeadlyStartObjectsKillUnlessTheyCarryAFloor)
{
    RunnerWorld world;
    GameObject& crowdObject = world.engine.CreateObject("crowd");
    auto& crowd = crowdObject.AddComponent<game::StickmenHandler>();
    // The two boxes differ only in position and in the Floor component. They are on layer 0
    // because released runners, on layer 11, do not collide with the solid floor's layer 9.
    GameObject& safe = world.Box("Start", 0, {0.0f, -0.5f}, {4.0f, 1.0f});
    safe.AddComponent<game::Floor>();
    world.Box("Start", 0, {20.0f, -0.5f}, {4.0f, 1.0f});

    // A Ref turns empty once its runner is destroyed, which is how the wait below notices the
    // death.
    Ref<Stickman> onSafe(world.Runner({0.0f, 0.5f}, 11));
    Ref<Stickman> onDeadly(world.Runner({20.0f, 0.5f}, 11));
    crowd.Add(*onSafe);
    crowd.Add(*onDeadly);
    onSafe->StartMoving();
    onDeadly->StartMoving();
    EXPECT_GT(world.StepUntil([&] { return !onDeadly; }, 100), 0);
    EXPECT_TRUE(onSafe);
    EXPECT_EQ(crowd.AliveStickmenCount(), 1);
    EXPECT_EQ(crowd.ActiveStickmenCount(), 1);
}

TEST(Stickman, LeavingTheFloorClearsBothFlagsEvenOnALine)
{
    RunnerWorld world;
    // The floor's top and the line are both at y 0, and the floor stops at x 3. At x 3.6 the
    // capsule, 0.25 to each side, has left the floor while the line still carries it.
    world.SolidFloor(0.0f, -50.0f, 3.0f);
    world.Line({{-20.0f, 0.0f}, {40.0f, 0.0f}});
    Stickman& runner = world.Runner({0.0f, 0.0f});
    runner.StartMoving();
    ASSERT_GT(world.StepUntil([&] { return runner.IsFloored(); }, 10), 0);
    ASSERT_GT(world.StepUntil([&] { return runner.GetTransform().Position().x > 3.6f; }), 0);
    EXPECT_FALSE(runner.IsFloored());
    EXPECT_EQ(runner.GetState(), State::RunningForward) << "the line holds it up";
}

TEST(Stickman, FallingRunnerAtRestWhoseGroundContactEndedStillLandsAndRuns)
{
    // Released onto a line and a stroke drawn over it; the stroke's contact ends in the step in
    // which it began (a fading stroke, a runner pushed out of one), clearing the grounded flag
    // while the runner rests on the line at a vertical speed of exactly 0, where the ground
    // query is skipped.
    RunnerWorld world;
    world.Line({{-20.0f, 0.0f}, {40.0f, 0.0f}});
    GameObject& stroke = world.Line({{-1.0f, 0.0f}, {1.0f, 0.0f}});
    Stickman& runner = world.Runner({0.0f, 0.0f}, 11);
    // A runner with no spawn force would stay Stopped. This one is tiny, 0.02 units/s after one
    // step, and points down, so the runner enters Freefall without leaving the line.
    runner.m_SpawnForce = {0.0f, -1.0f};
    world.Step();
    ASSERT_EQ(runner.GetState(), State::Freefall);
    // The end of the contact is reported by hand, which clears the grounded flag at a known moment
    // while the line's contact goes on.
    Collision2D ended(*stroke.GetComponent<Collider2D>(), *runner.GetComponent<Collider2D>());
    runner.OnCollisionExit2D(ended);
    ASSERT_FALSE(runner.IsGrounded());
    ASSERT_EQ(BodyOf(runner).Velocity().y, 0.0f);
    EXPECT_GT(world.StepUntil([&] { return runner.GetState() == State::RunningForward; }, 10), 0)
        << "still " << static_cast<int>(runner.GetState());
}

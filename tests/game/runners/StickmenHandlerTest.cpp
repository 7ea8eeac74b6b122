/*
 * Checks how the crowd handler keeps its three counts, its list of released runners and its
 * separate lead runner in step with each other. Runners enter through Add and leave the list
 * through SetDead or Hide, while the objects themselves go away in a following engine step; the
 * tests therefore compare counts at once and references only after stepping. The lead is set
 * through SetLead or PrepLead and stays outside the list and the counts. The last tests cover the
 * lineup's nudge and the removal of a runner that falls without end.
 */
#include "game/runners/StickmenHandler.h"

#include "RunnerWorld.h"
#include "game/context/Global.h"
#include "game/runners/StickmenLineup.h"

#include <cmath>
#include <gtest/gtest.h>

using namespace runners_test;
using game::StickmenHandler;

namespace
{
// The world must stay declared before the handler, whose initializer creates an object in that
// world's engine. Expect takes the counts in the order released, active, alive.
struct Crowd
{
    RunnerWorld world;
    StickmenHandler& handler = world.engine.CreateObject("Stickmen").AddComponent<StickmenHandler>();

    Ref<Stickman> Release(float p_x = 0.0f)
    {
        Stickman& runner = world.Runner({p_x, 5.0f}, 11);
        handler.Add(runner);
        return runner;
    }
    void Expect(int p_released, int p_active, int p_alive, const char* p_when) const
    {
        EXPECT_EQ(handler.ReleasedStickmenCount(), p_released) << p_when;
        EXPECT_EQ(handler.ActiveStickmenCount(), p_active) << p_when;
        EXPECT_EQ(handler.AliveStickmenCount(), p_alive) << p_when;
    }
};
} // namespace

TEST(StickmenHandler, CountsThroughGoalsDeathsAndHide)
{
    Crowd crowd;
    Ref<Stickman> scorer = crowd.Release();
    Ref<Stickman> faller = crowd.Release();
    crowd.Expect(2, 2, 2, "two added");

    // The goal flag decides what a death costs. The scorer's death lowers only the alive count,
    // from (2, 2, 2) to (2, 2, 1); the faller's lowers active too, to (2, 1, 0).
    scorer->SetHasReachedGoal(true);
    crowd.handler.SetDead(*scorer);
    crowd.Expect(2, 2, 1, "reached the goal, then died: still active");
    crowd.handler.SetDead(*faller);
    crowd.Expect(2, 1, 0, "died before the goal");
    EXPECT_TRUE(crowd.handler.IsAllDead());
    crowd.world.Step();
    EXPECT_FALSE(scorer);
    EXPECT_FALSE(faller);

    crowd.Release();
    crowd.Release();
    crowd.Release();
    // Counts run on from the earlier deaths: 2 + 3 released, 1 + 3 active, 0 + 3 alive.
    crowd.Expect(5, 4, 3, "three more");
    crowd.handler.Hide();
    // The three listed runners come off active, 4 - 3 = 1. The one left is the scorer, who stays
    // counted although its object is gone.
    crowd.Expect(5, 1, 3, "Hide takes active only");
    EXPECT_TRUE(crowd.handler.Stickmen().empty());
    crowd.world.Step();
    EXPECT_EQ(crowd.handler.GetTransform().ChildCount(), 0u) << "all three destroyed";
}

TEST(StickmenHandler, ARunnerThatIsNoLongerListedChangesNoCount)
{
    Crowd crowd;
    Ref<Stickman> first = crowd.Release();
    Ref<Stickman> second = crowd.Release();
    // Two deadly contacts in one step.
    crowd.handler.SetDead(*first);
    // The runner is off the list but its object lasts until the engine steps, so the reference can
    // still be used. A second subtraction would bring the alive count to 0 and end the run with a
    // runner still going.
    crowd.handler.SetDead(*first);
    crowd.Expect(2, 1, 1, "counted once");
    EXPECT_FALSE(crowd.handler.IsAllDead()) << "the second runner is still alive";

    // A death after Hide took it.
    crowd.handler.Hide();
    crowd.Expect(2, 0, 1, "hidden");
    // Hide has already taken this runner from the active count, so its death must not take it
    // again.
    crowd.handler.SetDead(*second);
    crowd.Expect(2, 0, 1, "a death after Hide");
    crowd.world.Step();
    EXPECT_FALSE(second);
}

TEST(StickmenHandler, NamesFollowTheListLengthAndReleasedRunnersPassThroughEachOther)
{
    Crowd crowd;
    Ref<Stickman> first = crowd.Release();
    EXPECT_EQ(first->GetGameObject().GetName(), "Stickman[0]");
    EXPECT_EQ(first->GetTransform().Parent(), &crowd.handler.GetTransform());
    crowd.handler.SetDead(*first);
    Ref<Stickman> again = crowd.Release(3.0f);
    // The number is the list's length when the runner is added, so it can come up again after a
    // death and does not identify a runner for good.
    EXPECT_EQ(again->GetGameObject().GetName(), "Stickman[0]") << "the list was empty again";
    Ref<Stickman> next = crowd.Release(6.0f);
    EXPECT_EQ(next->GetGameObject().GetName(), "Stickman[1]");

    auto capsule = [](Ref<Stickman>& p_runner) -> CapsuleCollider2D&
    { return *p_runner->GetComponent<CapsuleCollider2D>(); };
    EXPECT_TRUE(crowd.world.Physics().IsCollisionIgnored(capsule(again), capsule(next)));
    // The lead is made a child of the crowd and passed to SetLead, not to Add, so released runners
    // still collide with it.
    Stickman& lead = crowd.world.Runner({9.0f, 5.0f}, 10, &crowd.handler.GetTransform());
    crowd.handler.SetLead(&lead);
    Ref<Stickman> lead_ref(lead);
    EXPECT_FALSE(crowd.world.Physics().IsCollisionIgnored(capsule(next), capsule(lead_ref)));
}

TEST(StickmenHandler, TheLeadIsStoppedAndHiddenNeverCountedOrDestroyed)
{
    Crowd crowd;
    Stickman& lead = crowd.world.Runner({0.0f, 0.0f}, 10, &crowd.handler.GetTransform());
    crowd.handler.SetLead(&lead);
    crowd.Release();
    crowd.handler.StartStickmen();
    // StartStickmen sets the counts back to zero, including the one runner released just before.
    crowd.Expect(0, 0, 0, "the run begins with zero counts");
    EXPECT_TRUE(crowd.handler.IsAllDead()) << "no released runner yet, though the lead runs";
    EXPECT_EQ(lead.GetState(), Stickman::State::Idle);

    lead.SetHasReachedGoal(true);
    // For the lead SetDead stops the runner and switches its sprite off, leaving object and goal
    // flag in place. The step that follows would have removed a listed runner.
    crowd.handler.SetDead(lead);
    crowd.Expect(0, 0, 0, "lead death");
    EXPECT_EQ(lead.GetState(), Stickman::State::Stopped);
    EXPECT_FALSE(lead.GetComponent<SpriteRenderer>()->IsEnabled());
    EXPECT_TRUE(lead.HasReachedGoal());
    crowd.world.Step();
    EXPECT_EQ(crowd.handler.Lead(), &lead);
}

TEST(StickmenHandler, PauseReachesTheLeadWithAnEmptyList)
{
    Crowd crowd;
    Stickman& lead = crowd.world.Runner({0.0f, 0.0f}, 10, &crowd.handler.GetTransform());
    crowd.handler.SetLead(&lead);
    // Nothing has been released yet, so an early return on an empty list would miss the lead.
    crowd.handler.Pause(true);
    EXPECT_TRUE(lead.IsPaused());
    Ref<Stickman> released = crowd.Release();
    crowd.handler.Pause(false);
    EXPECT_FALSE(lead.IsPaused());
    EXPECT_FALSE(released->IsPaused());
}

TEST(StickmenHandler, PrepLeadBuildsTheCharactersRunnerUnderTheCrowd)
{
    Crowd crowd;
    RunnerWorld& world = crowd.world;
    // The template holds only a body and a Stickman, enough for PrepLead to build a lead from the
    // name stored in the character info.
    world.engine.GetResources().RegisterTemplate("Runners/Test",
                                                 [&world](GameObject& p_root)
                                                 {
                                                     p_root.AddComponent<Rigidbody2D>();
                                                     p_root.AddComponent<Stickman>();
                                                     (void)world;
                                                 });
    auto& global = world.engine.CreateObject("Global").AddComponent<game::Global>();
    global.SetEnabled(false); // no start-up sequence in this test
    // Global receives the address of this local, so it has to stay in scope while PrepLead runs.
    game::CharacterGameInfo info;
    info.CharacterTemplate = "Runners/Test";
    global.SetCurrentGameInfo(&info);

    crowd.handler.PrepLead({4.0f, 2.0f, 0.0f});
    ASSERT_NE(crowd.handler.Lead(), nullptr);
    EXPECT_EQ(crowd.handler.Lead()->GetTransform().Parent(), &crowd.handler.GetTransform());
    EXPECT_EQ(crowd.handler.Lead()->GetTransform().Position(), Vec3(4.0f, 2.0f, 0.0f));
    EXPECT_EQ(crowd.handler.Lead()->GetState(), Stickman::State::Stopped);
    crowd.Expect(0, 0, 0, "the lead is not counted");
    EXPECT_TRUE(crowd.handler.Stickmen().empty());
}

TEST(StickmenLineup, OnlyRunnersStraddlingTheRearEdgeAreNudged)
{
    // The lineup stands at x 10 and its rear edge is the point (8, 0); one step moves a runner at
    // most 0.1 towards it. From (7.8, 0.3) the distance is about 0.36, so the pivot goes to about
    // (7.856, 0.217). From 7.95 only 0.05 is left, and the runner must stop on the edge, not pass
    // it.
    struct Case
    {
        Vec2 pivot;
        Vec2 after;
    } cases[] = {
        {{7.8f, 0.3f},
         {7.8f + 0.1f * 0.2f / std::hypot(0.2f, 0.3f), 0.3f - 0.1f * 0.3f / std::hypot(0.2f, 0.3f)}},
        {{7.95f, 0.0f}, {8.0f, 0.0f}}, // closer than 0.1: onto it
        {{9.0f, 0.0f}, {9.0f, 0.0f}},  // not behind
        {{5.0f, 0.0f}, {5.0f, 0.0f}},  // outside the circle
    };
    for (const Case& c : cases)
    {
        RunnerWorld world;
        world.Physics().SetGravity({0.0f, 0.0f});
        GameObject& lineup = world.engine.CreateObject("lineup");
        lineup.GetTransform().SetPosition(Vec3{10.0f, 0.0f, 0.0f});
        lineup.AddComponent<game::StickmenLineup>();
        // Runner takes the position of the feet and puts the pivot 0.4 higher, so 0.4 is taken off
        // to get the case's pivot.
        Stickman& runner = world.Runner({c.pivot.x, c.pivot.y - 0.4f});
        world.Step();
        Vec3 at = runner.GetTransform().Position();
        EXPECT_NEAR(at.x, c.after.x, 1e-3f) << c.pivot.x;
        EXPECT_NEAR(at.y, c.after.y, 2e-3f) << c.pivot.x;
    }
}

TEST(StickmenHandler, ARunnerFallingPastTheDeathZoneStillDies)
{
    // No floor and no death zone under this runner: it would fall for ever and keep the run open.
    Crowd crowd;
    Ref<Stickman> lost = crowd.Release(400.0f);
    crowd.Expect(1, 1, 1, "released");
    int steps = crowd.world.StepUntil([&] { return !lost; }, 400);
    // This check proves the removal: a timeout returns -1, which is below 400 as well.
    EXPECT_FALSE(lost) << "removed once it is far below the level";
    EXPECT_LT(steps, 400);
    crowd.Expect(1, 0, 0, "after the fall");
    EXPECT_TRUE(crowd.handler.IsAllDead());
}

// Pods in a running level: touched by a runner, released by the level for the camera's view.
#include "game/run/ActionRig.h"

#include <gtest/gtest.h>

using game::Pod;

namespace
{
// Adds a pod under the running level from the test prefab. The level hands out the run again
// afterwards, because a pod that was not there at the first handing would have none to release its
// runner into.
Pod& AddPod(runtest::ActionRig& p_rig, engine::Vec3 p_position)
{
    engine::GameObject& object =
        p_rig.engine->Instantiate("Test/Pod", &p_rig.manager->GetLevel()->GetTransform(), true);
    object.GetTransform().SetPosition(p_position);
    // A piece added after the build gets the run as the builder's pieces did.
    p_rig.manager->GetLevel()->SetRun(p_rig.manager);
    return *object.GetComponent<Pod>();
}

// A runner-tagged collider standing at p_position, as the pod's trigger would report it.
engine::Collider2D& Toucher(runtest::ActionRig& p_rig, engine::Vec3 p_position, const char* p_tag = "Player")
{
    engine::GameObject& object = p_rig.engine->CreateObject("Toucher");
    object.SetTag(p_tag);
    object.GetTransform().SetPosition(p_position);
    // The collider is passed straight to the pod's trigger method, so no physics step is needed to
    // produce the touch.
    return object.AddComponent<engine::CircleCollider2D>();
}
} // namespace

TEST(Pod, ARunnerFromTheLowerLeftLaunchesTheReleasedRunnerToTheUpperRight)
{
    runtest::ActionRig rig(runtest::LevelXml({}));
    rig.Frames();
    Pod& pod = AddPod(rig, {10.0f, 2.0f, 0.0f});
    // Runners may already be out once the level is running, so the checks below compare against
    // this count and not against zero.
    int released = rig.stickmen->ReleasedStickmenCount();

    pod.OnTriggerEnter2D(Toucher(rig, {10.0f, 2.0f, 0.0f}, "Untagged"));
    EXPECT_TRUE(pod.IsActive()) << "only runners pop a pod";

    // The toucher stands one unit left of and one below the pod. The direction from it to the pod
    // is (1, 1), which normalised gives about 0.707 on each axis.
    pod.OnTriggerEnter2D(Toucher(rig, {9.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(pod.IsActive());
    EXPECT_NEAR(pod.ExitAngle().x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(pod.ExitAngle().y, std::sqrt(0.5f), 1e-5f);
    ASSERT_NE(pod.SpawnedStickman(), nullptr);
    auto* runner = pod.SpawnedStickman()->GetComponent<game::Stickman>();
    EXPECT_GT(runner->m_SpawnForce.x, 0.0f);
    EXPECT_GT(runner->m_SpawnForce.y, 0.0f);
    // The force is the exit direction scaled to a fixed strength, so its length does not depend on
    // how far away the toucher stood.
    EXPECT_NEAR(runner->m_SpawnForce.Length(), game::GameManager::SPAWN_FORCE, 1e-3f);
    // The new runner appears at the pod, not where the toucher stands.
    engine::Vec3 at = runner->GetTransform().Position();
    EXPECT_FLOAT_EQ(at.x, 10.0f);
    EXPECT_FLOAT_EQ(at.y, 2.0f);
    EXPECT_EQ(rig.stickmen->ReleasedStickmenCount(), released + 1);

    // Popped: the runner it released, and any other, is ignored.
    pod.OnTriggerEnter2D(*pod.SpawnedStickman()->GetComponent<engine::Collider2D>());
    pod.OnTriggerEnter2D(Toucher(rig, {11.0f, 3.0f, 0.0f}));
    EXPECT_EQ(rig.stickmen->ReleasedStickmenCount(), released + 1);
}

TEST(Pod, ATouchWhilePausedLeavesThePodReady)
{
    runtest::ActionRig rig(runtest::LevelXml({}));
    rig.Frames();
    Pod& pod = AddPod(rig, {10.0f, 2.0f, 0.0f});
    rig.manager->PauseGame();
    // A touch during a pause is dropped, not remembered: the pod is still ready afterwards and
    // needs a new touch to pop.
    pod.OnTriggerEnter2D(Toucher(rig, {9.0f, 1.0f, 0.0f}));
    EXPECT_TRUE(pod.IsActive());
    rig.manager->UnPauseGame();
    pod.OnTriggerEnter2D(Toucher(rig, {9.0f, 1.0f, 0.0f}));
    EXPECT_FALSE(pod.IsActive());
}

TEST(Pod, OnlyPodsStrictlyInsideTheViewAreReleasedAndOnlyOnce)
{
    runtest::ActionRig rig(runtest::LevelXml({}));
    rig.Frames();
    // Switched off so that the controller cannot move the camera away from the position set next.
    rig.cameraController->SetEnabled(false);
    rig.camera->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    rig.camera->SetAspect(1.0f); // the view is x and y from -10 to 10

    // Pods lying exactly on the border, here x = 10 and below y = -10, stay closed, while 9.9 on
    // both axes is inside.
    Pod& rightEdge = AddPod(rig, {10.0f, 0.0f, 0.0f});
    Pod& bottomEdge = AddPod(rig, {0.0f, -10.0f, 0.0f});
    Pod& inside = AddPod(rig, {9.9f, 9.9f, 0.0f});
    Pod& disabled = AddPod(rig, {1.0f, 1.0f, 0.0f});
    disabled.SetEnabled(false);
    Pod& popped = AddPod(rig, {2.0f, 2.0f, 0.0f});
    // Popped towards the right beforehand, so a second release would show as an exit angle of (0,
    // 1). The count is read after this, which leaves its runner out of the difference.
    popped.Spawn({1.0f, 0.0f});
    int released = rig.stickmen->ReleasedStickmenCount();

    rig.manager->ActivateOnscreenPods();
    EXPECT_TRUE(rightEdge.IsActive());
    EXPECT_TRUE(bottomEdge.IsActive());
    EXPECT_TRUE(disabled.IsActive());
    EXPECT_FALSE(inside.IsActive());
    EXPECT_EQ(inside.ExitAngle(), (engine::Vec2{0.0f, 1.0f})) << "straight up";
    EXPECT_EQ(popped.ExitAngle(), (engine::Vec2{1.0f, 0.0f})) << "a popped pod is skipped";
    // Of the five pods only the one inside releases a runner.
    EXPECT_EQ(rig.stickmen->ReleasedStickmenCount(), released + 1);
}

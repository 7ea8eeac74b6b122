#include "game/scenery/CameraController.h"

#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/context/GameSettings.h"
#include "game/scenery/SmoothDamp.h"

#include <gtest/gtest.h>

using namespace engine;
using game::CameraController;
using game::SmoothDamp;

namespace
{
// One physics step a frame: the follow steps once, from the runner as the step before left it.
constexpr float FRAME = static_cast<float>(engine::Time::FIXED_STEP);

// Stands in for the lead runner: the follow needs only its body and its goal flag.
class TestRunner : public Component
{
  public:
    bool HasReachedGoal() const { return reachedGoal; }
    // Written directly by a test, so the runner can count as arrived while its body stands still.
    bool reachedGoal = false;
};

class CameraFollow : public ::testing::Test
{
  protected:
    CameraFollow()
    {
        game::GameSettings::Instance(engine).m_CamOffset = 6.0f;
        GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>();
        camera = &cameraObject.AddComponent<CameraController>();
        camera->SetGoalX(1000.0f);

        GameObject& runnerObject = engine.CreateObject("Lead");
        runner = &runnerObject.AddComponent<TestRunner>();
        body = &runnerObject.AddComponent<Rigidbody2D>();
        body->SetBodyType(RigidbodyType2D::Kinematic);
    }

    void Place(float p_cameraX, float p_runnerX, float p_speed)
    {
        camera->GetTransform().SetPosition({p_cameraX, 0.0f, 0.0f});
        runner->GetTransform().SetPosition({p_runnerX, 0.0f, 0.0f});
        body->SetVelocity({p_speed, 0.0f});
    }
    void SetSpeed(float p_speed) { body->SetVelocity({p_speed, 0.0f}); }
    Vec3 CameraPosition() const { return camera->FollowPosition(); }
    float RunnerX() const { return runner->GetTransform().Position().x; }
    void Frame() { engine.Tick(FRAME); }

    // The engine owns the objects; the pointers below are borrowed and are of no use once their
    // object is destroyed.
    Engine engine;
    CameraController* camera = nullptr;
    TestRunner* runner = nullptr;
    Rigidbody2D* body = nullptr;
};
} // namespace

TEST_F(CameraFollow, LeadsFurtherTheFasterTheRunnerGoesAndEasesTowardsYAndZZero)
{
    camera->GetTransform().SetPosition({0.0f, 1.5f, -10.0f});
    runner->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
    SetSpeed(10.0f);
    camera->SetTarget(runner);
    EXPECT_FLOAT_EQ(camera->PrevTargetX(), 6.0f)
        << "a new target starts the previous desired x one lead ahead";

    Vec3 start = camera->GetTransform().Position();
    Vec3 velocity;
    float runnerX = RunnerX();
    Frame();
    // 10 units per second with a lead of 6: 6 * (1 + 10 * 0.065) = 9.9 ahead.
    float desired = runnerX + 9.9f;
    EXPECT_NEAR(camera->PrevTargetX(), desired, 1e-4f);
    Vec3 expected = SmoothDamp(start, {desired, 0, 0}, velocity, 0.33f, game::SMOOTH_DAMP_NO_LIMIT, FRAME);
    EXPECT_NEAR(CameraPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(CameraPosition().y, expected.y, 1e-4f);
    EXPECT_NEAR(CameraPosition().z, expected.z, 1e-4f);
    EXPECT_LT(CameraPosition().y, 1.5f);
    EXPECT_GT(CameraPosition().z, -10.0f);
    EXPECT_FLOAT_EQ(camera->Speed(), camera->CurrentVelocity().x) << "the speed is recorded while following";
    EXPECT_GT(camera->Speed(), 0.0f);

    // Standing still the lead is the plain offset.
    SetSpeed(0.0f);
    camera->GetTransform().SetPosition({RunnerX(), 0.0f, 0.0f});
    Frame();
    EXPECT_NEAR(camera->PrevTargetX(), RunnerX() + 6.0f, 1e-4f);
}

TEST_F(CameraFollow, ADesiredPointBehindTheCameraKeepsThreeQuartersOfThePreviousOne)
{
    Place(0.0f, 0.0f, 10.0f);
    camera->SetTarget(runner);
    for (int i = 0; i < 30; ++i)
        Frame();
    float speed = camera->Speed();

    // The runner is thrown back and stops: its desired point is far behind the camera.
    runner->GetTransform().SetPosition({RunnerX() - 15.0f, 0.0f, 0.0f});
    SetSpeed(0.0f);
    Vec3 cam = CameraPosition();
    float previous = camera->PrevTargetX();
    // These two conditions set the case up: the new desired point is behind the camera while the
    // previous one is still ahead of it. Without both, the frame below would exercise another
    // rule.
    ASSERT_LT(RunnerX() + 6.0f, cam.x);
    ASSERT_GT(previous, cam.x);
    Vec3 velocity = camera->CurrentVelocity();
    Frame();

    // The gap between camera and previous point shrinks by a quarter. With the camera at 4 and the
    // previous point at 12, the new point is 4 + 8 * 0.75 = 10, so it stays ahead of the camera.
    float desired = cam.x + (previous - cam.x) * 0.75f;
    EXPECT_NEAR(camera->PrevTargetX(), desired, 1e-4f);
    Vec3 expected = SmoothDamp(cam, {desired, 0, 0}, velocity, 0.33f, game::SMOOTH_DAMP_NO_LIMIT, FRAME);
    EXPECT_NEAR(CameraPosition().x, expected.x, 1e-4f);
    EXPECT_GE(CameraPosition().x, cam.x) << "no jump back";
    EXPECT_FLOAT_EQ(camera->Speed(), speed) << "a stalled runner leaves the recorded speed alone";

    // Over the following frames the camera settles instead of running away.
    for (int i = 0; i < 300; ++i)
        Frame();
    // Each shortened gap puts the desired point closer to the camera, so the camera cannot get
    // past the point it was heading for before the throw.
    EXPECT_LT(CameraPosition().x, previous + 1e-3f);
}

TEST_F(CameraFollow, FinalApproachUsesTheRecordedSpeedUnlessTheRunnerIsStalled)
{
    camera->SetGoalX(20.0f); // the approach zone starts at 20 - 0.5 * 6 = 17
    // The camera starts at 0, outside the zone, because the approach needs a speed recorded by an
    // ordinary follow frame.
    Place(0.0f, 0.0f, 8.0f);
    camera->SetTarget(runner);
    Frame();
    float speed = camera->Speed();
    ASSERT_GT(speed, 0.0f);

    // Stalled inside the zone: still following, speed untouched.
    Place(18.0f, 15.0f, 0.0f);
    Frame();
    // The runner's 15 plus the resting lead of 6 gives 21, ahead of the camera at 18, so the point
    // is used as it is.
    EXPECT_NEAR(camera->PrevTargetX(), 21.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->Speed(), speed);

    // Moving again: one approach step towards the goal, limited by the recorded speed, and the
    // follow state stays as it was.
    SetSpeed(5.0f);
    Vec3 cam = CameraPosition();
    Vec3 velocity = camera->CurrentVelocity();
    Frame();
    // The approach aims at the goal itself, with a smooth time of 1 instead of 0.33 and the
    // recorded speed as its limit.
    Vec3 expected = SmoothDamp(cam, {20, 0, 0}, velocity, 1.0f, speed, FRAME);
    EXPECT_NEAR(CameraPosition().x, expected.x, 1e-4f);
    EXPECT_NEAR(camera->PrevTargetX(), 21.0f, 1e-4f);
    EXPECT_FLOAT_EQ(camera->Speed(), speed);

    // Standing still but counted at the goal is not stalled: the approach goes on.
    SetSpeed(0.0f);
    runner->reachedGoal = true;
    float before = CameraPosition().x;
    Frame();
    // A follow frame would have written a new desired x, so the unchanged 21 shows that the
    // approach branch ran.
    EXPECT_NEAR(camera->PrevTargetX(), 21.0f, 1e-4f);
    EXPECT_NE(CameraPosition().x, before);
}

TEST_F(CameraFollow, TheApproachZoneIsJudgedOnTheCameraAndTheGoalEndsAllMovement)
{
    camera->SetGoalX(20.0f);
    Place(0.0f, 30.0f, 4.0f); // the runner is past the goal, the camera far from it
    camera->SetTarget(runner);
    Frame();
    EXPECT_NEAR(camera->PrevTargetX(), 30.0f + 6.0f * (1.0f + 4.0f * 0.065f), 1e-4f) << "still following";

    camera->GetTransform().SetPosition({20.0f, 0.5f, 0.0f});
    Frame();
    EXPECT_EQ(CameraPosition(), Vec3(20.0f, 0.5f, 0.0f));
}

TEST_F(CameraFollow, PausingEnablingAndDisabling)
{
    // As the action screen holds it: switched off until the run controller enables it.
    GameObject& built = engine.Build("Second Camera",
                                     [](GameObject& p_root)
                                     {
                                         p_root.AddComponent<Camera>();
                                         p_root.AddComponent<CameraController>().SetEnabled(false);
                                     });
    auto& dormant = *built.GetComponent<CameraController>();
    EXPECT_TRUE(dormant.IsPaused());
    dormant.SetEnabled(true);
    EXPECT_FALSE(dormant.IsPaused());
    engine.Destroy(built);

    Place(0.0f, 0.0f, 10.0f);
    camera->SetTarget(runner);
    Frame();
    ASSERT_GT(camera->Speed(), 0.0f);

    camera->Pause(true);
    Vec3 held = CameraPosition();
    Vec3 velocity = camera->CurrentVelocity();
    Frame();
    EXPECT_EQ(CameraPosition(), held);
    EXPECT_EQ(camera->CurrentVelocity(), velocity) << "the easing state survives a pause";
    camera->Pause(false);
    Frame();
    EXPECT_GT(CameraPosition().x, held.x);

    camera->SetEnabled(false);
    EXPECT_TRUE(camera->IsPaused());
    EXPECT_EQ(camera->Speed(), 0.0f);
    held = CameraPosition();
    Frame();
    EXPECT_EQ(CameraPosition(), held);

    camera->SetEnabled(true);
    EXPECT_FALSE(camera->IsPaused());
    EXPECT_EQ(camera->Speed(), 0.0f);
}

TEST_F(CameraFollow, ADestroyedTargetIsNoTarget)
{
    Place(0.0f, 0.0f, 10.0f);
    camera->SetTarget(runner);
    Frame();
    // From here on the test leaves the runner and body pointers alone.
    engine.Destroy(runner->GetGameObject());
    Frame();
    // The controller must notice the loss by itself, since nobody called SetTarget.
    EXPECT_EQ(camera->Target(), nullptr);
    Vec3 held = CameraPosition();
    Frame();
    EXPECT_EQ(CameraPosition(), held);

    camera->SetTarget(nullptr, {});
    Frame();
    EXPECT_EQ(CameraPosition(), held);
}

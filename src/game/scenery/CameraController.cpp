/*
 * Eases the camera each frame towards an x derived from the runner, then towards the goal once the
 * camera is close to it. Both phases go through Step and share m_currentVelocity, so the easing
 * carries over from one to the other. The speed recorded while following becomes the limit of the
 * approach.
 */
#include "game/scenery/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/run/GameSettings.h"
#include "game/scenery/SmoothDamp.h"

namespace game
{

void CameraController::SetTarget(engine::Component* p_runner, std::function<bool()> p_hasReachedGoal)
{
    m_target = p_runner;
    m_hasReachedGoal = std::move(p_hasReachedGoal);
    if (p_runner == nullptr)
    {
        m_targetRb = nullptr;
        return;
    }
    m_targetRb = p_runner->GetComponent<engine::Rigidbody2D>();
    // Gives the blend in LateUpdate a starting value before any frame has been followed.
    m_prevTargetX = p_runner->GetTransform().Position().x + GameSettings::m_CamOffset;
}

void CameraController::OnEnable()
{
    m_speed = 0.0f;
    m_isPaused = false;
}

void CameraController::OnDisable()
{
    m_speed = 0.0f;
    m_isPaused = true;
}

void CameraController::LateUpdate()
{
    engine::Component* target = m_target.Get();
    if (m_isPaused || target == nullptr)
        return;

    engine::Vec3 cam = GetTransform().Position();
    if (cam.x >= m_goalX)
        return;

    engine::Rigidbody2D* body = m_targetRb.Get();
    engine::Vec2 velocity = body != nullptr ? body->Velocity() : engine::Vec2{};
    bool reachedGoal = m_hasReachedGoal && m_hasReachedGoal();
    // A runner standing at the goal does not count as stalled, so the camera can still finish its
    // approach.
    bool stalled = velocity.x <= STALL_SPEED && !reachedGoal;
    float offset = GameSettings::m_CamOffset;

    // The approach zone is judged on the camera, so a runner far ahead cannot cut it short.
    if (!stalled && cam.x >= m_goalX - 0.5f * offset)
    {
        Step(cam, {m_goalX, 0.0f, 0.0f}, APPROACH_SMOOTH_TIME, m_speed);
        return;
    }

    // With an offset of 3.33 and a speed of 10 the lead is 3.33 * 1.65, about 5.49.
    float desired = target->GetTransform().Position().x + offset * (1.0f + velocity.x * m_lookAheadFactor);
    // Camera at 10, previous 12, new 9: desired becomes 11.5. That is stored as the next previous
    // value, so the remaining lead fades out over the frames.
    if (desired < cam.x)
        desired = cam.x + (m_prevTargetX - cam.x) * BEHIND_BLEND;

    Step(cam, {desired, 0.0f, 0.0f}, FOLLOW_SMOOTH_TIME, SMOOTH_DAMP_NO_LIMIT);
    // Skipped during a stall, so that a stop does not shrink the approach's speed limit.
    if (!stalled)
        m_speed = m_currentVelocity.x;
    m_prevTargetX = desired;
}

void CameraController::Step(engine::Vec3 p_from, engine::Vec3 p_to, float p_smoothTime, float p_maxSpeed)
{
    float deltaTime = GetTime().DeltaTime();
    GetTransform().SetPosition(SmoothDamp(p_from, p_to, m_currentVelocity, p_smoothTime, p_maxSpeed, deltaTime));
}

} // namespace game

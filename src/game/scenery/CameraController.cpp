#include "game/scenery/CameraController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/context/GameSettings.h"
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
    m_follow.prevTargetX =
        p_runner->GetTransform().Position().x + GameSettings::Instance(GetEngine()).m_CamOffset;
}

void CameraController::OnEnable()
{
    m_follow.speed = 0.0f;
    m_isPaused = false;
}

void CameraController::OnDisable()
{
    m_follow.speed = 0.0f;
    m_isPaused = true;
}

void CameraController::AdoptMovedTransform()
{
    engine::Vec3 at = GetTransform().Position();
    if (m_placed && at == m_shown)
        return;
    m_follow.position = at;
    m_shown = at;
    m_placed = true;
}

void CameraController::FixedUpdate()
{
    AdoptMovedTransform();
    if (m_isPaused || m_target.Get() == nullptr)
        return;
    // Inside a fixed step the runner's transform holds its simulated pose (or where code put it).
    Follow(m_follow, m_target->GetTransform().Position().x);
}

void CameraController::LateUpdate()
{
    if (m_isPaused)
        return;
    AdoptMovedTransform();
    // The step the next physics step will take, from the same runner: shown that far along.
    FollowState next = m_follow;
    if (engine::Component* target = m_target.Get())
    {
        // Between frames the transform holds the drawn pose; the body, the simulated one.
        engine::Rigidbody2D* body = m_targetRb.Get();
        Follow(next, body != nullptr ? body->Position().x : target->GetTransform().Position().x);
    }
    float alpha = GetTime().FixedStepAlpha();
    m_shown = m_follow.position + (next.position - m_follow.position) * alpha;
    GetTransform().SetPosition(m_shown);
}

void CameraController::Follow(FollowState& p_state, float p_targetX) const
{
    engine::Vec3 cam = p_state.position;
    if (cam.x >= m_goalX)
        return;

    engine::Rigidbody2D* body = m_targetRb.Get();
    engine::Vec2 velocity = body != nullptr ? body->Velocity() : engine::Vec2{};
    bool reachedGoal = m_hasReachedGoal && m_hasReachedGoal();
    bool stalled = velocity.x <= STALL_SPEED && !reachedGoal;
    float offset = GameSettings::Instance(GetEngine()).m_CamOffset;
    float step = GetTime().FixedDeltaTime();

    // The approach zone is judged on the camera, so a runner far ahead cannot cut it short.
    if (!stalled && cam.x >= m_goalX - 0.5f * offset)
    {
        p_state.position = SmoothDamp(cam, {m_goalX, 0.0f, 0.0f}, p_state.velocity, APPROACH_SMOOTH_TIME,
                                      p_state.speed, step);
        return;
    }

    float desired = p_targetX + offset * (1.0f + velocity.x * m_lookAheadFactor);
    if (desired < cam.x)
        desired = cam.x + (p_state.prevTargetX - cam.x) * BEHIND_BLEND;

    p_state.position = SmoothDamp(cam, {desired, 0.0f, 0.0f}, p_state.velocity, FOLLOW_SMOOTH_TIME,
                                  SMOOTH_DAMP_NO_LIMIT, step);
    if (!stalled)
        p_state.speed = p_state.velocity.x;
    p_state.prevTargetX = desired;
}

} // namespace game

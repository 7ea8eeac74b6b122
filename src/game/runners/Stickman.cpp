#include "game/runners/Stickman.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/context/GameSettings.h"
#include "game/runners/LevelFloor.h"
#include "game/runners/StickmenHandler.h"

#include <algorithm>
#include <cmath>

namespace game
{

using engine::Vec2;

namespace
{
constexpr float DEGREES_PER_RADIAN = 57.29578f;
constexpr float RADIANS_PER_DEGREE = 0.017453292f;
} // namespace

void Stickman::Awake()
{
    m_settings = &GameSettings::Instance(GetEngine());
    FetchBody();
    m_Animator = GetComponentInChildren<engine::Animator>(true);
    if (m_Animator)
        m_spriteRenderer = m_Animator->GetComponent<engine::SpriteRenderer>();
    else
        m_spriteRenderer = GetComponentInChildren<engine::SpriteRenderer>(true);
    m_isFloored = false;
    m_IsGrounded = false;
}

void Stickman::FetchBody()
{
    if (!m_Rigidbody)
        m_Rigidbody = GetComponent<engine::Rigidbody2D>();
}

void Stickman::Start()
{
    if (m_SpawnForce.SqrLength() > 0.0f)
        m_State = State::Spawned;
    m_HasReachedGoal = false;
}

bool Stickman::IsHidden() const
{
    engine::SpriteRenderer* renderer = m_spriteRenderer.Get();
    return renderer != nullptr && !renderer->IsEnabled();
}

void Stickman::FixedUpdate()
{
    // The step's pushes and looks ahead follow the figure's tilt: set here from the motion the
    // last step left, the same as a frame between the steps would have set it, so that the
    // steps alone decide it whatever the frame rate.
    Tilt();
    PhysicsStep();
}

void Stickman::PhysicsStep()
{
    if (IsHidden() || m_isPaused || !m_Rigidbody)
        return;
    if (GetTransform().Position().y < KILL_HEIGHT)
    {
        DieInCrowd();
        return;
    }

    GroundCheck();
    if (m_immunityTimer > 0.0f)
        m_immunityTimer -= GetTime().FixedDeltaTime();
    StepState(*m_Rigidbody);

    if (m_Animator)
        m_Animator->SetBool("IsGrounded", m_IsGrounded);
}

void Stickman::StepState(engine::Rigidbody2D& p_body)
{
    switch (m_State)
    {
    case State::Stopped:
        break;
    case State::Idle:
        if (m_IsGrounded)
            m_State = State::RunningForward;
        else if (p_body.Velocity().y < 0.0f)
            m_State = State::Freefall;
        else if (p_body.Velocity().y == 0.0f)
            m_IsGrounded = true; // resting on something the query missed: run from the next step
        break;
    case State::Spawned:
        p_body.AddForce(m_SpawnForce, engine::ForceMode2D::Force);
        m_State = State::Freefall;
        break;
    case State::Freefall:
        if (m_IsGrounded)
            m_State = State::Landing;
        else if (p_body.Velocity().y == 0.0f)
            // At rest without the flag: a contact that ended (a line fading, a second surface let
            // go) cleared it, and a runner at rest skips the ground query, so nothing would ever
            // set it again. As in Idle: count it as standing and land from the next step.
            m_IsGrounded = true;
        break;
    case State::RunningForward:
        RunForward(p_body);
        break;
    case State::Bumping:
        m_State = State::Idle;
        break;
    case State::Landing:
        m_State = p_body.Velocity().x > LANDING_RUN_SPEED && CheckGroundAhead() ? State::RunningForward
                                                                                : State::Idle;
        break;
    case State::Ramping:
        if (p_body.Velocity().y <= 0.0f)
            m_State = State::Freefall;
        break;
    case State::Distracted:
        m_distractionTimer -= GetTime().FixedDeltaTime();
        if (m_distractionTimer <= 0.0f)
            EndDistraction();
        break;
    }
}

// Runs on while grounded, held to the speed cap of the surface underfoot.
void Stickman::RunForward(engine::Rigidbody2D& p_body)
{
    if (!m_IsGrounded)
    {
        m_State = State::Idle;
        return;
    }
    Accelerate();
    float cap = m_isFloored ? m_settings->m_MaxVelocityOnFloor : m_settings->m_MaxVelociy;
    Vec2 velocity = p_body.Velocity();
    if (velocity.SqrLength() > cap * cap)
        p_body.SetVelocity(velocity.Normalized() * cap);
}

void Stickman::EndDistraction()
{
    m_State = State::Idle;
    m_immunityTimer = IMMUNITY_TIME;
    if (m_Animator)
        m_Animator->SetBool("Distracted", false);
    // A runner counted at the goal stays counted: one that forgot would be counted again
    // (or, the lead, hold the run short of its results for ever).
    bool reachedGoal = m_HasReachedGoal;
    StartMoving();
    m_HasReachedGoal = reachedGoal;
}

void Stickman::GroundCheck()
{
    engine::Rigidbody2D& body = *m_Rigidbody;
    if (body.Velocity().y == 0.0f)
        return;
    m_isFloored = false;
    m_IsGrounded = false;
    if (!m_Bottom)
        return;

    const engine::Layers& layers = GetEngine().GetLayers();
    float radius = GROUND_CHECK_MARGIN;
    if (auto* foot = m_Bottom->GetComponent<engine::CircleCollider2D>())
        radius += foot->Radius() * GetTransform().LossyScale().y;
    std::vector<engine::Collider2D*> found = GetEngine().GetSubsystem<engine::Physics2D>().OverlapCircleAll(
        m_Bottom->Position().XY(), radius, layers.GetMask({"Line", "Floor"}));

    if (GetGameObject().GetLayer() == layers.NameToLayer("PlayerCharacter"))
        for (engine::Collider2D* collider : found)
            if (collider->GetGameObject().CompareTag("Floor"))
            {
                m_isFloored = true;
                m_IsGrounded = true;
                return;
            }
    for (engine::Collider2D* collider : found)
        if (collider->GetGameObject().CompareTag("Line"))
            m_IsGrounded = true;
}

bool Stickman::CheckGroundAhead()
{
    // The look ahead belongs to the figure: from just ahead of its front, at its feet, down and
    // forward, in the runner's own frame. So a figure drawn above the body's pivot looks from
    // its feet rather than from below them, and one tilted up a slope looks along the slope
    // (an upright look from a tilted figure's box starts under rising ground and misses it).
    // It looks for ground only: runners pass through each other, and the triggers of pods and
    // the goal hold no one up, so neither may hide the ground behind them.
    // A runner come to rest on level ground sees none ahead: it goes Idle for that one step,
    // keeps its speed, and runs on from the next, since Idle runs whenever grounded.
    if (m_Rigidbody->Velocity().y == 0.0f)
        return false;
    engine::Transform& self = GetTransform();
    engine::Bounds figure{};
    if (auto* renderer = GetComponentInChildren<engine::SpriteRenderer>(true))
        figure = renderer->BoundsIn(&self);
    engine::Vec3 feetAhead{figure.center.x + figure.extents.x + GROUND_AHEAD_GAP,
                           figure.center.y - figure.extents.y + GROUND_AHEAD_LIFT, 0.0f};
    Vec2 origin = self.TransformPoint(feetAhead).XY();
    Vec2 direction = self.Right() * GROUND_AHEAD_RAY.x + self.Up() * GROUND_AHEAD_RAY.y;
    engine::RaycastHit2D hit = GetEngine().GetSubsystem<engine::Physics2D>().Raycast(
        origin, direction, GROUND_AHEAD_LENGTH, GetEngine().GetLayers().GetMask({"Line", "Floor"}));
    if (!hit)
        return false;
    const engine::GameObject& other = hit.collider->GetGameObject();
    return other.CompareTag("Line") || other.CompareTag("Floor");
}

void Stickman::Accelerate()
{
    Vec2 facing = GetTransform().Right();
    float angle = 0.0f;
    float root = std::sqrt(m_PrevDirection.SqrLength() * facing.SqrLength());
    if (root >= 1e-15f)
        angle = std::acos(std::clamp(Vec2::Dot(m_PrevDirection, facing) / root, -1.0f, 1.0f)) *
                DEGREES_PER_RADIAN;
    // A small turn is followed one push late; a sharp one at once.
    Vec2 direction = angle < TURN_FOLLOW_ANGLE ? m_PrevDirection : facing;
    m_Rigidbody->AddForce(direction * m_settings->m_Acceleration, engine::ForceMode2D::Impulse);
    m_PrevDirection = facing;
}

void Stickman::LateUpdate()
{
    Tilt();
}

void Stickman::Tilt()
{
    if (m_State == State::Freefall || !m_Rigidbody)
    {
        GetTransform().SetRotation(0.0f);
        return;
    }
    Vec2 velocity = m_Rigidbody->Velocity().Normalized();
    // atan, not atan2: the figure never turns past upright, so pushes always point rightward.
    float tilt = velocity.x == 0.0f ? 0.0f : std::atan(velocity.y / velocity.x) * DEGREES_PER_RADIAN;
    GetTransform().SetRotation(tilt);
}

void Stickman::SpawnAnim()
{
    if (m_Animator)
        m_Animator->SetTrigger("Spawned");
}

void Stickman::StartAnim()
{
    if (m_Animator)
        m_Animator->SetTrigger("Start");
}

void Stickman::StartMoving()
{
    StartAnim();
    FetchBody();
    engine::Rigidbody2D& body = *m_Rigidbody;
    body.SetGravityScale(m_settings->m_GravityRate);
    body.WakeUp();
    body.SetVelocity({0.0f, 0.0f});
    body.SetAngularVelocity(0.0f);
    m_HasReachedGoal = false;
    m_State = State::Idle;
}

void Stickman::StopMoving()
{
    FetchBody();
    m_State = State::Stopped;
    engine::Rigidbody2D& body = *m_Rigidbody;
    body.Sleep();
    body.SetVelocity({0.0f, 0.0f});
    body.SetAngularVelocity(0.0f);
}

void Stickman::Hide()
{
    if (auto* renderer = GetComponentInChildren<engine::SpriteRenderer>(true))
        renderer->SetEnabled(false);
}

void Stickman::Pause(bool p_value)
{
    FetchBody();
    engine::Rigidbody2D& body = *m_Rigidbody;
    if (p_value)
    {
        m_PausedVel = body.Velocity();
        m_PausedAVel = body.AngularVelocity();
        body.SetVelocity({0.0f, 0.0f});
        body.SetAngularVelocity(0.0f);
        body.SetIsKinematic(true);
        if (m_Animator)
            m_Animator->SetSpeed(0.0f);
    }
    else
    {
        body.SetIsKinematic(false);
        body.SetVelocity(m_PausedVel);
        body.SetAngularVelocity(m_PausedAVel);
        if (m_Animator)
            m_Animator->SetSpeed(1.0f);
    }
    m_isPaused = p_value;
}

void Stickman::Boost(float p_angle, float p_force)
{
    float radians = p_angle * RADIANS_PER_DEGREE;
    m_Rigidbody->AddForce({std::cos(radians) * p_force, std::sin(radians) * p_force},
                          engine::ForceMode2D::Impulse);
    m_State = State::Ramping;
}

void Stickman::Distract(float p_time)
{
    if (m_immunityTimer > 0.0f)
        return;
    m_distractionTimer = p_time;
    m_State = State::Distracted;
    if (m_Animator)
        m_Animator->SetBool("Distracted", true);
    engine::Rigidbody2D& body = *m_Rigidbody;
    body.SetVelocity({0.0f, 0.0f});
    body.SetGravityScale(0.0f);
    body.Sleep();
}

void Stickman::OnCollisionEnter2D(engine::Collision2D& p_collision)
{
    engine::GameObject& other = p_collision.GetCollider().GetGameObject();
    if (other.CompareTag("Line"))
        m_IsGrounded = true;
    else if (other.CompareTag("Floor"))
    {
        m_isFloored = true;
        m_IsGrounded = true;
    }
    else if (other.CompareTag("Collider"))
        m_State = State::Bumping;
    else if (other.CompareTag("Start") && other.GetComponent<LevelFloor>() == nullptr)
        DieInCrowd();
}

void Stickman::DieInCrowd()
{
    engine::Transform* parent = GetTransform().Parent();
    StickmenHandler* crowd =
        parent != nullptr ? parent->GetGameObject().GetComponent<StickmenHandler>() : nullptr;
    if (crowd != nullptr)
        crowd->SetDead(*this);
    else
        engine::Log::Warning("runner '" + GetGameObject().GetName() + "' died outside a crowd");
}

void Stickman::OnCollisionExit2D(engine::Collision2D& p_collision)
{
    engine::GameObject& other = p_collision.GetCollider().GetGameObject();
    if (other.CompareTag("Line"))
        m_IsGrounded = false;
    else if (other.CompareTag("Floor"))
    {
        m_isFloored = false;
        m_IsGrounded = false;
    }
}

} // namespace game

/*
 * Gives game code a rigid body whose settings outlive the Box2D body behind it. OnEnable registers
 * with the physics subsystem and OnDisable withdraws. While a body exists, calls act on it
 * directly; otherwise velocities wait in pending fields, and gravity scale, drag and mass stay in
 * members. Angles are degrees here and radians in Box2D, so they are converted at each crossing.
 */
#include "engine/physics/Rigidbody2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternals.h"

#include <cmath>

namespace engine
{

Rigidbody2D::Rigidbody2D() : m_state(std::make_unique<RigidbodyState>()) {}

Rigidbody2D::~Rigidbody2D()
{
    if (m_physics != nullptr)
        m_physics->RemoveBody(*this, false);
}

void Rigidbody2D::OnEnable()
{
    m_physics = &GetEngine().GetSubsystem<Physics2D>();
    m_physics->AddBody(*this);
}

void Rigidbody2D::OnDisable()
{
    if (m_physics != nullptr)
        m_physics->RemoveBody(*this, true);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D p_type)
{
    if (m_bodyType == p_type)
        return;
    m_bodyType = p_type;
    if (m_physics != nullptr)
        m_physics->ChangeBodyType(*this);
}

Vec2 Rigidbody2D::Velocity() const
{
    if (b2Body* body = m_state->body)
        return {body->GetLinearVelocity().x, body->GetLinearVelocity().y};
    return m_pendingVelocity;
}

void Rigidbody2D::SetVelocity(Vec2 p_velocity)
{
    // Checked before choosing between body and pending value, so a bad number cannot wait in the
    // pending field either.
    if (!std::isfinite(p_velocity.x) || !std::isfinite(p_velocity.y))
        return; // would poison the simulation
    if (b2Body* body = m_state->body)
        body->SetLinearVelocity({p_velocity.x, p_velocity.y});
    else
        m_pendingVelocity = p_velocity;
}

float Rigidbody2D::AngularVelocity() const
{
    if (b2Body* body = m_state->body)
        return body->GetAngularVelocity() * RAD2DEG;
    return m_pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float p_degreesPerSecond)
{
    if (!std::isfinite(p_degreesPerSecond))
        return;
    // 180 degrees per second reaches the body as about 3.14159 radians per second.
    if (b2Body* body = m_state->body)
        body->SetAngularVelocity(p_degreesPerSecond * DEG2RAD);
    else
        m_pendingAngularVelocity = p_degreesPerSecond;
}

void Rigidbody2D::SetGravityScale(float p_scale)
{
    if (!std::isfinite(p_scale))
        return;
    m_gravityScale = p_scale;
    if (b2Body* body = m_state->body)
        body->SetGravityScale(p_scale);
}

void Rigidbody2D::SetDrag(float p_drag)
{
    if (!std::isfinite(p_drag))
        return;
    m_drag = p_drag;
    if (b2Body* body = m_state->body)
        body->SetLinearDamping(p_drag);
}

void Rigidbody2D::SetAngularDrag(float p_drag)
{
    if (!std::isfinite(p_drag))
        return;
    m_angularDrag = p_drag;
    if (b2Body* body = m_state->body)
        body->SetAngularDamping(p_drag);
}

void Rigidbody2D::SetFreezeRotation(bool p_freeze)
{
    m_freezeRotation = p_freeze;
    if (b2Body* body = m_state->body)
    {
        body->SetFixedRotation(p_freeze);
        // SetFixedRotation makes Box2D recompute the mass from the fixtures, which would lose a
        // mass fixed by SetMass.
        m_physics->ApplyMass(*this);
    }
}

float Rigidbody2D::Mass() const
{
    if (b2Body* body = m_state->body)
        return body->GetMass();
    // Without a body there are no fixtures to weigh, so only a fixed mass can be reported, and 0
    // means none is set.
    return m_massOverride > 0.0f ? m_massOverride : 0.0f;
}

void Rigidbody2D::SetMass(float p_mass)
{
    m_massOverride = std::isfinite(p_mass) && p_mass > 0.0f ? p_mass : 0.0f;
    if (b2Body* body = m_state->body)
    {
        body->ResetMassData(); // start from the colliders' own distribution, not the old mass
        m_physics->ApplyMass(*this);
    }
}

void Rigidbody2D::AddForce(Vec2 p_force, ForceMode2D p_mode)
{
    b2Body* body = m_state->body;
    // A force is not kept for later: without a body it is dropped.
    if (body == nullptr || !std::isfinite(p_force.x) || !std::isfinite(p_force.y))
        return;
    // On a mass of 2, an impulse of 10 adds 5 units per second at once, while a force of 10 over a
    // 0.02 second step adds 0.1. Passing true wakes a sleeping body, which would otherwise ignore
    // the push.
    if (p_mode == ForceMode2D::Impulse)
        body->ApplyLinearImpulseToCenter({p_force.x, p_force.y}, true);
    else
        body->ApplyForceToCenter({p_force.x, p_force.y}, true);
}

void Rigidbody2D::Sleep()
{
    if (b2Body* body = m_state->body)
        body->SetAwake(false);
}

void Rigidbody2D::WakeUp()
{
    if (b2Body* body = m_state->body)
        body->SetAwake(true);
}

bool Rigidbody2D::IsAwake() const
{
    return m_state->body != nullptr && m_state->body->IsAwake();
}

Vec2 Rigidbody2D::Position() const
{
    // Can differ from the transform, which may hold an interpolated pose between steps.
    if (b2Body* body = m_state->body)
        return {body->GetPosition().x, body->GetPosition().y};
    return GetTransform().Position().XY();
}

float Rigidbody2D::Rotation() const
{
    if (b2Body* body = m_state->body)
        return body->GetAngle() * RAD2DEG;
    return GetTransform().Rotation();
}

} // namespace engine

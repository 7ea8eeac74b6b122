#pragma once
// A 2D rigid body. Colliders on its object and below it (unless a nearer body claims them) move
// with it. Moving or rotating its transform from code teleports the body before the next step;
// after each step the body writes its pose back to the transform. An interpolating body's
// transform holds, from the end of a frame's steps until its next step, the pose between its
// last two steps that matches the frame's time; fixed steps and physics callbacks always see
// the simulated pose.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

#include <memory>

namespace engine
{

class Physics2D;
struct RigidbodyState;

enum class RigidbodyType2D
{
    Dynamic,  // moved by gravity, forces and contacts
    Kinematic // moved only by its velocity; pushes dynamic bodies, is never pushed
};

enum class RigidbodyInterpolation2D
{
    None,       // the transform shows the pose of the last step
    Interpolate // the transform shows the pose between the last two steps at the frame's time
};

enum class ForceMode2D
{
    Force,  // acts over the next step: velocity change F / m * step
    Impulse // instant: velocity change J / m
};

class Rigidbody2D final : public Component
{
  public:
    Rigidbody2D();
    ~Rigidbody2D() override;

    RigidbodyType2D BodyType() const { return m_bodyType; }
    /// Switches type keeping the body, its colliders and their ongoing contacts.
    void SetBodyType(RigidbodyType2D p_type);
    bool IsKinematic() const { return m_bodyType == RigidbodyType2D::Kinematic; }
    void SetIsKinematic(bool p_kinematic)
    {
        SetBodyType(p_kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
    }

    /// Linear velocity, world units per second.
    Vec2 Velocity() const;
    /// A non-zero velocity wakes the body. Non-finite values (here and in every setter below)
    /// are ignored: they would spread through the whole simulation.
    void SetVelocity(Vec2 p_velocity);
    /// Degrees per second, counter-clockwise.
    float AngularVelocity() const;
    void SetAngularVelocity(float p_degreesPerSecond);
    float GravityScale() const { return m_gravityScale; }
    void SetGravityScale(float p_scale);
    float Drag() const { return m_drag; }
    void SetDrag(float p_drag);
    float AngularDrag() const { return m_angularDrag; }
    void SetAngularDrag(float p_drag);
    bool FreezeRotation() const { return m_freezeRotation; }
    void SetFreezeRotation(bool p_freeze);

    /// Mass from the colliders' densities and areas (1 when they give none), unless SetMass fixed it.
    float Mass() const;
    RigidbodyInterpolation2D Interpolation() const { return m_interpolation; }
    void SetInterpolation(RigidbodyInterpolation2D p_mode) { m_interpolation = p_mode; }
    /// Fixes the mass (the distribution of the colliders is kept); 0 or less returns to the
    /// mass computed from the colliders.
    void SetMass(float p_mass);

    /// Dynamic bodies only; wakes the body.
    void AddForce(Vec2 p_force, ForceMode2D p_mode = ForceMode2D::Force);
    /// Puts the body to sleep (its velocities become zero) until something wakes it.
    void Sleep();
    void WakeUp();
    bool IsAwake() const;

    /// The body's pose as the simulation has it (the transform gets it after each step).
    Vec2 Position() const;
    float Rotation() const;

    // Registration with the physics world; do not override.
    void OnEnable() override;
    void OnDisable() override;

  private:
    friend class Physics2D;

    std::unique_ptr<RigidbodyState> m_state;
    Physics2D* m_physics = nullptr;
    RigidbodyType2D m_bodyType = RigidbodyType2D::Dynamic;
    float m_gravityScale = 1.0f;
    float m_drag = 0.0f;
    float m_angularDrag = 0.05f;
    bool m_freezeRotation = false;
    float m_massOverride = 0.0f;
    RigidbodyInterpolation2D m_interpolation = RigidbodyInterpolation2D::None;
    Vec2 m_pendingVelocity;
    float m_pendingAngularVelocity = 0.0f;
};

} // namespace engine

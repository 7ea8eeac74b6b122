#pragma once
// The 2D physics world of an engine: one simulation with gravity (0, -9.81), stepped by the
// frame loop every fixed step. Owns every physics body; components only hold settings.
//
// Order in a fixed step: transforms moved by code teleport their bodies; the world steps;
// bodies write their pose back; then the trigger and contact events recorded during the step
// are delivered (enter/exit, once per pair of colliders). Inside an event callback anything may
// be changed (destroy, create, move, switch body type, enable or disable colliders): the world
// is never locked while game code runs.
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Subsystem.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

namespace engine
{

class Collider2D;
class Rigidbody2D;
struct ColliderShape;
struct ColliderState;
struct RigidbodyState;

class Physics2D final : public Subsystem
{
  public:
    static constexpr std::uint32_t ALL_LAYERS = 0xFFFFFFFFu;
    /// Every layer but "Ignore Raycast".
    static constexpr std::uint32_t DEFAULT_RAYCAST_LAYERS = ~(1u << Layers::IGNORE_RAYCAST);
    static constexpr int VELOCITY_ITERATIONS = 8;
    static constexpr int POSITION_ITERATIONS = 3;

    explicit Physics2D(Engine& p_engine);
    ~Physics2D() override;

    Vec2 Gravity() const;
    void SetGravity(Vec2 p_gravity);

    // --- Which colliders touch
    /// Collision matrix, symmetric; every pair of layers collides until content says otherwise.
    void SetLayerCollision(int p_layerA, int p_layerB, bool p_collide);
    /// The Box2D world behind this (a b2World; see WorldOf in PhysicsInternals.h), for
    /// benchmarks that rebuild its bodies in a bare world of their own. Read, never change it.
    void* NativeWorld() const;
    bool GetLayerCollision(int p_layerA, int p_layerB) const;
    /// Switches contacts between two given colliders off (or on again). Kept until either
    /// collider is destroyed; ending an ongoing contact sends its exit after the next step.
    void IgnoreCollision(Collider2D& p_a, Collider2D& p_b, bool p_ignore = true);
    bool IsCollisionIgnored(const Collider2D& p_a, const Collider2D& p_b) const;

    // --- Queries (against the world as of the last step or teleport). Returned pointers are
    // valid until the next deferred destroy.
    /// Every collider (triggers included unless switched off) overlapping the circle, in a
    /// stable order.
    std::vector<Collider2D*> OverlapCircleAll(Vec2 p_point, float p_radius,
                                              std::uint32_t p_layerMask = DEFAULT_RAYCAST_LAYERS) const;
    /// First collider along the ray; a ray that starts inside a collider hits it at distance 0.
    RaycastHit2D Raycast(Vec2 p_origin, Vec2 p_direction,
                         float p_distance = std::numeric_limits<float>::infinity(),
                         std::uint32_t p_layerMask = DEFAULT_RAYCAST_LAYERS) const;
    bool QueriesHitTriggers() const { return m_queriesHitTriggers; }
    void SetQueriesHitTriggers(bool p_hit) { m_queriesHitTriggers = p_hit; }

    /// Moves bodies to transforms changed by code now instead of before the next step.
    void SyncTransforms();

    /// Frame loop hooks. BeginFixedStep hands interpolating bodies' transforms their simulated
    /// pose back (unless code moved them meanwhile); EndFixedSteps writes their drawn pose.
    void BeginFixedStep() override;
    void FixedStep(double p_step) override;
    void EndFixedSteps(double p_alpha) override;
    void DeliverFixedStepEvents() override;

    /// Colliders and bodies currently in the world (diagnostics and tests).
    size_t ColliderCount() const;
    size_t BodyCount() const;

  private:
    friend class Collider2D;
    friend class Rigidbody2D;
    // The parts of the world, each in files of its own (private headers beside this one).
    struct Impl;             // the Box2D world and the parts below
    struct ColliderRegistry; // colliders and bodies by id
    struct ContactManager;   // records Box2D's contacts during the step, delivers them after
    struct FixtureBuilder;   // collider shapes to Box2D fixtures
    struct PoseSync;         // transforms to bodies and back, and interpolation

    // Called by the components.
    void AddCollider(Collider2D& p_collider);
    void RemoveCollider(Collider2D& p_collider, bool p_sendExits);
    void RebuildCollider(Collider2D& p_collider);
    void RemoveShapes(Collider2D& p_collider, size_t p_front, size_t p_back);
    void AppendShapes(Collider2D& p_collider, const std::vector<ColliderShape>& p_shapes);
    void ReplaceShapes(Collider2D& p_collider, size_t p_first, const std::vector<ColliderShape>& p_shapes);
    void UpdateMaterial(Collider2D& p_collider);
    void EnsureBody(Rigidbody2D& p_body);
    void AddBody(Rigidbody2D& p_body);
    void RemoveBody(Rigidbody2D& p_body, bool p_sendExits);
    void ChangeBodyType(Rigidbody2D& p_body);
    void ApplyMass(Rigidbody2D& p_body);
    void ForgetCollider(Collider2D& p_collider);
    void AssignId(Collider2D& p_collider);

    static ColliderState& StateOf(const Collider2D& p_collider);
    static RigidbodyState& StateOf(const Rigidbody2D& p_body);
    static void BuildShapesOf(const Collider2D& p_collider, std::vector<ColliderShape>& p_out);

    std::unique_ptr<Impl> m_impl;
    bool m_queriesHitTriggers = true;
};

} // namespace engine

#pragma once
// Base of the 2D colliders. A collider belongs to the nearest enabled Rigidbody2D on its own
// object or above it (its shape keeps its place relative to that body); without one it gets a
// static body of its own that follows its transform. Sizes, offset, trigger flag and enabled
// flag can change at any time outside the physics step (every callback runs outside it).
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsMaterial2D.h"

#include <memory>
#include <vector>

namespace engine
{

class Physics2D;
class Rigidbody2D;
struct ColliderState;

class Collider2D : public Component
{
  public:
    Collider2D();
    ~Collider2D() override;

    /// A trigger reports enter/exit but does not push anything.
    bool IsTrigger() const { return m_isTrigger; }
    void SetIsTrigger(bool p_isTrigger);
    /// Shift of the shape in the collider's local space.
    Vec2 Offset() const { return m_offset; }
    void SetOffset(Vec2 p_offset);
    /// Mass per unit area; the attached body's mass is the sum over its colliders.
    float Density() const { return m_density; }
    void SetDensity(float p_density);
    const PhysicsMaterial2D& SharedMaterial() const { return m_material; }
    void SetSharedMaterial(const PhysicsMaterial2D& p_material);
    float Friction() const { return m_material.friction; }
    float Bounciness() const { return m_material.bounciness; }

    /// The body this collider moves with, or nullptr when it is static (or disabled).
    Rigidbody2D* AttachedRigidbody() const;
    /// World-space axis-aligned box around the shape, from the current transform.
    engine::Bounds GetBounds() const;
    /// Whether the world point lies inside the shape (edges have no inside).
    bool OverlapPoint(Vec2 p_point) const;

    // Registration with the physics world; subclasses must not override these.
    void OnEnable() final;
    void OnDisable() final;

  protected:
    /// Appends the primitives of the shape, in local space without the offset.
    virtual void BuildShapes(std::vector<ColliderShape>& p_out) const = 0;
    /// Subclasses call this after a change of their geometry: the fixtures are rebuilt.
    void GeometryChanged();
    /// True while the collider has fixtures in the world.
    bool InWorld() const;
    /// Incremental edits for long shapes: drop slots at either end, or append new ones.
    void RemoveShapes(size_t p_front, size_t p_back);
    void AppendShapes(const std::vector<ColliderShape>& p_shapes);
    /// Gives the slots from p_first on new shapes; a smooth segment that only changes its
    /// neighbouring points is updated in place, so bodies touching it keep their contact.
    void ReplaceShapes(size_t p_first, const std::vector<ColliderShape>& p_shapes);
    /// Number of primitives that exist in the world (skipped degenerate ones are not counted).
    size_t ShapeCount() const;

  private:
    friend class Physics2D;

    std::unique_ptr<ColliderState> m_state;
    Physics2D* m_physics = nullptr;
    bool m_isTrigger = false;
    Vec2 m_offset;
    float m_density = 1.0f;
    PhysicsMaterial2D m_material;
};

} // namespace engine

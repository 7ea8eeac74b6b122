/*
 * Keeps a collider's settings and passes each change on to the physics world, which owns the
 * fixtures. The world is looked up in OnEnable; until then the setters only store their values.
 * Trigger, offset and geometry changes rebuild the fixtures through GeometryChanged, while density
 * and material take the lighter UpdateMaterial path. GetBounds works from freshly built shapes,
 * whereas OverlapPoint and ShapeCount read the fixtures held in the shared ColliderState.
 */
#include "engine/physics/Collider2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternals.h"

#include <cmath>

namespace engine
{

Collider2D::Collider2D() : m_state(std::make_unique<ColliderState>()) {}

Collider2D::~Collider2D()
{
    // A collider that was never enabled has no world to leave.
    if (m_physics != nullptr)
    {
        m_physics->RemoveCollider(*this, false);
        m_physics->ForgetCollider(*this);
    }
}

void Collider2D::OnEnable()
{
    // OnDisable keeps this pointer, so setters called on a disabled collider still reach the
    // physics world.
    m_physics = &GetEngine().GetSubsystem<Physics2D>();
    m_physics->AddCollider(*this);
}

void Collider2D::OnDisable()
{
    if (m_physics != nullptr)
        m_physics->RemoveCollider(*this, true);
}

void Collider2D::SetIsTrigger(bool p_isTrigger)
{
    if (m_isTrigger == p_isTrigger)
        return;
    m_isTrigger = p_isTrigger;
    GeometryChanged();
}

void Collider2D::SetOffset(Vec2 p_offset)
{
    if (m_offset == p_offset)
        return;
    m_offset = p_offset;
    GeometryChanged();
}

void Collider2D::SetDensity(float p_density)
{
    if (m_density == p_density)
        return;
    m_density = p_density;
    if (m_physics != nullptr)
        m_physics->UpdateMaterial(*this);
}

void Collider2D::SetSharedMaterial(const PhysicsMaterial2D& p_material)
{
    m_material = p_material;
    if (m_physics != nullptr)
        m_physics->UpdateMaterial(*this);
}

Rigidbody2D* Collider2D::AttachedRigidbody() const
{
    // The stored body counts only while the collider is registered; a disabled collider reports
    // none.
    return m_state->registered ? m_state->rigidbody : nullptr;
}

void Collider2D::GeometryChanged()
{
    if (m_physics != nullptr)
        m_physics->RebuildCollider(*this);
}

bool Collider2D::InWorld() const
{
    return m_state->registered;
}

void Collider2D::RemoveShapes(size_t p_front, size_t p_back)
{
    if (m_physics != nullptr)
        m_physics->RemoveShapes(*this, p_front, p_back);
}

void Collider2D::AppendShapes(const std::vector<ColliderShape>& p_shapes)
{
    if (m_physics != nullptr)
        m_physics->AppendShapes(*this, p_shapes);
}

void Collider2D::ReplaceShapes(size_t p_first, const std::vector<ColliderShape>& p_shapes)
{
    if (m_physics != nullptr)
        m_physics->ReplaceShapes(*this, p_first, p_shapes);
}

size_t Collider2D::ShapeCount() const
{
    size_t count = 0;
    // Slots without a fixture are null, so the size of the list can exceed the count returned.
    for (const b2Fixture* fixture : m_state->fixtures)
        count += fixture != nullptr ? 1 : 0;
    return count;
}

// Rebuilds the shapes and places them with the current transform, so it also works while the
// collider is disabled. Without any shape the result is an empty box at the transform's position.
engine::Bounds Collider2D::GetBounds() const
{
    std::vector<ColliderShape> shapes;
    BuildShapes(shapes);
    const Transform& transform = GetTransform();
    Vec3 origin = transform.Position();
    Vec3 scale = transform.LossyScale();
    // A circle stays a circle under uneven scale: with scale (2, -3) a radius of 0.5 becomes 1.5.
    // The absolute values keep the radius positive when the object is mirrored.
    float radiusScale = std::max(std::fabs(scale.x), std::fabs(scale.y));
    bool any = false;
    engine::Bounds bounds{origin, {}};
    auto add = [&](Vec2 p_world)
    {
        Vec3 point(p_world.x, p_world.y, origin.z);
        // The first point replaces the starting box; encapsulating it instead would always pull
        // the transform's position into the bounds.
        if (!any)
            bounds = {point, {}};
        else
            bounds.Encapsulate(point);
        any = true;
    };
    // The offset is added before the transform, so it is scaled and rotated along with the shape.
    auto world = [&](Vec2 p_local) { return transform.TransformPoint(Vec3(p_local + m_offset)).XY(); };
    for (const ColliderShape& shape : shapes)
    {
        switch (shape.kind)
        {
        case ColliderShape::Kind::None:
            break;
        case ColliderShape::Kind::Circle:
        {
            Vec2 centre = world(shape.a);
            float radius = shape.radius * radiusScale;
            add(centre - Vec2(radius, radius));
            add(centre + Vec2(radius, radius));
            break;
        }
        case ColliderShape::Kind::Box:
        {
            // Half extents turned by the shape's own angle: (1, 0.5) at 90 degrees gives a box 1
            // wide and 2 high in local space.
            Vec2 axisX = Vec2(shape.b.x, 0.0f).Rotated(shape.angle);
            Vec2 axisY = Vec2(0.0f, shape.b.y).Rotated(shape.angle);
            add(world(shape.a - axisX - axisY));
            add(world(shape.a + axisX - axisY));
            add(world(shape.a + axisX + axisY));
            add(world(shape.a - axisX + axisY));
            break;
        }
        case ColliderShape::Kind::Segment:
        case ColliderShape::Kind::SmoothSegment:
            add(world(shape.a));
            add(world(shape.b));
            break;
        }
    }
    return bounds;
}

// Tests the fixtures as the physics world last placed them, so a transform change not yet passed
// to the body is not seen here.
bool Collider2D::OverlapPoint(Vec2 p_point) const
{
    if (!m_state->registered)
        return false;
    for (b2Fixture* fixture : m_state->fixtures)
        if (fixture != nullptr && fixture->TestPoint(b2Vec2(p_point.x, p_point.y)))
            return true;
    return false;
}

} // namespace engine

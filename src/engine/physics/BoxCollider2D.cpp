/*
 * Supplies a box collider's geometry: a changed size triggers GeometryChanged, and BuildShapes
 * appends exactly one shape, left at its default kind when the size is unusable.
 */
#include "engine/physics/BoxCollider2D.h"

#include <cmath>

namespace engine
{

void BoxCollider2D::SetSize(Vec2 p_size)
{
    if (m_size == p_size)
        return;
    m_size = p_size;
    GeometryChanged();
}

void BoxCollider2D::BuildShapes(std::vector<ColliderShape>& p_out) const
{
    ColliderShape shape;
    if (std::isfinite(m_size.x) && std::isfinite(m_size.y) && m_size.x > 0.0f && m_size.y > 0.0f)
    {
        shape.kind = ColliderShape::Kind::Box;
        // Half extents: a size of 2 by 1 gives (1, 0.5).
        shape.b = m_size * 0.5f;
    }
    p_out.push_back(shape);
}

} // namespace engine

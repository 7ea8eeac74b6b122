/*
 * Describes the collider as one circle primitive, or as an empty slot when the radius is negative
 * or not finite, and rebuilds it when the radius changes.
 */
#include "engine/physics/CircleCollider2D.h"

#include <cmath>

namespace engine
{

void CircleCollider2D::SetRadius(float p_radius)
{
    if (m_radius == p_radius)
        return;
    m_radius = p_radius;
    GeometryChanged();
}

void CircleCollider2D::BuildShapes(std::vector<ColliderShape>& p_out) const
{
    ColliderShape shape;
    if (std::isfinite(m_radius) && m_radius >= 0.0f)
    {
        shape.kind = ColliderShape::Kind::Circle;
        shape.radius = m_radius;
    }
    p_out.push_back(shape);
}

} // namespace engine

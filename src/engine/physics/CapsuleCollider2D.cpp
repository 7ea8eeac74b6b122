#include "engine/physics/CapsuleCollider2D.h"

#include <box2d/b2_common.h>
#include <cmath>

namespace engine
{

namespace
{
// Shorter straight parts are dropped: the capsule is then just a circle.
constexpr float MIN_STRAIGHT = 0.01f;
// How far the middle's sides (skin included) stay inside the round ends.
constexpr float MIDDLE_INSET = 0.02f;
} // namespace

void CapsuleCollider2D::SetSize(Vec2 p_size)
{
    if (m_size == p_size)
        return;
    m_size = p_size;
    GeometryChanged();
}

void CapsuleCollider2D::SetDirection(CapsuleDirection2D p_direction)
{
    if (m_direction == p_direction)
        return;
    m_direction = p_direction;
    GeometryChanged();
}

void CapsuleCollider2D::BuildShapes(std::vector<ColliderShape>& p_out) const
{
    // Always three slots (end, end, middle) so a size change never shifts the pieces around.
    ColliderShape first, second, middle;
    if (std::isfinite(m_size.x) && std::isfinite(m_size.y) && m_size.x > 0.0f && m_size.y > 0.0f)
    {
        bool vertical = m_direction == CapsuleDirection2D::Vertical;
        float radius = (vertical ? m_size.x : m_size.y) * 0.5f;
        float half = std::max(0.0f, (vertical ? m_size.y : m_size.x) * 0.5f - radius);
        Vec2 axis = vertical ? Vec2(0.0f, half) : Vec2(half, 0.0f);
        first.kind = ColliderShape::Kind::Circle;
        first.radius = radius;
        if (half * 2.0f < MIN_STRAIGHT)
            first.a = {};
        else
        {
            // The ends overlap the middle by half a disc each: they carry half the density.
            first.a = -axis;
            first.densityScale = 0.5f;
            second = first;
            second.a = axis;
            middle.kind = ColliderShape::Kind::Box;
            // Polygons carry a skin, and square corners: a middle as wide as the ends would reach
            // the outline where an end meets it, and a box corner touching there could hold the
            // capsule up on the middle's flat end. Kept just inside, only the round ends touch
            // corners; it carries the mass of the full width.
            float across = std::max(radius - MIDDLE_INSET - b2_polygonRadius, radius * 0.5f);
            middle.b = vertical ? Vec2(across, half) : Vec2(half, across);
            middle.densityScale = radius / across;
        }
    }
    p_out.push_back(first);
    p_out.push_back(second);
    p_out.push_back(middle);
}

} // namespace engine

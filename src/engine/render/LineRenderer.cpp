/*
 * Turns a list of points into a coloured strip of triangles in target pixels. Building the
 * geometry converts the points, measures the length along the line, and places two vertices at
 * each kept point, half a width to either side. Width, colour and the texture's u coordinate all
 * follow the same fraction of that length. Drawing rebuilds the strip on each call, so changes to
 * points, width or transform need no notification.
 */
#include "engine/render/LineRenderer.h"

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"

#include <cmath>

namespace engine
{

namespace
{
// A join sharper than this is bevelled by capping the mitre, so a hairpin stroke does not
// throw a spike across the screen.
constexpr float MITER_LIMIT = 2.0f;
} // namespace

void LineRenderer::SetPositionCount(int p_count)
{
    m_positions.resize(static_cast<size_t>(std::max(p_count, 0)));
}

void LineRenderer::SetWidth(float p_start, float p_end)
{
    m_startWidth = std::max(p_start, 0.0f);
    m_endWidth = std::max(p_end, 0.0f);
}

Vec3 LineRenderer::WorldPoint(size_t p_index) const
{
    return m_useWorldSpace ? m_positions[p_index] : GetTransform().TransformPoint(m_positions[p_index]);
}

Bounds LineRenderer::GetBounds() const
{
    if (m_positions.empty())
        return {GetTransform().Position(), {}};
    Vec3 first = WorldPoint(0);
    Bounds bounds{first, {}};
    for (size_t i = 1; i < m_positions.size(); ++i)
        bounds.Encapsulate(WorldPoint(i));
    // Widths of a local line scale with the object, so the larger of its x and y scales is used
    // for the margin.
    float half = std::max(m_startWidth, m_endWidth) * 0.5f;
    if (!m_useWorldSpace)
        half *= std::max(std::fabs(GetTransform().LossyScale().x), std::fabs(GetTransform().LossyScale().y));
    bounds.extents += Vec3{half, half, 0.0f};
    return bounds;
}

void LineRenderer::BuildGeometry(const RenderContext& p_context, std::vector<Vertex>& p_vertices,
                                 std::vector<int>& p_indices) const
{
    p_vertices.clear();
    p_indices.clear();
    // Points in target pixels, repeated points dropped: they have no direction.
    std::vector<Vec2> points;
    // Runs parallel to points: the length in pixels from the first kept point to each one.
    std::vector<float> distance;
    points.reserve(m_positions.size());
    for (size_t i = 0; i < m_positions.size(); ++i)
    {
        Vec2 p = p_context.WorldToTarget(WorldPoint(i).XY());
        // The limit is a squared length, so points closer than 0.001 pixel are dropped. The
        // comparison is with the last kept point, so many tiny steps still add up to a new point.
        if (!points.empty() && (p - points.back()).SqrLength() < 1e-6f)
            continue;
        distance.push_back(points.empty() ? 0.0f : distance.back() + Vec2::Distance(p, points.back()));
        points.push_back(p);
    }
    // One distinct point gives no direction to widen along; both outputs stay empty.
    if (points.size() < 2)
        return;
    float total = distance.back();
    float widthScale = p_context.pixelsPerUnit;
    if (!m_useWorldSpace)
        widthScale *= std::fabs(GetTransform().LossyScale().y);
    // The direction from a to b turned by a quarter: (1, 0) gives (0, 1).
    auto normalOf = [&](size_t a, size_t b)
    {
        Vec2 d = (points[b] - points[a]).Normalized();
        return Vec2{-d.y, d.x};
    };
    for (size_t i = 0; i < points.size(); ++i)
    {
        // With distances 0, 30 and 40 the fractions are 0, 0.75 and 1.
        float t = total > 0.0f ? distance[i] / total : 0.0f;
        float halfWidth = math::LerpUnclamped(m_startWidth, m_endWidth, t) * 0.5f * widthScale;
        Vec2 normal;
        float length = halfWidth;
        if (i == 0)
            normal = normalOf(0, 1);
        else if (i + 1 == points.size())
            normal = normalOf(i - 1, i);
        else
        {
            Vec2 before = normalOf(i - 1, i), after = normalOf(i, i + 1);
            Vec2 sum = before + after;
            if (sum.SqrLength() < 1e-6f)
                normal = before; // the line doubles back on itself
            else
            {
                normal = sum.Normalized();
                float cosine = Vec2::Dot(normal, before);
                // Lengthens the offset so that the edges on both sides of the join keep their
                // width. A right-angle turn has cosine 0.707 and gives 1.41 half widths; sharper
                // turns stop at 2, where the cosine is held at 0.5.
                length = halfWidth / std::max(cosine, 1.0f / MITER_LIMIT);
            }
        }
        Color color = m_gradient.Evaluate(t);
        p_vertices.push_back({points[i] + normal * length, color, {t, 1.0f}});
        p_vertices.push_back({points[i] - normal * length, color, {t, 0.0f}});
        if (i > 0)
        {
            // Each point adds two vertices, so segment i starts at vertex 2 * (i - 1). The first
            // segment gives triangles 0, 1, 2 and 1, 3, 2.
            int base = static_cast<int>(2 * (i - 1));
            p_indices.insert(p_indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
        }
    }
}

void LineRenderer::Draw(const RenderContext& p_context)
{
    BuildGeometry(p_context, m_vertices, m_indices);
    p_context.graphics.DrawFlatGeometry(m_vertices, m_indices);
}

} // namespace engine

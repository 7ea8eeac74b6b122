#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>

namespace engine
{

namespace
{
// How many places where the new first point occurs in the old list are tried before giving up
// and rebuilding (only lists full of repeated points get that far).
constexpr int MAX_ALIGNMENT_TRIES = 8;
} // namespace

ColliderShape EdgeCollider2D::SegmentShape(size_t p_index) const
{
    ColliderShape shape;
    shape.kind = ColliderShape::Kind::Segment;
    shape.a = m_points[p_index];
    shape.b = m_points[p_index + 1];
    return shape;
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& p_out) const
{
    for (size_t i = 0; i + 1 < m_points.size(); ++i)
        p_out.push_back(SegmentShape(i));
}

size_t EdgeCollider2D::SegmentCount() const { return ShapeCount(); }

void EdgeCollider2D::SetPoints(const std::vector<Vec2>& p_points)
{
    if (!InWorld())
    {
        m_points = p_points;
        return;
    }
    // Find where the new list lines up with the old one: lines lose points at the front and
    // gain them at the back, so usually a long run in the middle stays as it is.
    size_t oldCount = m_points.size();
    size_t bestStart = 0;
    size_t bestLength = 0;
    int tries = 0;
    if (!p_points.empty())
    {
        for (size_t start = 0; start < oldCount && tries < MAX_ALIGNMENT_TRIES; ++start)
        {
            if (!(m_points[start] == p_points[0]))
                continue;
            ++tries;
            size_t length = 0;
            while (start + length < oldCount && length < p_points.size() && m_points[start + length] == p_points[length])
                ++length;
            if (length > bestLength)
            {
                bestLength = length;
                bestStart = start;
            }
            if (start + length == oldCount)
                break;
        }
    }
    if (bestLength < 2)
    {
        m_points = p_points;
        GeometryChanged();
        return;
    }
    ReplaceRange(bestStart, bestLength, p_points, bestLength);
}

void EdgeCollider2D::ReplaceRange(size_t p_keepFrom, size_t p_keepCount, const std::vector<Vec2>& p_points,
                                  size_t p_newFrom)
{
    // Segments p_keepFrom .. p_keepFrom + p_keepCount - 2 stay; the others around them go.
    size_t oldSegments = m_points.size() - 1;
    size_t back = oldSegments - (p_keepFrom + p_keepCount - 1);
    RemoveShapes(p_keepFrom, back);
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(p_keepFrom + p_keepCount), m_points.end());
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(p_keepFrom));
    if (p_newFrom >= p_points.size())
        return;
    std::vector<ColliderShape> added;
    for (size_t i = p_newFrom; i < p_points.size(); ++i)
    {
        m_points.push_back(p_points[i]);
        added.push_back(SegmentShape(m_points.size() - 2));
    }
    AppendShapes(added);
}

void EdgeCollider2D::RemoveFirstPoints(size_t p_count)
{
    p_count = std::min(p_count, m_points.size());
    if (p_count == 0)
        return;
    size_t segments = m_points.size() > 1 ? m_points.size() - 1 : 0;
    size_t remaining = m_points.size() - p_count;
    size_t remainingSegments = remaining > 1 ? remaining - 1 : 0;
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(p_count));
    if (InWorld())
        RemoveShapes(segments - remainingSegments, 0);
}

void EdgeCollider2D::AddPoint(Vec2 p_point)
{
    m_points.push_back(p_point);
    if (InWorld() && m_points.size() >= 2)
        AppendShapes({SegmentShape(m_points.size() - 2)});
}

} // namespace engine

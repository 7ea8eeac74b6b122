#include "engine/physics/EdgeCollider2D.h"

#include <algorithm>
#include <box2d/b2_common.h>
#include <cmath>

namespace engine
{

namespace
{
// How many places where the new first point occurs in the old list are tried before giving up
// and rebuilding (only lists full of repeated points get that far).
constexpr int MAX_ALIGNMENT_TRIES = 8;
// How many skipped short segments a segment looks across for its neighbour; past that the line
// counts as ending there (keeps edits cheap on lists full of repeated points).
constexpr size_t MAX_NEIGHBOUR_SEARCH = 8;
// Box2D cannot take segments this short.
constexpr float MIN_LENGTH = b2_linearSlop;
// Each segment owns two slots: the edge facing right of its direction, then the one facing left.
constexpr size_t SLOTS_PER_SEGMENT = 2;
constexpr size_t NONE = SIZE_MAX;

bool Finite(Vec2 p_v)
{
    return std::isfinite(p_v.x) && std::isfinite(p_v.y);
}
} // namespace

EdgeCollider2D::SegmentState EdgeCollider2D::StateOf(size_t p_segment) const
{
    Vec2 a = m_points[p_segment];
    Vec2 b = m_points[p_segment + 1];
    if (!Finite(a) || !Finite(b))
        return SegmentState::Invalid;
    float length = (b - a).Length();
    if (!std::isfinite(length))
        return SegmentState::Invalid;
    return length > MIN_LENGTH ? SegmentState::Kept : SegmentState::Short;
}

size_t EdgeCollider2D::NearestKept(size_t p_segment, int p_step) const
{
    size_t segments = PointSegments();
    size_t index = p_segment;
    for (size_t tried = 0; tried <= MAX_NEIGHBOUR_SEARCH && index < segments; ++tried)
    {
        SegmentState state = StateOf(index);
        if (state == SegmentState::Kept)
            return index;
        if (state == SegmentState::Invalid || (p_step < 0 && index == 0))
            return NONE;
        index = p_step < 0 ? index - 1 : index + 1;
    }
    return NONE;
}

void EdgeCollider2D::AppendSegmentShapes(size_t p_segment, std::vector<ColliderShape>& p_out) const
{
    if (StateOf(p_segment) != SegmentState::Kept)
    {
        p_out.resize(p_out.size() + SLOTS_PER_SEGMENT);
        return;
    }
    ColliderShape forward;
    forward.kind = ColliderShape::Kind::SmoothSegment;
    forward.a = m_points[p_segment];
    forward.b = m_points[p_segment + 1];
    size_t previous = p_segment > 0 ? NearestKept(p_segment - 1, -1) : NONE;
    size_t next = NearestKept(p_segment + 1, 1);
    if (previous != NONE)
    {
        forward.hasBefore = true;
        forward.before = m_points[previous];
    }
    if (next != NONE)
    {
        forward.hasAfter = true;
        forward.after = m_points[next + 1];
    }
    // A one-sided line's ends run straight on: a body coming from its open side slips past an
    // end instead of catching on a round cap there.
    if (m_oneSided && !forward.hasBefore)
    {
        forward.hasBefore = true;
        forward.before = forward.a - (forward.b - forward.a);
    }
    if (m_oneSided && !forward.hasAfter)
    {
        forward.hasAfter = true;
        forward.after = forward.b + (forward.b - forward.a);
    }
    ColliderShape backward = forward;
    std::swap(backward.a, backward.b);
    std::swap(backward.before, backward.after);
    std::swap(backward.hasBefore, backward.hasAfter);
    // Each one-sided edge is solid on its right, looking from its first point to its second.
    p_out.push_back(m_oneSided ? ColliderShape{} : forward);
    p_out.push_back(backward);
}

void EdgeCollider2D::SetOneSided(bool p_oneSided)
{
    if (m_oneSided == p_oneSided)
        return;
    m_oneSided = p_oneSided;
    if (InWorld())
        GeometryChanged();
}

void EdgeCollider2D::RefreshNear(size_t p_segment, int p_step)
{
    if (p_segment >= PointSegments())
        return;
    size_t segment = NearestKept(p_segment, p_step);
    if (segment == NONE)
        return;
    std::vector<ColliderShape> shapes;
    AppendSegmentShapes(segment, shapes);
    ReplaceShapes(segment * SLOTS_PER_SEGMENT, shapes);
}

void EdgeCollider2D::BuildShapes(std::vector<ColliderShape>& p_out) const
{
    for (size_t i = 0; i < PointSegments(); ++i)
        AppendSegmentShapes(i, p_out);
}

size_t EdgeCollider2D::SegmentCount() const
{
    return ShapeCount() / SLOTS_PER_SEGMENT;
}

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
            while (start + length < oldCount && length < p_points.size() &&
                   m_points[start + length] == p_points[length])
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
    RemoveShapes(p_keepFrom * SLOTS_PER_SEGMENT, back * SLOTS_PER_SEGMENT);
    m_points.erase(m_points.begin() + static_cast<std::ptrdiff_t>(p_keepFrom + p_keepCount), m_points.end());
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(p_keepFrom));
    size_t keptSegments = PointSegments();
    if (p_newFrom < p_points.size())
    {
        m_points.insert(m_points.end(), p_points.begin() + static_cast<std::ptrdiff_t>(p_newFrom),
                        p_points.end());
        std::vector<ColliderShape> added;
        for (size_t i = keptSegments; i < PointSegments(); ++i)
            AppendSegmentShapes(i, added);
        AppendShapes(added);
    }
    // The kept segments at either end got new neighbours (or lost them).
    if (p_keepFrom > 0)
        RefreshNear(0, 1);
    if (back > 0 || p_newFrom < p_points.size())
        RefreshNear(keptSegments - 1, -1);
}

void EdgeCollider2D::RemoveFirstPoints(size_t p_count)
{
    p_count = std::min(p_count, m_points.size());
    if (p_count == 0)
        return;
    size_t segments = PointSegments();
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(p_count));
    if (!InWorld())
        return;
    RemoveShapes((segments - PointSegments()) * SLOTS_PER_SEGMENT, 0);
    // The new first segment has no neighbour before it any more.
    RefreshNear(0, 1);
}

void EdgeCollider2D::TrimFront(size_t p_count, Vec2 p_first)
{
    RemoveFirstPoints(p_count);
    if (m_points.empty() || m_points[0] == p_first)
        return;
    m_points[0] = p_first;
    if (!InWorld() || PointSegments() == 0)
        return;
    // The first segment itself changed (it may also have become too short to keep or long
    // enough again), then whatever kept segment follows it sees a new neighbour.
    std::vector<ColliderShape> shapes;
    AppendSegmentShapes(0, shapes);
    ReplaceShapes(0, shapes);
    RefreshNear(1, 1);
}

void EdgeCollider2D::AddPoint(Vec2 p_point)
{
    m_points.push_back(p_point);
    if (!InWorld() || m_points.size() < 2)
        return;
    std::vector<ColliderShape> added;
    size_t segment = PointSegments() - 1;
    AppendSegmentShapes(segment, added);
    AppendShapes(added);
    if (segment > 0)
        RefreshNear(segment - 1, -1);
}

} // namespace engine

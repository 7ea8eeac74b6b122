#pragma once
// A polyline that can be hit from both sides (a drawn line carries runners from above and
// stops them from below). Segments shorter than the simulation's tolerance, or with invalid
// points, are skipped. Changing the points costs what changed: dropping old points at the
// front and adding new ones at the back touch only those segments.
#include "engine/physics/Collider2D.h"

#include <vector>

namespace engine
{

class EdgeCollider2D final : public Collider2D
{
public:
    const std::vector<Vec2>& Points() const { return m_points; }
    /// Replaces the points; the part that overlaps the current points is kept as it is.
    void SetPoints(const std::vector<Vec2>& p_points);
    /// Drops the p_count oldest points.
    void RemoveFirstPoints(size_t p_count);
    void AddPoint(Vec2 p_point);
    /// Segments that exist in the world (degenerate ones are not counted).
    size_t SegmentCount() const;

protected:
    void BuildShapes(std::vector<ColliderShape>& p_out) const override;

private:
    ColliderShape SegmentShape(size_t p_index) const;
    void ReplaceRange(size_t p_keepFrom, size_t p_keepCount, const std::vector<Vec2>& p_points, size_t p_newFrom);

    std::vector<Vec2> m_points;
};

} // namespace engine

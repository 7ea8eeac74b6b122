#pragma once
// A polyline that can be hit from both sides (a drawn line carries runners from above and
// stops them from below). Each segment is a pair of one-sided edges facing opposite ways, each
// knowing its neighbouring points, so bodies slide over the joints from either side instead of
// catching on them. Segments shorter than the simulation's tolerance, or with invalid points,
// are skipped (their neighbours then join the next kept segments). Changing the points costs
// what changed: dropping old points at the front and adding new ones at the back touch only
// those segments and the one next to them.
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
    /// Drops the p_count oldest points and moves the new first point to p_first (a line that
    /// shortens from its start part-way along a segment): only the first segments change.
    void TrimFront(size_t p_count, Vec2 p_first);
    void AddPoint(Vec2 p_point);
    /// Segments that exist in the world (degenerate ones are not counted).
    size_t SegmentCount() const;
    /// One-sided: only the side to the left of the way from point to point is solid (above,
    /// for points running left to right); a body on the other side passes through.
    void SetOneSided(bool p_oneSided);
    bool OneSided() const { return m_oneSided; }

  protected:
    void BuildShapes(std::vector<ColliderShape>& p_out) const override;

  private:
    enum class SegmentState
    {
        Kept,
        Short,  // shorter than the tolerance: the line runs on across it
        Invalid // a point is not finite: the line is broken there
    };
    SegmentState StateOf(size_t p_segment) const;
    /// The two shapes of segment p_segment (empty slots when it is skipped).
    void AppendSegmentShapes(size_t p_segment, std::vector<ColliderShape>& p_out) const;
    /// Nearest kept segment from p_segment on in direction p_step, across short ones only.
    size_t NearestKept(size_t p_segment, int p_step) const;
    /// Hands the world the current neighbours of the kept segment nearest to p_segment.
    void RefreshNear(size_t p_segment, int p_step);
    void ReplaceRange(size_t p_keepFrom, size_t p_keepCount, const std::vector<Vec2>& p_points,
                      size_t p_newFrom);
    size_t PointSegments() const { return m_points.size() > 1 ? m_points.size() - 1 : 0; }

    std::vector<Vec2> m_points;
    bool m_oneSided = false;
};

} // namespace engine

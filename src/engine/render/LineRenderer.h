#pragma once
// Draws a polyline of world (or local) points as one triangle strip with mitred joins, its
// width running from start to end and its colour from a gradient along its length.
#include "engine/render/Gradient.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"

#include <vector>

namespace engine
{

class LineRenderer final : public Renderer
{
  public:
    int PositionCount() const { return static_cast<int>(m_positions.size()); }
    /// Grows with points at the origin or drops points from the end.
    void SetPositionCount(int p_count);
    Vec3 GetPosition(int p_index) const { return m_positions.at(static_cast<size_t>(p_index)); }
    void SetPosition(int p_index, Vec3 p_position)
    {
        m_positions.at(static_cast<size_t>(p_index)) = p_position;
    }
    const std::vector<Vec3>& Positions() const { return m_positions; }
    void SetPositions(std::vector<Vec3> p_positions) { m_positions = std::move(p_positions); }

    /// World units; the width goes linearly from start to end along the line's length.
    float StartWidth() const { return m_startWidth; }
    float EndWidth() const { return m_endWidth; }
    void SetWidth(float p_start, float p_end);
    void SetWidth(float p_width) { SetWidth(p_width, p_width); }

    const Gradient& ColorGradient() const { return m_gradient; }
    /// Evaluated at the fraction of the line's length each point lies at.
    void SetColorGradient(Gradient p_gradient) { m_gradient = std::move(p_gradient); }

    /// True (the default): positions are world points; false: local to the object's transform.
    bool UseWorldSpace() const { return m_useWorldSpace; }
    void SetUseWorldSpace(bool p_world) { m_useWorldSpace = p_world; }

    /// Box around the points, grown by half the wider width.
    Bounds GetBounds() const override;
    void Draw(const RenderContext& p_context) override;

    /// The strip's vertices and triangles in target pixels (what Draw hands to Graphics).
    void BuildGeometry(const RenderContext& p_context, std::vector<Vertex>& p_vertices,
                       std::vector<int>& p_indices) const;

  private:
    Vec3 WorldPoint(size_t p_index) const;

    std::vector<Vec3> m_positions;
    float m_startWidth = 0.1f;
    float m_endWidth = 0.1f;
    Gradient m_gradient;
    bool m_useWorldSpace = true;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine

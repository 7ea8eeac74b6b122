#pragma once
// A capsule: a rectangle with round ends, given by its full size and the axis the ends lie on.
// Made of three primitives (two circles and a box) that report as one collider.
#include "engine/physics/Collider2D.h"

namespace engine
{

enum class CapsuleDirection2D
{
    Vertical,  // round ends at top and bottom; radius = half the width
    Horizontal // round ends left and right; radius = half the height
};

class CapsuleCollider2D final : public Collider2D
{
  public:
    Vec2 Size() const { return m_size; }
    void SetSize(Vec2 p_size);
    CapsuleDirection2D Direction() const { return m_direction; }
    void SetDirection(CapsuleDirection2D p_direction);

  protected:
    void BuildShapes(std::vector<ColliderShape>& p_out) const override;

  private:
    Vec2 m_size{0.5f, 1.0f};
    CapsuleDirection2D m_direction = CapsuleDirection2D::Vertical;
};

} // namespace engine

#pragma once
// A rectangle centred on the offset, scaled and rotated with its transform.
#include "engine/physics/Collider2D.h"

namespace engine
{

class BoxCollider2D final : public Collider2D
{
  public:
    Vec2 Size() const { return m_size; }
    /// A size with a zero or invalid side leaves the collider without a shape.
    void SetSize(Vec2 p_size);

  protected:
    void BuildShapes(std::vector<ColliderShape>& p_out) const override;

  private:
    Vec2 m_size{1.0f, 1.0f};
};

} // namespace engine

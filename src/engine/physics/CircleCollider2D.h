#pragma once
// A circle around the offset; its radius scales with the larger axis of its transform's scale.
#include "engine/physics/Collider2D.h"

namespace engine
{

class CircleCollider2D final : public Collider2D
{
  public:
    float Radius() const { return m_radius; }
    void SetRadius(float p_radius);

  protected:
    void BuildShapes(std::vector<ColliderShape>& p_out) const override;

  private:
    float m_radius = 0.5f;
};

} // namespace engine

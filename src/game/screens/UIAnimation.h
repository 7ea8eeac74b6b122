#pragma once
// Hands its animator a start offset: the float "Delay" becomes the offset as a fraction of the
// clip the animator starts in, so copies of one animation need not move in step.
#include "engine/core/Component.h"

namespace game
{

class UIAnimation : public engine::Component
{
  public:
    explicit UIAnimation(float p_timeOffset = 0.0f) : m_timeOffset(p_timeOffset) {}

    float TimeOffset() const { return m_timeOffset; }
    void Start() override;

  private:
    float m_timeOffset;
};

} // namespace game

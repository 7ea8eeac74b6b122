#pragma once
// Nudges runners that straddle the rear edge of a circle around this object forward, a little
// every physics step.
#include "engine/core/Component.h"

namespace game
{

class StickmenLineup : public engine::Component
{
  public:
    float overlapRadius = 2.0f;

    static constexpr float TRAIL_DISTANCE = 2.0f;
    static constexpr float MAX_STEP = 0.1f;

    void FixedUpdate() override;
};

} // namespace game

#pragma once
// A launcher: every runner entering its trigger is boosted forward and up at the ramp's angle.
#include "engine/core/Component.h"

namespace game
{

class Ramp : public engine::Component
{
  public:
    /// Degrees above the horizontal (content may set another per ramp).
    float m_RampAngle = 15.0f;
    /// Replaced at start by the tuning value.
    float m_RampForce = 20.0f;

    /// Takes the tuning force and registers with the nearest Level above it (AddRamp).
    void Start() override;
    void OnTriggerEnter2D(engine::Collider2D& p_other) override;
};

} // namespace game

#pragma once
// A spot that freezes each runner once: a runner it has acted on (frozen or found still
// immune) is never frozen by it again.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace game
{

class Stickman;

class Distraction : public engine::Component
{
  public:
    static constexpr float STOP_TIME = 3.0f;

    bool HasActedOn(const Stickman& p_stickman) const;
    void OnTriggerEnter2D(engine::Collider2D& p_other) override;

  private:
    float m_stopTime = STOP_TIME;
    std::vector<engine::Ref<Stickman>> m_immuneStickmen;
};

} // namespace game

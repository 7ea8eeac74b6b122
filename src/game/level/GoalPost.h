#pragma once
// The goal: every runner entering its trigger is handed to the run controller, which counts
// each runner once.
#include "engine/core/Component.h"
#include "game/context/Run.h"

namespace game
{

class GoalPost : public engine::Component, public RunPiece
{
  public:
    void OnTriggerEnter2D(engine::Collider2D& p_other) override;
};

} // namespace game

#pragma once
// The words over the campaign's first level that tell a new player what to do: shown from the
// start of the run on the starting level only, gone for good once the first chalk line is down.
#include "engine/core/Component.h"

namespace game
{

class WorldCanvas;

class FirstLevelHint : public engine::Component
{
  public:
    /// The drawing surface whose first line sends the hint away; set in content.
    WorldCanvas* m_canvas = nullptr;

    void Start() override;
    void Update() override;
};

} // namespace game

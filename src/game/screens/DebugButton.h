#pragma once
// A button that opens the debug screen on top of the current one.
#include "engine/core/Component.h"

namespace game
{

class DebugButton : public engine::Component
{
  public:
    void Start() override;
};

} // namespace game

#pragma once
// The primary pointer as the screens read it: the first touch, or the left mouse button when
// the mouse does not stand in for a finger.
#include "engine/core/Math.h"

namespace engine
{
class Input;
}

namespace game
{

class PrimaryPointer
{
  public:
    static bool WentDown(const engine::Input& p_input);
    static bool WasReleased(const engine::Input& p_input);
    static bool IsHeld(const engine::Input& p_input);
    /// Screen pixels, origin bottom-left.
    static engine::Vec2 Position(const engine::Input& p_input);

    PrimaryPointer() = delete;
};

} // namespace game

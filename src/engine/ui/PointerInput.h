#pragma once
// One frame of the primary pointer (touch 0, or the mouse standing in for it), as the UI
// event dispatcher consumes it.
#include "engine/core/Math.h"

namespace engine::ui
{

struct PointerInput
{
    /// Screen pixels, origin bottom-left, y up.
    Vec2 position;
    /// Held down (a touch in contact, the left mouse button down).
    bool pressed = false;
    /// Wheel movement this frame; y > 0 is away from the user.
    Vec2 scroll;
    /// The platform took the finger away: the press ends without a click.
    bool canceled = false;
    /// The press began in this very frame (a touch in its first phase). A dispatcher that was
    /// off, or has just taken over, counts a press it meets already down as no new press,
    /// unless it began now.
    bool began = false;
};

} // namespace engine::ui

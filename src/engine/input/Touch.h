#pragma once
// One finger on the screen as the game sees it in a frame.
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

enum class TouchPhase
{
    Began,      // the finger went down this frame
    Moved,      // it moved this frame
    Stationary, // it is down and did not move this frame
    Ended,      // it was lifted this frame
    Canceled    // the platform took it away (focus lost, gesture)
};

struct Touch
{
    /// Small id, the lowest free one when the finger went down; stable while it is down.
    int fingerId = 0;
    /// Screen pixels, origin at the bottom left.
    Vec2 position;
    /// Movement since the last frame, in pixels.
    Vec2 deltaPosition;
    TouchPhase phase = TouchPhase::Began;
    /// Every point the finger moved to since the last frame, in order, ending at position: a
    /// fast finger on a slow frame sends several moves, and a line drawn through only the last
    /// would cut its corners.
    std::vector<Vec2> moves;
};

} // namespace engine

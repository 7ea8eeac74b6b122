#pragma once
// A player that draws through the touch input: between two frames it looks at the action
// screen and moves one finger for the next frame.
#include "game/autoplay/TouchAction.h"

#include <vector>

namespace engine
{
class Engine;
}

namespace game
{

class TouchPlayer
{
public:
    virtual ~TouchPlayer() = default;

    /// Called once between two frames: looks at the screen and returns the finger's moves for
    /// the next frame (none, or one). p_now is the real time in seconds.
    virtual std::vector<TouchAction> Update(engine::Engine& p_engine, double p_now) = 0;

    /// Strokes begun so far.
    virtual int Strokes() const = 0;
};

} // namespace game

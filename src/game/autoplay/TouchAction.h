#pragma once
// One move of the automatic player's finger, in screen pixels (origin bottom-left), for the
// next frame. The app turns it into the platform's touch events.
#include "engine/core/Math.h"

namespace game
{

struct TouchAction
{
    enum class Phase
    {
        Down,
        Move,
        Up
    };
    Phase phase = Phase::Move;
    engine::Vec2 screen;
    /// The world point under the finger, for writing the move down as a stroke file.
    engine::Vec2 world;
};

} // namespace game

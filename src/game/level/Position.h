#pragma once
// Grid position of a level object, as the level file gives it.
#include "engine/core/Math.h"

namespace game
{

struct Position
{
    float x = 0.0f; ///< grid column, counted to the right from the start edge
    float y = 0.0f; ///< grid row, counted upwards

    engine::Vec2 getPosition() const { return {x, y}; }
};

} // namespace game

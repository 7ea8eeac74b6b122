#pragma once
// Writes a Stage as a level file in the form the game's reader takes (StageSerializer): the
// Level element with its attributes, the Objects list, each Object with its type, Position
// and Children. Numbers in the shortest form that reads back to the same value.
#include "game/level/Stage.h"

#include <string>

namespace game
{

class StageWriter
{
  public:
    static std::string Write(const Stage& p_stage);
};

} // namespace game

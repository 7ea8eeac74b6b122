#pragma once
// What a runner knows of the level's floor: that it is one. A contact with an object tagged
// "Start" kills a runner unless that object carries the floor; the floor itself (its death zone,
// its solid part) is the level's.
#include "engine/core/Component.h"

namespace game
{

class LevelFloor : public engine::Component
{
};

} // namespace game

#pragma once
// One typed object of a level file. Absent nodes stay absent (nullopt), as the file said.
#include "game/level/Position.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

struct Object
{
    std::optional<std::string> type;             ///< "start", "pod", "blackhole", "bomb", "platform" or other
    std::optional<Position> position;            ///< grid position
    std::optional<std::vector<Object>> children; ///< nested objects; carried, not built
};

} // namespace game

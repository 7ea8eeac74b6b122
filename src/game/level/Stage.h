#pragma once
// A level as its XML file describes it: size, star targets and a flat list of objects. Plain data,
// owned by whoever loaded it; it is read afresh for every request.
#include "engine/core/Math.h"
#include "game/level/Object.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace game
{

struct Stage
{
    std::int32_t id = 0;      ///< the level's number; carried only
    std::int32_t oneStar = 0; ///< runners at the goal needed for one star
    std::int32_t twoStar = 0;
    std::int32_t threeStar = 0;
    float width = 0.0f;                         ///< level length in grid cells
    float height = 0.0f;                        ///< level height in grid cells
    std::optional<std::vector<Object>> objects; ///< in file order; nullopt when the file has no Objects

    engine::Vec2 getSize() const { return {width, height}; }
    /// Top-level objects whose type equals p_type exactly (case-sensitive); children are not counted.
    int getTotalObjects(std::string_view p_type) const;
};

} // namespace game

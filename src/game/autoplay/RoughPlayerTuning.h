#pragma once
// Private to the first-attempt player: the numbers its looking, planning and drawing share.
#include "engine/core/Math.h"

#include <cmath>
#include <utility>

namespace game::rough_player
{
inline constexpr float CELL = 1.5f;
inline constexpr float HALF_CELL = CELL * 0.5f;
// A stretch of floor ahead shorter than this is left until more of it is in sight.
inline constexpr float SHORTEST_PIECE = 10.0f;
// Shorter than this, a stroke is not worth drawing.
inline constexpr float SHORTEST_STROKE = 1.0f;
// The screen stands still when its view moved no more than this in this time.
inline constexpr double STILL_SECONDS = 1.0;
inline constexpr float STILL_UNITS = 1.5f;
// A line over spikes passes at least this high over their top: the runners on it clear them.
inline constexpr float SPIKE_CLEARANCE = 0.9f;
// The share of the screen's width, from its left, that the runners keep to: the camera leads them.
inline constexpr float RUNNERS_SHARE = 0.25f;
// A line lower over the floor than this leaves the lead touching the floor, held to its speed.
inline constexpr float FLOOR_ROOM = 0.12f;
// The finger starts no nearer than this to the left edge of the view.
inline constexpr float LEFT_ROOM = 0.8f;
// How far a straight-ish line bows, as a share of its length, at most either way.
inline constexpr float BOW = 0.04f;
// The hand's tremor across the line, in world units, at most either way.
inline constexpr float TREMOR = 0.05f;
// Each stroke is drawn this much faster or slower than the mean speed, at most.
inline constexpr float SPEED_SPREAD = 0.33f;
inline constexpr float REFERENCE_WIDTH = 1280.0f;

inline std::pair<int, int> Key(engine::Vec2 p_position)
{
    return {static_cast<int>(std::lround(p_position.x * 4.0f)),
            static_cast<int>(std::lround(p_position.y * 4.0f))};
}

inline float Length(engine::Vec2 p_vector)
{
    return std::sqrt(p_vector.x * p_vector.x + p_vector.y * p_vector.y);
}

} // namespace game::rough_player

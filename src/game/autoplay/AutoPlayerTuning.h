#pragma once
// Private to the automatic player: the numbers its looking, planning and drawing share.
#include <cmath>

namespace game::auto_player
{
// Half the side of a level block.
inline constexpr float HALF_CELL = 0.75f;
// Height of a drawn line above the surface it lies on: runners land on it, not in the surface.
inline constexpr float LINE_LIFT = 0.08f;
// Runners pass under a block whose underside is at least this far above the floor.
inline constexpr float HEADROOM = 1.6f;
// A pod this far above a block's top is reached by running on the block.
inline constexpr float POD_REACH = 2.5f;
// Feet this far below a pod's centre touch it.
inline constexpr float POD_FEET = 0.7f;
// Rise per unit run of the path on its way up to a block or a pod.
inline constexpr float SLOPE = 0.5f;
// A stroke that is late for a place climbs steeper: going up, runners hold to the line.
inline constexpr float SLOPE_LATE = 1.5f;
// Fall per unit run beyond a place: runners that fly off the bend land on the line further on.
inline constexpr float SLOPE_DOWN = 1.0f;
// Gaps up to this wide between two places are bridged straight.
inline constexpr float BRIDGE_GAP = 8.0f;
// Half the width of the stretch the path keeps level under a pod.
inline constexpr float POD_HALF = 0.2f;
// How far ahead of each runner the line must already lie, and with how much life to spare.
inline constexpr float AHEAD = 8.0f;
inline constexpr float SPARE_LIFE = 0.8f;
// Slowest speed assumed for a runner when judging how long it needs a line.
inline constexpr float SLOWEST = 5.0f;
// Longest stroke: a finger that is busy far ahead cannot renew a line behind.
inline constexpr float LONGEST_STROKE = 36.0f;
// Past the goal the released runners are meant to fall, which ends the run.
inline constexpr float PAST_GOAL = 2.5f;
inline constexpr float REFERENCE_WIDTH = 1280.0f;
// From a runner's position down to its feet.
inline constexpr float FEET_BELOW = 0.4f;
// Feet this far below the path: the runner has fallen and is let go.
inline constexpr float LOST_BELOW = 1.5f;
// Seconds of grace for a lead on the floor: it does not fall, the runners on lines come first.
inline constexpr float LEAD_CALM = 1.0f;
// The finger stays this far behind the right edge of what it has seen: a block that comes on
// screen there still leaves room to climb to it.
inline constexpr float EDGE_ROOM = 16.0f;
// The lead runs on the floor until a place is this near; then the crowd goes up on lines.
inline constexpr float LEAD_AHEAD = 10.0f;
// A pod that pops while every runner is further away than this was popped by a bomb.
inline constexpr float POPPED_FROM_AFAR = 2.0f;
// Room a runner needs under a post; an obstacle taller than a post is a wall, not in the way.
inline constexpr float POST_ROOM = 1.0f;
inline constexpr float POST_TALLEST = 4.0f;
inline constexpr float POST_APRON = 1.5f;

inline int Key(float p_value)
{
    return static_cast<int>(std::lround(p_value * 4.0f));
}

} // namespace game::auto_player

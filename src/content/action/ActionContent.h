#pragma once
// The action screen (scene 3) and its level pieces.
namespace engine
{
class Engine;
}

namespace content
{

/// The main camera's view (ActionView), in world units. Runners on drawn lines run at 16 units
/// a second: a place that needs a line shows about 34 units ahead of the lead, two seconds
/// before the first runner gets there, and the crowd behind the lead has 13 units of room.
/// Half the view's height on screens of 16:9 and wider.
constexpr float ACTION_VIEW_HALF_HEIGHT = 13.5f;
/// Half the view's width at 16:9; narrower screens down to 4:3 see at least this wide (and
/// taller, up to this half height); the sky and the level's frame reach that high.
constexpr float ACTION_VIEW_MIN_HALF_WIDTH = 24.0f;
constexpr float ACTION_VIEW_MAX_HALF_HEIGHT = 18.0f;
/// The view's centre lies this far ahead of the camera object that follows the lead.
constexpr float ACTION_VIEW_AHEAD = 3.5f;
/// World y of the view's bottom edge, whatever its height: a strip of ground under the floor
/// (its top at -9.5) and the background's lower fringe stay in view.
constexpr float ACTION_VIEW_BOTTOM = -10.8f;

/// Registers scene 3, the templates "Level/Template", "Level/Pod", "Level/Platform" and the
/// level pieces (LevelPieces.h). The scene needs the runner, bomb, drawing, hud and background
/// templates registered too; it builds the level of the game context's chosen entry.
void RegisterActionContent(engine::Engine& p_engine);

} // namespace content

#pragma once
// The action screen (scene 3) and its level pieces.
namespace engine
{
class Engine;
}

namespace content
{

/// Half the height of the main camera's view in world units: a little over the 10 units above
/// and below y 0, so that the background's lower fringe stays in view.
constexpr float ACTION_CAMERA_SIZE = 10.8f;

/// Registers scene 3, the templates "Level/Template", "Level/Pod", "Level/Platform" and the
/// level pieces (LevelPieces.h). The scene needs the runner, bomb, drawing, hud and background
/// templates registered too; it builds the level of the game context's chosen entry.
void RegisterActionContent(engine::Engine& p_engine);

} // namespace content

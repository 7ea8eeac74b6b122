#pragma once
// The action screen (scene 3) and its level pieces.
namespace engine
{
class Engine;
}

namespace content
{

/// The main camera's view (ActionView), in world units. It is centred on the camera object that
/// follows the lead (at y 0, where the follow holds it) and shows the same width on every screen
/// shape, so that a place needing a line comes on screen equally early on a narrow phone and a
/// wide one: screens wider than 16:9 see less sky, narrower ones down to 4:3 more sky and ground.
constexpr float ACTION_VIEW_HALF_WIDTH = 27.5f;
/// The view's half height stays within these: at the low end the floor (its top at -9.5) and a
/// strip of ground under it stay in view on the widest phones; past 4:3 the view grows no taller
/// and so sees less far.
constexpr float ACTION_VIEW_MIN_HALF_HEIGHT = 10.25f;
constexpr float ACTION_VIEW_MAX_HALF_HEIGHT = 20.625f;

/// Registers scene 3, the templates "Level/Template", "Level/Pod", "Level/Platform" and the
/// level pieces (LevelPieces.h). The scene needs the runner, bomb, drawing, hud and background
/// templates registered too; it builds the level of the game context's chosen entry.
void RegisterActionContent(engine::Engine& p_engine);

} // namespace content

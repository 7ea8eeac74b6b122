#pragma once
// The level pieces of the action screen: the level frame every level is built from and the
// objects level files place on its grid.
#include "engine/physics/PhysicsMaterial2D.h"

#include <string>

namespace engine
{
class Engine;
}

namespace content
{

/// Template paths.
inline const std::string LEVEL_TEMPLATE = "Level/Template";
inline const std::string LEVEL_POD = "Level/Pod";
inline const std::string LEVEL_PLATFORM = "Level/Platform";
/// The bomb is the runners content's (it carries the overlay that pauses the play field).
inline const std::string LEVEL_BOMB = "Level/Bomb";

/// World y of the level floor's top, where the lead runs (the floor sets itself up there).
constexpr float FLOOR_TOP = -9.5f;
/// World y of the ceiling's centre: just above the top of the camera's view.
constexpr float CEILING_Y = 11.0f;

/// The frame, the ceiling, the platforms and the bumpers hold nothing by friction: a runner
/// pressed against them slides and falls instead of hanging there.
engine::PhysicsMaterial2D Slippery();

/// Registers "Level/Template", "Level/Pod" and "Level/Platform". Sprites load when
/// a template is instantiated; the layers "Floor" and "Line" must be defined by then.
void RegisterLevelTemplates(engine::Engine& p_engine);

} // namespace content

#pragma once
// The project's settings, as an editor would keep them: layer names, the collision matrix and
// the sorting layers. Applied once to every engine before any scene is built.
namespace engine
{
class Engine;
}

namespace content
{

constexpr int LAYER_LINE = 8;
constexpr int LAYER_FLOOR = 9;
/// The lead runner: carried by the solid floor.
constexpr int LAYER_PLAYER_CHARACTER = 10;
/// Released runners: they fall through the solid floor into the death zone below it.
constexpr int LAYER_STICKMEN = 11;

void ApplyProjectSettings(engine::Engine& p_engine);

} // namespace content

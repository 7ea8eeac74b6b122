#pragma once
// The action screen (scene 3) and its level pieces.
namespace engine
{
class Engine;
}

namespace content
{

/// Registers scene 3 and the templates "Level/Template", "Level/Pod", "Level/Platform" and
/// "Level/Bomb". The scene needs the runner, line and background templates registered too.
void RegisterActionContent(engine::Engine& p_engine);

} // namespace content

#pragma once
// Templates of the runners and of the hazards that act on them.
namespace engine
{
class Engine;
}

namespace content
{

/// "Runners/<Name>" (each character's lead runner), "Runners/Released", "Distractions/<Name>",
/// "Level/Ramp", "Level/Bomb" and "Level/BombEffect" (the bomb's overlay, put under "Canvas").
void RegisterRunnersContent(engine::Engine& p_engine);

} // namespace content

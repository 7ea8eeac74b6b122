#pragma once
// The "My levels" screen (scene 6): the player's own levels with their best stars, the broken
// ones with the reason, and the ways to play, edit, share, paste and make one.
namespace engine
{
class Engine;
}

namespace content
{

void RegisterMyLevelsContent(engine::Engine& p_engine);

} // namespace content

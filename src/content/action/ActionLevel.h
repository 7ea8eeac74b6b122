#pragma once
// Choosing the level of the action screen without the level select: for the window's debug
// start (--screen action --level Tovia:0) and the headless simulation.
#include <string_view>

namespace engine
{
class Engine;
}

namespace game
{
class Global;
struct LevelInfoObject;
} // namespace game

namespace content
{

/// The registered level entry "CHARACTER:STAGE" (stage counts from 0 within the character).
/// Throws std::invalid_argument naming the text when it is malformed or names no entry.
const game::LevelInfoObject& FindLevelEntry(const engine::Engine& p_engine, std::string_view p_spec);

/// Makes p_entry the chosen level of the game context, creating the context (kept across
/// loads) when there is none yet, and drops the cached character info so that the entry's
/// character is read. p_entry must outlive the run.
game::Global& PrepareActionLevel(engine::Engine& p_engine, const game::LevelInfoObject& p_entry);

} // namespace content

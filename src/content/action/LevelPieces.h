#pragma once
// Pieces that belong to one level entry rather than to its level file: ramps, spikes and bumpers. Each
// entry listed in the data asset "Data/level_pieces" gets a level template of its own, the
// common level frame plus its pieces, so the level files keep the format every reader knows.
// A piece names the row of platforms it stands on and its cell in that row, so it stays on a
// platform when the level file is edited.
#include <string>

namespace engine
{
class Engine;
}

namespace game
{
struct LevelInfoObject;
}

namespace content
{

inline const std::string LEVEL_PIECES = "Data/level_pieces";
/// A deadly row of spikes (tag "Start"): a runner running into it is lost.
inline const std::string LEVEL_SPIKES = "Level/Spikes";
/// A post hanging over a platform cell (tag "Collider"): a runner that flies into it bumps.
inline const std::string LEVEL_BUMPER = "Level/Bumper";
/// The ramp (the runners content registers it).
inline const std::string LEVEL_RAMP = "Level/Ramp";

/// The level template of an entry: "Level/Template/<entry name>" when the entry has pieces,
/// else the common "Level/Template". p_entry may be null (a level file run on its own).
std::string LevelTemplateFor(const engine::Engine& p_engine, const game::LevelInfoObject* p_entry);

/// Registers "Level/Spikes", "Level/Bumper" and one level template per entry of "Data/level_pieces" (nothing
/// when the asset is absent). Throws game::DataAssetError for a malformed asset; the templates
/// read their level file when they are instantiated and throw it for a row or cell it lacks.
void RegisterLevelPieces(engine::Engine& p_engine);

} // namespace content

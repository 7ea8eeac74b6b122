#pragma once
// Loads the game's data assets from JSON under assets/ into the engine's resource registry:
// the level list ("LevelInfo/<name>") and one CharacterGameInfo per character
// ("GameInfo/<CharacterId name>"). A bad or missing asset is a DataAssetError naming the file
// and the field.
#include "game/context/CharacterGameInfo.h"
#include "game/context/LevelInfoObject.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace game
{

class DataAssetError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

struct LevelList
{
    /// Every entry in file order (owned by the resource registry).
    std::vector<const LevelInfoObject*> Levels;
    /// The entry the level select always unlocks.
    const LevelInfoObject* StartingLevel = nullptr;
};

class DataAssets
{
  public:
    static constexpr const char* LEVEL_LIST = "Data/levels";
    static constexpr const char* GAME_INFO_FOLDER = "Data/GameInfo";

    /// Reads the level list and registers every entry under "LevelInfo/" + its name.
    static LevelList LoadLevelList(engine::Engine& p_engine, const std::string& p_resource = LEVEL_LIST);
    /// Reads "<p_folder>/<name>.json" of every character and registers it as "GameInfo/<name>".
    /// Sprites are loaded through the render system.
    static void LoadCharacterInfos(engine::Engine& p_engine, const std::string& p_folder = GAME_INFO_FOLDER);
    /// The registered entry, or nullptr.
    static const LevelInfoObject* FindLevel(const engine::Engine& p_engine, CharacterId p_character,
                                            int p_levelId);
};

} // namespace game

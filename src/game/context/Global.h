#pragma once
// The game context: survives every scene load, carries the player's level choice from the level
// select into the action screen, and runs the application's start-up sequence.
#include "engine/core/Component.h"
#include "game/common/GameTypes.h"
#include "game/context/CharacterGameInfo.h"
#include "game/context/LevelInfoObject.h"
#include "game/progress/SaveData.h"

#include <string>
#include <vector>

namespace game
{

class Global : public engine::Component
{
  public:
    /// p_engine's surviving instance, or nullptr before its object exists. Callers name the
    /// engine (a component passes GetEngine()) rather than the process holding one: two engines
    /// in one process (tests, levels proved side by side on threads) each find their own, and
    /// nothing depends on which engine happens to be running.
    static Global* Instance(const engine::Engine& p_engine);
    /// Display name of a character, from its game info ("GameInfo/<character>") in p_engine's
    /// resources; any value that names no character gives Tovia's. Throws DataAssetError
    /// naming the asset when it is not loaded or has no display name.
    static std::string GetJpName(const engine::Engine& p_engine, CharacterId p_character);

    /// The level the level select always unlocks (content).
    const LevelInfoObject* StartingLevel() const { return m_startingLevel; }
    void SetStartingLevel(const LevelInfoObject* p_level) { m_startingLevel = p_level; }

    /// True when the object is created; the title reads and clears it.
    bool IsFirstLoad() const { return m_isFirstLoad; }
    void SetIsFirstLoad(bool p_value) { m_isFirstLoad = p_value; }

    const LevelInfoObject* CurrentLevelInfo() const { return m_currentLevelInfo; }
    void SetCurrentLevelInfo(const LevelInfoObject* p_info) { m_currentLevelInfo = p_info; }

    /// Loaded on first read from "GameInfo/<character>"; nullptr when the character is None or
    /// there is no such asset.
    const CharacterGameInfo* CurrentGameInfo();
    /// Replaces the cache (nullptr clears it, so the next read loads again).
    void SetCurrentGameInfo(const CharacterGameInfo* p_info) { m_currentGameInfo = p_info; }

    // Taken from CurrentLevelInfo; each 0 without one.
    int LevelFileId() const { return m_currentLevelInfo != nullptr ? m_currentLevelInfo->LevelFileId : 0; }
    CharacterId CurrentCharacter() const
    {
        return m_currentLevelInfo != nullptr ? m_currentLevelInfo->Character : CharacterId::Tovia;
    }
    int CurrentLevel() const { return m_currentLevelInfo != nullptr ? m_currentLevelInfo->LevelId : 0; }
    BackgroundId CurrentBackground() const
    {
        return m_currentLevelInfo != nullptr ? m_currentLevelInfo->Background : BackgroundId::School;
    }

    /// A later copy destroys its own object; the first one is kept across loads.
    void Awake() override;
    /// Start-up: one finger only, progress, tuning settings, analytics, the social client kit.
    void Start() override;
    void OnDestroy() override;
    /// Every registered level entry with the entries its results unlock.
    std::vector<SaveData::UnlockRule> UnlockRules() const;

  private:
    const LevelInfoObject* m_startingLevel = nullptr;
    bool m_isFirstLoad = true;
    const LevelInfoObject* m_currentLevelInfo = nullptr;
    const CharacterGameInfo* m_currentGameInfo = nullptr;
};

} // namespace game

#pragma once
// The progress store: stage results and unlocks, reward images, the tutorial flag. One instance
// per engine; loaded once at start-up and written back whole by Save after each change.
#include "game/common/GameTypes.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{
class Engine;
class Storage;
} // namespace engine

namespace game
{

class SaveData
{
  public:
    struct StageInfo
    {
        bool IsUnlocked = false;
        bool IsNew = true;
        std::int32_t Goal = 0;  ///< best goal count
        std::int32_t Stars = 0; ///< stars stored with that result
        bool operator==(const StageInfo&) const = default;
    };

    struct StageSetInfo
    {
        std::array<StageInfo, STAGES_PER_CHARACTER> Stages; ///< indexed by the level entry's LevelId
        bool operator==(const StageSetInfo&) const = default;
    };

    struct CgInfo
    {
        bool Unlocked = false;
        bool Viewed = false;
        bool operator==(const CgInfo&) const = default;
    };

    static constexpr int CG_COUNT = 2 * CHARACTER_COUNT;

    struct SaveDataFile
    {
        bool SeenFirstPlay = false;
        std::array<StageSetInfo, CHARACTER_COUNT> CharacterSets; ///< indexed by CharacterId
        std::array<CgInfo, CG_COUNT> CgStatus;                   ///< 2·c normal, 2·c + 1 special
        bool operator==(const SaveDataFile&) const = default;
    };

    static constexpr const char* SAVE_FILENAME = "data.dat";

    /// p_engine's store, created (in the reset state, not loaded) on first use. Callers name the
    /// engine whose progress they mean (a component passes GetEngine()): nothing depends on which
    /// engine runs at the moment, and two engines in one process never share a store.
    static SaveData& Instance(engine::Engine& p_engine);

    /// A store whose file is "data.dat" in p_engine's data directory, resolved at each Load/Save.
    explicit SaveData(engine::Engine& p_engine);
    /// A store kept in p_filePath (tests, the command line).
    explicit SaveData(std::filesystem::path p_filePath);

    /// Reads the file; with no file, resets and writes one. A file that was read and does not
    /// decode is moved aside under a name not yet taken ("data.dat.damaged", then
    /// "data.dat.damaged.2", ...), logged, and replaced by the saved reset state. A file that
    /// cannot be read (or cannot be moved aside) is left as it is: the game runs on the reset
    /// state and Save writes nothing until the next Load. Each of these raises a Problem.
    void Load();
    /// Writes the whole record, atomically; a save that is a link is written through to its
    /// target. On failure the previous file stays, the error is logged and a Problem raised.
    void Save();
    /// The reset state, in memory only.
    void ResetData();

    bool HasSeenTutorial() const { return m_saveData.SeenFirstPlay; }
    void SetSeenTutorial() { m_saveData.SeenFirstPlay = true; }

    /// Stores the pair (goal, stars) when it beats the stored goal or stars; a negative stage is ignored.
    void SetStageInfo(CharacterId p_characterId, int p_stageId, int p_goal, int p_stars);
    void SetStagePlayed(CharacterId p_character, int p_level);
    /// False (and no change) when the stage is already unlocked.
    bool UnlockStage(CharacterId p_character, int p_level);
    /// A copy of the stage's record.
    StageInfo GetStageState(CharacterId p_character, int p_level) const;

    bool IsCgUnlocked(int p_index) const { return Cg(p_index).Unlocked; }
    bool IsCgViewed(int p_index) const { return Cg(p_index).Viewed; }
    void SetCgUnlocked(int p_index) { Cg(p_index).Unlocked = true; }
    void SetCgViewed(int p_index) { Cg(p_index).Viewed = true; }
    static int GetNormalCgIndex(CharacterId p_characterId) { return 2 * static_cast<int>(p_characterId); }
    static int GetSpecialCgIndex(CharacterId p_characterId)
    {
        return 2 * static_cast<int>(p_characterId) + 1;
    }
    /// Image 2·c is locked and all three stages of c have at least 2 stars.
    bool CanUnlockNormalCG(CharacterId p_characterId) const;
    /// Image 2·c + 1 is locked and all three stages of c have 3 stars.
    bool CanUnlockSpecialCG(CharacterId p_characterId) const;
    void SetNormalCgUnlocked(CharacterId p_characterId) { SetCgUnlocked(GetNormalCgIndex(p_characterId)); }
    void SetSpecialCgUnlocked(CharacterId p_characterId) { SetCgUnlocked(GetSpecialCgIndex(p_characterId)); }

    /// A stage and the stages its results unlock (a level entry's Unlocks).
    struct UnlockRule
    {
        CharacterId Character = CharacterId::Tovia;
        int Level = 0;
        std::vector<std::pair<CharacterId, int>> Unlocks;
    };
    /// Gives again what stored results have earned: the unlocks of every stage with a stored
    /// result (a goal or a star), and the reward images its character's stars reach. A run's
    /// result and the unlocks it earns reach the file in separate saves, so a crash between them
    /// would otherwise cost the player a level. Saves when anything changed; true then.
    bool RestoreEarnedUnlocks(const std::vector<UnlockRule>& p_rules);

    /// What went wrong with the save file, for the player: a short sentence.
    struct Problem
    {
        std::string Message;
        int Serial = 0; ///< counts problems raised by this store; 0 before the first one
    };
    /// The latest problem (Serial 0 when none): a notice shows it when the serial changes.
    const Problem& LatestProblem() const { return m_problem; }
    /// True while Save leaves the file alone (it could not be read or kept aside).
    bool WritesHeld() const { return m_writesHeld; }

    static constexpr const char* MSG_UNREADABLE =
        "The save file could not be read; progress will not be saved.";
    static constexpr const char* MSG_DAMAGED =
        "The save file was damaged; a copy was kept and the game starts afresh.";
    static constexpr const char* MSG_SAVE_FAILED = "Progress could not be saved.";

    const SaveDataFile& Data() const { return m_saveData; }
    /// Where Load and Save read and write.
    std::filesystem::path FilePath() const;

  private:
    StageInfo& Stage(CharacterId p_character, int p_level);
    const StageInfo& Stage(CharacterId p_character, int p_level) const;
    CgInfo& Cg(int p_index) { return m_saveData.CgStatus.at(static_cast<std::size_t>(p_index)); }
    const CgInfo& Cg(int p_index) const { return m_saveData.CgStatus.at(static_cast<std::size_t>(p_index)); }
    bool AllStagesReach(CharacterId p_characterId, int p_stars) const;
    bool KeepDamagedFile(const std::filesystem::path& p_path, const char* p_fault);
    void HoldWrites(const std::string& p_why);
    void Raise(const char* p_message);

    std::optional<std::filesystem::path> m_filePath;
    const engine::Storage* m_storage = nullptr; // with no file path: the folder of the engine
    SaveDataFile m_saveData;
    bool m_writesHeld = false;
    Problem m_problem;
};

} // namespace game

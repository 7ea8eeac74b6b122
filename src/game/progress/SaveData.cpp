/*
 * Holds the progress record in memory and exchanges it whole with one file. Load begins from the
 * reset state and tells two failures apart: a file that could not be read blocks later writes,
 * while one that was read but does not decode is moved aside to make room for a fresh save. The
 * setters touch memory only, so a caller has to follow them with Save; RestoreEarnedUnlocks does
 * that itself. m_writesHeld carries the outcome of Load to Save, and Raise publishes faults for
 * the player.
 */
#include "game/progress/SaveData.h"

#include "engine/core/Log.h"
#include "engine/core/Owned.h"
#include "engine/core/Storage.h"
#include "engine/platform/DurableStorage.h"
#include "engine/serial/AtomicFileWriter.h"
#include "engine/serial/FileMover.h"
#include "game/progress/SaveDataSerializer.h"

#include <cerrno>
#include <cstring>

namespace game
{

SaveData& SaveData::Instance(engine::Engine& p_engine)
{
    return engine::GetOwned<SaveData>(p_engine);
}

// Leaves m_filePath empty, which makes FilePath ask the storage. The pointer is not owned, so the
// engine's Storage has to outlive this store.
SaveData::SaveData(engine::Engine& p_engine) : m_storage(&p_engine.GetSubsystem<engine::Storage>())
{
    ResetData();
}

SaveData::SaveData(std::filesystem::path p_filePath) : m_filePath(std::move(p_filePath))
{
    ResetData();
}

// m_storage is null in a store made from a path, but such a store has m_filePath set and never
// gets to the second branch.
std::filesystem::path SaveData::FilePath() const
{
    return m_filePath ? *m_filePath : m_storage->DataDir() / SAVE_FILENAME;
}

void SaveData::ResetData()
{
    m_saveData = SaveDataFile{};
}

void SaveData::Load()
{
    // A hold from an earlier Load must be lifted before anything else, or the Save calls further
    // down would write nothing.
    m_writesHeld = false;
    // Reset before the first step that can fail, so that each early return leaves a fresh record
    // and not the progress from before this call.
    ResetData();
    std::filesystem::path path;
    try
    {
        path = FilePath();
    }
    catch (const std::exception& error)
    {
        HoldWrites(error.what());
        return;
    }
    std::error_code error;
    bool present = std::filesystem::exists(path, error);
    // A failed lookup is not the same as no file: treating it as absent would let Save write over
    // progress that may still be there.
    if (error)
    {
        HoldWrites("cannot look at " + path.string() + ": " + error.message());
        return;
    }
    if (!present)
    {
        Save();
        return;
    }
    try
    {
        // The assignment happens only once ReadFile has returned, so when it throws, the record
        // keeps the reset state.
        m_saveData = SaveDataSerializer::ReadFile(path);
    }
    catch (const std::system_error& fault)
    {
        // Not read is not damaged: the file may hold good progress once the fault is gone.
        HoldWrites(fault.what());
    }
    catch (const SaveFormatError& fault)
    {
        // When the damaged file could not be moved, KeepDamagedFile has already held the writes,
        // and the file must stay untouched.
        if (KeepDamagedFile(path, fault.what()))
            Save();
    }
}

void SaveData::HoldWrites(const std::string& p_why)
{
    m_writesHeld = true;
    engine::Log::Error("save file not read (", p_why, "); playing from a fresh start without saving over it");
    Raise(MSG_UNREADABLE);
}

// The serial goes up even when the message is the same as before, so two failed saves in a row
// still count as two problems.
void SaveData::Raise(const char* p_message)
{
    m_problem.Message = p_message;
    ++m_problem.Serial;
}

bool SaveData::KeepDamagedFile(const std::filesystem::path& p_path, const char* p_fault)
{
    // The name in the data folder is what moves aside, never what a link points to: a link kept
    // as data.dat.damaged still leads to the damaged bytes, and the fresh save is made in the
    // folder, so nothing outside it is renamed or replaced.
    std::filesystem::path folder = p_path.parent_path();
    const std::string name = p_path.filename().string();
    // Never replace an earlier damaged file: each one may still hold progress worth recovering.
    for (long n = 1;; ++n)
    {
        std::string kept = name + (n == 1 ? std::string(".damaged") : ".damaged." + std::to_string(n));
        // The move itself reports a taken name, so no separate existence test is needed whose
        // answer could be outdated by the time of the move.
        if (engine::FileMover::MoveNoReplaceWithin(folder, name, kept))
        {
            engine::Log::Error("save file ", p_path.string(), " does not decode (", p_fault, "); kept it as ",
                               (folder / kept).string(), " and started from a fresh save");
            Raise(MSG_DAMAGED);
            return true;
        }
        // Only a taken name leads to the next number; any other error would come back for each
        // name and keep the loop running. errno still belongs to the move here, so no other call
        // should come in between.
        if (errno != EEXIST)
        {
            HoldWrites(std::string("it does not decode (") + p_fault + ") and cannot be moved to " +
                       (folder / kept).string() + ": " + std::strerror(errno));
            return false;
        }
    }
}

void SaveData::Save()
{
    if (m_writesHeld)
    {
        // No Problem is raised here, because HoldWrites raised one when the hold began.
        engine::Log::WarningOnce("SaveData.WritesHeld",
                                 "progress not saved: the save file could not be read");
        return;
    }
    std::filesystem::path path;
    try
    {
        path = FilePath();
        // The bytes are complete before the writer is called, so a failure while building them
        // leaves the file as it was.
        engine::AtomicFileWriter::Write(path, SaveDataSerializer::Serialize(m_saveData));
        // The callback captures this, so the store must still exist whenever it is called.
        engine::DurableStorage::Persist([this] { Raise(MSG_SAVE_FAILED); });
    }
    catch (const engine::AtomicWriteError& error)
    {
        if (error.Replaced())
        {
            // The new file is in place; only its durability across a power cut is in doubt.
            engine::Log::Warning("progress saved to ", path.string(),
                                 ", but not yet safely on disk: ", error.what());
            return;
        }
        engine::Log::Error("progress not saved, the previous save file is kept: ", error.what());
        Raise(MSG_SAVE_FAILED);
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("progress not saved: ", error.what());
        Raise(MSG_SAVE_FAILED);
    }
}

// Both lookups use at, so a character or level outside the arrays throws std::out_of_range; a
// negative level becomes a huge index in the cast and throws too.
SaveData::StageInfo& SaveData::Stage(CharacterId p_character, int p_level)
{
    return m_saveData.CharacterSets.at(static_cast<std::size_t>(p_character))
        .Stages.at(static_cast<std::size_t>(p_level));
}

const SaveData::StageInfo& SaveData::Stage(CharacterId p_character, int p_level) const
{
    return m_saveData.CharacterSets.at(static_cast<std::size_t>(p_character))
        .Stages.at(static_cast<std::size_t>(p_level));
}

void SaveData::SetStageInfo(CharacterId p_characterId, int p_stageId, int p_goal, int p_stars)
{
    if (p_stageId < 0)
        return;
    StageInfo& stage = Stage(p_characterId, p_stageId);
    // The stored pair always comes from one run: beating either value replaces both.
    if (stage.Goal < p_goal || stage.Stars < p_stars)
    {
        // Stored 10 goals with 3 stars give way to 12 goals with 2 stars, since the higher goal
        // count alone is enough.
        stage.Goal = p_goal;
        stage.Stars = p_stars;
    }
}

void SaveData::SetStagePlayed(CharacterId p_character, int p_level)
{
    Stage(p_character, p_level).IsNew = false;
}

bool SaveData::UnlockStage(CharacterId p_character, int p_level)
{
    StageInfo& stage = Stage(p_character, p_level);
    if (stage.IsUnlocked)
        return false;
    stage.IsUnlocked = true;
    return true;
}

SaveData::StageInfo SaveData::GetStageState(CharacterId p_character, int p_level) const
{
    return Stage(p_character, p_level);
}

bool SaveData::RestoreEarnedUnlocks(const std::vector<UnlockRule>& p_rules)
{
    bool changed = false;
    for (const UnlockRule& rule : p_rules)
    {
        // The reference stays valid while UnlockStage changes other stages, as the records sit in
        // fixed arrays.
        const StageInfo& stage = Stage(rule.Character, rule.Level);
        // 0 goals and 0 stars is also what a stage never finished holds: only a result tells.
        if (stage.Goal <= 0 && stage.Stars <= 0)
            continue;
        // UnlockStage has to stand to the left of the ||: the other way round, the first change
        // would short-circuit the calls for the remaining stages.
        for (const auto& [character, level] : rule.Unlocks)
            changed = UnlockStage(character, level) || changed;
    }
    for (int c = 0; c < CHARACTER_COUNT; ++c)
    {
        auto character = static_cast<CharacterId>(c);
        // Both tests are false for an image already unlocked, so a second call with the same
        // results changes nothing and does not save again.
        if (CanUnlockNormalCG(character))
        {
            SetNormalCgUnlocked(character);
            changed = true;
        }
        if (CanUnlockSpecialCG(character))
        {
            SetSpecialCgUnlocked(character);
            changed = true;
        }
    }
    if (changed)
    {
        engine::Log::Info("restored the unlocks that the stored results earned");
        Save();
    }
    return changed;
}

// One stage below the mark is enough to refuse: stars of 3, 3 and 2 reach 2 but not 3.
bool SaveData::AllStagesReach(CharacterId p_characterId, int p_stars) const
{
    for (int level = 0; level < STAGES_PER_CHARACTER; ++level)
        if (Stage(p_characterId, level).Stars < p_stars)
            return false;
    return true;
}

bool SaveData::CanUnlockNormalCG(CharacterId p_characterId) const
{
    return !IsCgUnlocked(GetNormalCgIndex(p_characterId)) && AllStagesReach(p_characterId, 2);
}

bool SaveData::CanUnlockSpecialCG(CharacterId p_characterId) const
{
    return !IsCgUnlocked(GetSpecialCgIndex(p_characterId)) && AllStagesReach(p_characterId, 3);
}

} // namespace game

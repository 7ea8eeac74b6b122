#include "game/progress/SaveData.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"
#include "engine/serial/AtomicFileWriter.h"
#include "game/progress/SaveDataSerializer.h"

namespace game
{

SaveData& SaveData::Instance()
{
    static SaveData s_instance;
    return s_instance;
}

SaveData::SaveData()
{
    ResetData();
}

SaveData::SaveData(std::filesystem::path p_filePath) : m_filePath(std::move(p_filePath))
{
    ResetData();
}

std::filesystem::path SaveData::FilePath() const
{
    return m_filePath ? *m_filePath : engine::AppDirs::DataDir() / SAVE_FILENAME;
}

void SaveData::ResetData()
{
    m_saveData = SaveDataFile{};
}

void SaveData::Load()
{
    std::filesystem::path path = FilePath();
    std::error_code error;
    if (!std::filesystem::exists(path, error) && !error)
    {
        ResetData();
        Save();
        return;
    }
    try
    {
        m_saveData = SaveDataSerializer::ReadFile(path);
    }
    catch (const SaveFormatError& fault)
    {
        KeepDamagedFile(path, fault.what());
        ResetData();
        Save();
    }
}

void SaveData::KeepDamagedFile(const std::filesystem::path& p_path, const char* p_fault)
{
    // Never replace an earlier damaged file: each one may still hold progress worth recovering.
    std::filesystem::path kept = p_path;
    kept += ".damaged";
    std::error_code error;
    for (int n = 2; std::filesystem::exists(kept, error) && n <= 100; ++n)
    {
        kept = p_path;
        kept += ".damaged." + std::to_string(n);
    }
    std::filesystem::rename(p_path, kept, error);
    if (error)
    {
        std::error_code copyError;
        std::filesystem::copy_file(p_path, kept, std::filesystem::copy_options::overwrite_existing,
                                   copyError);
        if (copyError)
        {
            engine::Log::Error("save file ", p_path.string(), " does not decode (", p_fault,
                               ") and cannot be kept aside (", copyError.message(),
                               "); starting from a fresh save");
            return;
        }
    }
    engine::Log::Error("save file ", p_path.string(), " does not decode (", p_fault, "); kept it as ",
                       kept.string(), " and started from a fresh save");
}

void SaveData::Save()
{
    try
    {
        engine::AtomicFileWriter::Write(FilePath(), SaveDataSerializer::Serialize(m_saveData));
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("progress not saved, the previous save file is kept: ", error.what());
    }
}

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

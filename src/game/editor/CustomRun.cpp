#include "game/editor/CustomRun.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/context/DataAssets.h"
#include "game/editor/CustomLevels.h"

namespace game
{

const LevelInfoObject& CustomRun::Prepare(std::string p_name, std::string p_text, CharacterId p_character,
                                          ScreenId p_leaveTo, std::filesystem::path p_folder)
{
    m_entry = LevelInfoObject{};
    if (const LevelInfoObject* first = DataAssets::FindLevel(m_engine, p_character, 0))
    {
        m_entry.Background = first->Background;
        m_entry.Landmarks = first->Landmarks;
    }
    m_entry.Name = "LevelInfo/" + p_name;
    m_entry.Character = p_character;
    m_entry.LevelId = 0;
    m_entry.LevelFileId = 0; // the one level of the loader's list the action screen is given
    m_entry.Custom = true;
    m_entry.LeaveTo = p_leaveTo;
    m_name = std::move(p_name);
    m_text = std::move(p_text);
    m_folder = std::move(p_folder);
    return m_entry;
}

void CustomRun::KeepResult(int p_stars)
{
    if (m_folder.empty())
        return;
    try
    {
        CustomLevels::RecordStars(m_folder, m_name, p_stars);
    }
    catch (const std::exception& error)
    {
        engine::Log::Write(engine::LogLevel::Error,
                           "the best of " + m_name + " was not kept: " + error.what());
    }
}

} // namespace game

/*
 * Keeps one game-wide context object alive across scene changes and starts the game's services
 * from it. Awake claims the shared pointer or destroys the newcomer, and Start does its work only
 * for the object that holds the claim. The character's game info is loaded on first use and then
 * kept.
 */
#include "game/run/Global.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/progress/SaveData.h"
#include "game/run/DataAssets.h"
#include "game/run/GameSettings.h"
#include "game/social/AnalyticsWrapper.h"


namespace game
{

std::string Global::GetJpName(const engine::Engine& p_engine, CharacterId p_character)
{
    int index = static_cast<int>(p_character);
    // An id outside the character range falls back to Tovia, so the name lookup below gets a valid
    // one.
    if (index < 0 || index >= CHARACTER_COUNT)
        p_character = CharacterId::Tovia;
    std::string path = "GameInfo/" + std::string(CharacterName(p_character));
    const CharacterGameInfo* info = p_engine.GetResources().LoadAsset<CharacterGameInfo>(path);
    if (info == nullptr || info->DisplayName.empty())
        throw DataAssetError(path + ": no display name (the character's game info is not loaded)");
    return info->DisplayName;
}

const CharacterGameInfo* Global::CurrentGameInfo()
{
    if (m_currentGameInfo != nullptr)
        return m_currentGameInfo;
    CharacterId character = CurrentCharacter();
    if (character == CharacterId::None)
        return nullptr;
    // A null result is not remembered as a failure: the next call tries to load again.
    m_currentGameInfo = GetEngine().GetResources().LoadAsset<CharacterGameInfo>(
        "GameInfo/" + std::string(CharacterName(character)));
    return m_currentGameInfo;
}

void Global::Awake()
{
    if (s_instance != nullptr && s_instance != this)
    {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    s_instance = this;
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void Global::Start()
{
    // A duplicate must not load the save or start the services a second time.
    if (s_instance != this)
        return;
    GetEngine().GetSubsystem<engine::Input>().SetMultiTouchEnabled(false);
    SaveData::Instance().Load();
    // Works on the loaded progress, so it has to follow Load.
    SaveData::Instance().RestoreEarnedUnlocks(UnlockRules());
    GameSettings::Load();
    AnalyticsWrapper::Instance().Init();
    engine::Platform::GetSocialKit()->Initialize();
}

std::vector<SaveData::UnlockRule> Global::UnlockRules() const
{
    std::vector<SaveData::UnlockRule> rules;
    for (int c = 0; c < CHARACTER_COUNT; ++c)
        for (int level = 0; level < STAGES_PER_CHARACTER; ++level)
            if (const LevelInfoObject* entry = DataAssets::FindLevel(GetEngine(), static_cast<CharacterId>(c), level))
            {
                // A level that unlocks nothing still gets a rule, with an empty list. Levels
                // without an entry are skipped.
                SaveData::UnlockRule rule{entry->Character, entry->LevelId, {}};
                for (const LevelInfoObject* unlock : entry->Unlocks)
                    if (unlock != nullptr)
                        rule.Unlocks.emplace_back(unlock->Character, unlock->LevelId);
                rules.push_back(std::move(rule));
            }
    return rules;
}

void Global::OnDestroy()
{
    // A duplicate being destroyed must not clear the pointer to the live object.
    if (s_instance == this)
        s_instance = nullptr;
}

} // namespace game

/*
 * Keeps the one game-wide object that survives scene changes and runs the start-up: save data,
 * settings, analytics and social kit. Awake claims the sole place or destroys the newcomer, and
 * Start works only for the holder. It also looks up character information and builds the unlock
 * rules from the registered levels.
 */
#include "game/context/Global.h"

#include "engine/core/Engine.h"
#include "engine/core/Owned.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "game/context/DataAssets.h"
#include "game/context/GameSettings.h"
#include "game/progress/SaveData.h"
#include "game/social/AnalyticsWrapper.h"

namespace game
{

Global* Global::Instance(const engine::Engine& p_engine)
{
    return engine::SoleInstance<Global>::Of(p_engine);
}

std::string Global::GetJpName(const engine::Engine& p_engine, CharacterId p_character)
{
    // None (-1) and values past the last character fall back to Tovia, so the path always names a
    // real character.
    int index = static_cast<int>(p_character);
    if (index < 0 || index >= CHARACTER_COUNT)
        p_character = CharacterId::Tovia;
    std::string path = "GameInfo/" + std::string(CharacterName(p_character));
    const CharacterGameInfo* info = p_engine.GetResources().LoadAsset<CharacterGameInfo>(path);
    if (info == nullptr || info->DisplayName.empty())
        throw DataAssetError(path + ": no display name (the character's game info is not loaded)");
    return info->DisplayName;
}

// The first info found is kept and returned from then on, without asking for the character again
// while m_currentGameInfo is set. A null result is not kept, so the next call looks again.
const CharacterGameInfo* Global::CurrentGameInfo()
{
    if (m_currentGameInfo != nullptr)
        return m_currentGameInfo;
    CharacterId character = CurrentCharacter();
    if (character == CharacterId::None)
        return nullptr;
    m_currentGameInfo = GetEngine().GetResources().LoadAsset<CharacterGameInfo>(
        "GameInfo/" + std::string(CharacterName(character)));
    return m_currentGameInfo;
}

void Global::Awake()
{
    if (!GetEngine().GetSubsystem<engine::SoleInstance<Global>>().Claim(*this))
    {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    GetEngine().DontDestroyOnLoad(GetGameObject());
}

void Global::Start()
{
    // Keeps a duplicate refused in Awake from loading the save data and settings a second time.
    if (Instance(GetEngine()) != this)
        return;
    GetEngine().GetSubsystem<engine::Input>().SetMultiTouchEnabled(false);
    SaveData::Instance(GetEngine()).Load();
    // Follows Load, so that the unlocks are restored on the loaded progress. The levels must be
    // registered by now, or the rules come out empty.
    SaveData::Instance(GetEngine()).RestoreEarnedUnlocks(UnlockRules());
    GameSettings::Instance(GetEngine()).Load();
    AnalyticsWrapper::Instance(GetEngine()).Init();
    engine::Platform::GetSocialKit()->Initialize();
}

std::vector<SaveData::UnlockRule> Global::UnlockRules() const
{
    std::vector<SaveData::UnlockRule> rules;
    for (int c = 0; c < CHARACTER_COUNT; ++c)
        for (int level = 0; level < STAGES_PER_CHARACTER; ++level)
            if (const LevelInfoObject* entry =
                    DataAssets::FindLevel(GetEngine(), static_cast<CharacterId>(c), level))
            {
                // An entry that unlocks nothing still gets a rule, with an empty list. Character
                // and stage pairs without an entry get none.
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
    GetEngine().GetSubsystem<engine::SoleInstance<Global>>().Release(*this);
}

} // namespace game

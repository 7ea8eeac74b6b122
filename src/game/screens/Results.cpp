/*
 * Runs the results sequence as a state machine that the window's clip events, Update and the
 * popups' hide callbacks push forward in turn. Show fills the window, keeps the star count and
 * target, and stores newly opened levels. A clip event then brings STATE_NUMBERS, Update counts up
 * and hands the stars to the animator, and a later event enters the unlock states. From there each
 * popup's closing calls NextState again until STATE_END. Show has to come first, because the later
 * steps read the members it sets.
 */
#include "game/screens/Results.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"
#include "game/context/Global.h"
#include "game/hud/Number.h"
#include "game/progress/SaveData.h"
#include "game/screens/Popup.h"

namespace game
{

namespace
{

// Null without a Global or a current game info; callers then leave the pictures as they are.
const CharacterGameInfo* GameInfo(const engine::Engine& p_engine)
{
    Global* global = Global::Instance(p_engine);
    return global != nullptr ? global->CurrentGameInfo() : nullptr;
}

CharacterId CurrentCharacter(const engine::Engine& p_engine)
{
    Global* global = Global::Instance(p_engine);
    return global != nullptr ? global->CurrentCharacter() : CharacterId::None;
}

} // namespace

Results::Results()
{
    // The event's integer is taken as the state unchecked, so the numbers in the clips must match
    // the State enum: 2 starts the count, 4 the unlocks.
    RegisterOperation("NextState", [this](const engine::OperationArgs& p_args)
                      { NextState(static_cast<State>(p_args.intValue)); });
    RegisterOperation("UpdateCharacterSprite",
                      [this](const engine::OperationArgs&) { UpdateCharacterSprite(); });
    RegisterOperation("PlayStarBurst",
                      [this](const engine::OperationArgs& p_args) { PlayStarBurst(p_args.intValue); });
}

void Results::Show(CharacterId p_character, int p_count, int p_totalCount, int p_numStars)
{
    if (m_window)
        m_window->SetActive(true);
    m_state = STATE_SHOW;
    m_character = p_character;
    const CharacterGameInfo* info = GameInfo(GetEngine());
    if (m_characterImage && info != nullptr)
        m_characterImage->SetSprite(info->ResultSpriteNormal);
    if (m_animator)
        m_animator->SetTrigger(SHOW_TRIGGER);
    if (m_goalNumDisplay)
        m_goalNumDisplay->Value = 0;
    if (m_totalNumDisplay)
        m_totalNumDisplay->Value = p_totalCount;
    m_numStars = p_numStars;
    m_targetCount = p_count;

    // Levels are unlocked here, before any popup; STATE_UNLOCK_LEVEL only reads the flag to decide
    // on the notice. One level that was still locked is enough to raise it, and the store is then
    // saved once for the whole list.
    Global* global = Global::Instance(GetEngine());
    const LevelInfoObject* level = global != nullptr ? global->CurrentLevelInfo() : nullptr;
    if (level != nullptr)
        for (const LevelInfoObject* unlock : level->Unlocks)
            if (unlock != nullptr &&
                SaveData::Instance(GetEngine()).UnlockStage(unlock->Character, unlock->LevelId))
                m_wasLevelUnlocked = true;
    if (m_wasLevelUnlocked)
        SaveData::Instance(GetEngine()).Save();
}

void Results::Update()
{
    if (m_state != STATE_NUMBERS)
        return;
    // The step scales with the target, so the count takes about one second whatever its size: with
    // a target of 40 and frames of 0.02 s it grows by 0.8 a frame and ends after about 50. A
    // target of 0 is reached on the first update.
    m_currentCount += GetTime().DeltaTime() * static_cast<float>(m_targetCount);
    if (m_currentCount >= static_cast<float>(m_targetCount))
    {
        // Writes the target itself, since the running count may have overshot it.
        if (m_goalNumDisplay)
            m_goalNumDisplay->Value = m_targetCount;
        if (m_animator)
            m_animator->SetInteger(STARS_PARAMETER, m_numStars);
        // Leaving STATE_NUMBERS makes this branch run once per count.
        m_state = STATE_BANNER;
    }
    else if (m_goalNumDisplay)
    {
        // The fraction is cut off, so 12.8 shows as 12 and the full number appears only at the
        // end.
        m_goalNumDisplay->Value = static_cast<std::int32_t>(m_currentCount);
    }
}

void Results::UpdateCharacterSprite()
{
    const CharacterGameInfo* info = GameInfo(GetEngine());
    if (info == nullptr)
        return;
    engine::SpritePtr message;
    switch (m_numStars)
    {
    case 0:
        if (m_characterImage)
            m_characterImage->SetSprite(info->ResultSpriteSad);
        message = info->ResultMessageFail;
        break;
    // One star changes only the message; the picture stays the normal one set by Show.
    case 1:
        message = info->ResultMessageSuccess;
        break;
    case 2:
        if (m_characterImage)
            m_characterImage->SetSprite(info->ResultSpriteHappy);
        message = info->ResultMessageSuccess;
        break;
    // Three stars or more.
    default:
        if (m_characterImage)
            m_characterImage->SetSprite(info->ResultSpriteHappy);
        message = info->ResultMessageBigSuccess;
        break;
    }
    if (m_characterMessage)
    {
        m_characterMessage->SetSprite(message);
        m_characterMessage->SetNativeSize();
    }
}

void Results::PlayStarBurst(int p_index)
{
    if (p_index < 0 || static_cast<size_t>(p_index) >= m_starBursts.size() ||
        !m_starBursts[static_cast<size_t>(p_index)])
        return;
    for (engine::ParticleSystem* particles :
         m_starBursts[static_cast<size_t>(p_index)]->GetComponentsInChildren<engine::ParticleSystem>())
        particles->Play();
}

std::function<void()> Results::Continue(State p_state)
{
    // The popups may outlive this component by a frame when the screen goes away.
    return [self = engine::Ref<Results>(this), p_state]
    {
        if (self)
            self->NextState(p_state);
    };
}

// The three tests are deliberately not else-ifs: a state with nothing to present moves m_state on
// and the next test picks it up in the same call. Entering at 4 with nothing unlocked therefore
// reaches 7 at once, while an open popup returns early and waits. Other states are just stored,
// and Update reacts to STATE_NUMBERS.
void Results::NextState(State p_state)
{
    m_state = p_state;
    const CharacterId character = CurrentCharacter(GetEngine());
    SaveData& save = SaveData::Instance(GetEngine());

    if (m_state == STATE_UNLOCK_NORMAL)
    {
        if (character != CharacterId::None && save.CanUnlockNormalCG(character))
        {
            // Set before each Show because the popup keeps its callback and serves both rewards.
            // When the special image follows, this runs inside the popup's own hide callback, and
            // Popup's show count then keeps it marked as showing.
            m_rewardPopup->OnHide = Continue(STATE_UNLOCK_SPECIAL);
            m_rewardPopup->Show(character, 0);
            // Stored while the popup is opening, not when it closes, so the unlock does not depend
            // on the player dismissing it.
            save.SetCgUnlocked(SaveData::GetNormalCgIndex(character));
            save.Save();
            return;
        }
        m_state = STATE_UNLOCK_SPECIAL;
    }
    if (m_state == STATE_UNLOCK_SPECIAL)
    {
        if (character != CharacterId::None && save.CanUnlockSpecialCG(character))
        {
            m_rewardPopup->OnHide = Continue(STATE_UNLOCK_LEVEL);
            // 1 is the special image's index in the game info's reward list, as 0 is the normal
            // one's.
            m_rewardPopup->Show(character, 1);
            save.SetCgUnlocked(SaveData::GetSpecialCgIndex(character));
            save.Save();
            return;
        }
        m_state = STATE_UNLOCK_LEVEL;
    }
    if (m_state == STATE_UNLOCK_LEVEL)
    {
        if (m_wasLevelUnlocked)
        {
            m_newLevelsPopup->OnHide = Continue(STATE_END);
            m_newLevelsPopup->Show();
            return;
        }
        m_state = STATE_END;
    }
}

} // namespace game

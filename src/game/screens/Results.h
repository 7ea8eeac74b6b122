#pragma once
// The results window of a run: counts the runners that reached the goal up from zero, hands
// the star count to the window's animation, shows the character's reaction, then walks through
// what the run unlocked, one popup at a time: the normal reward image, the special one, and a
// notice that new levels are open. Writes those unlocks to the progress store.
//
// The window's animator sits on this component's object (which stays active; the window below
// it is shown by Show) and calls the operations "NextState" (int: a State), "PlayStarBurst"
// (int: burst index) and "UpdateCharacterSprite" from its clip events.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "game/common/GameTypes.h"
#include "game/hud/Number.h"
#include "game/screens/Popup.h"
#include "game/screens/RewardPopup.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace game
{

class Results : public engine::Component
{
  public:
    enum State : std::int32_t
    {
        STATE_HIDDEN = 0,
        STATE_SHOW = 1,
        STATE_NUMBERS = 2,
        STATE_BANNER = 3,
        STATE_UNLOCK_NORMAL = 4,
        STATE_UNLOCK_SPECIAL = 5,
        STATE_UNLOCK_LEVEL = 6,
        STATE_END = 7
    };

    /// Animator trigger that opens the window and integer that starts the star sequence.
    static constexpr const char* SHOW_TRIGGER = "Show";
    static constexpr const char* STARS_PARAMETER = "Stars";

    /// Registers the operations the window's animation calls.
    Results();

    // Content references (not owned; they belong to the window's object tree).
    void SetWindow(engine::GameObject& p_window) { m_window = p_window; }
    void SetAnimator(engine::Animator& p_animator) { m_animator = p_animator; }
    void SetGoalNumDisplay(Number& p_number) { m_goalNumDisplay = p_number; }
    void SetTotalNumDisplay(Number& p_number) { m_totalNumDisplay = p_number; }
    /// One burst per star; each holds particle systems on itself or below it.
    void AddStarBurst(engine::GameObject& p_burst) { m_starBursts.emplace_back(p_burst); }
    void SetCharacterImage(engine::ui::Image& p_image) { m_characterImage = p_image; }
    void SetCharacterMessage(engine::ui::Image& p_image) { m_characterMessage = p_image; }
    /// The popup that presents an unlocked reward image.
    void SetRewardPopup(RewardPopup& p_popup) { m_rewardPopup = p_popup; }
    void SetNewLevelsPopup(Popup& p_popup) { m_newLevelsPopup = p_popup; }

    /// Opens the window for a finished run: p_count runners reached the goal of p_totalCount,
    /// earning p_numStars. Unlocks the levels the current level entry names (one save when any
    /// was locked). Called once per run.
    void Show(CharacterId p_character, int p_count, int p_totalCount, int p_numStars);
    /// Moves the sequence on; the unlock states open their popup or fall through at once.
    void NextState(State p_state);
    /// Picture and message for the run's stars.
    void UpdateCharacterSprite();
    /// Plays every particle system of burst p_index (an index without a burst does nothing).
    void PlayStarBurst(int p_index);

    State GetState() const { return m_state; }
    CharacterId GetCharacter() const { return m_character; }
    int NumStars() const { return m_numStars; }
    float CurrentCount() const { return m_currentCount; }
    int TargetCount() const { return m_targetCount; }
    bool WasLevelUnlocked() const { return m_wasLevelUnlocked; }

    void Update() override;

  private:
    /// A popup hide callback that moves the sequence on to p_state.
    std::function<void()> Continue(State p_state);

    engine::Ref<engine::GameObject> m_window;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<Number> m_goalNumDisplay;
    engine::Ref<Number> m_totalNumDisplay;
    std::vector<engine::Ref<engine::GameObject>> m_starBursts;
    engine::Ref<engine::ui::Image> m_characterImage;
    engine::Ref<engine::ui::Image> m_characterMessage;
    engine::Ref<RewardPopup> m_rewardPopup;
    engine::Ref<Popup> m_newLevelsPopup;

    State m_state = STATE_HIDDEN;
    CharacterId m_character = CharacterId::None;
    std::int32_t m_numStars = 0;
    float m_currentCount = 0.0f;
    std::int32_t m_targetCount = 0;
    bool m_wasLevelUnlocked = false;
};

} // namespace game

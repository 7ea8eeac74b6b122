#pragma once
// One level button of the level select. Locked until the screen makes it playable; a first tap
// highlights it, a tap on the highlighted button opens its briefing.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "game/common/GameTypes.h"
#include "game/context/LevelInfoObject.h"

#include <array>
#include <functional>

namespace game
{

class LevelListItem : public engine::Component
{
  public:
    /// Registers "Select" (the click), "Deselect" and "Activate".
    LevelListItem();

    // Content.
    void SetLevelInfo(const LevelInfoObject* p_info) { m_levelInfo = p_info; }
    void SetAnimator(engine::Animator* p_animator) { m_animator = p_animator; }
    void SetFilledStars(const std::array<engine::ui::Image*, 3>& p_stars);
    void SetNewBadge(engine::GameObject* p_badge, engine::Animator* p_animator);

    /// The entry this button stands for (content; may be null).
    const LevelInfoObject* LevelInfo() const { return m_levelInfo; }
    /// Copied from the entry on start.
    CharacterId Character() const { return m_character; }
    int Level() const { return m_level; }
    int LevelFileId() const { return m_levelFileId; }
    bool IsNew() const { return m_isNew; }
    engine::ui::Button* GetButton() const { return m_button.Get(); }
    engine::ui::Image* GetImage() const { return m_image.Get(); }

    /// Makes the button playable: its icon, stars, new badge and the action that opens its
    /// briefing (run by the second tap).
    void SetButtonActive(engine::SpritePtr p_sprite, bool p_isNew, int p_stars,
                         std::function<void()> p_action);
    /// Click: highlights the button, or opens the briefing when it is highlighted already.
    void Select();
    /// Removes the highlight.
    void Deselect();
    /// Runs the action given to SetButtonActive (nothing before that).
    void Activate();

    /// Takes the image and button of this object; a button starts non-interactable.
    void Awake() override;
    /// Copies character, level and file id from the entry. The screen's own start reads them.
    void Start() override;

  private:
    const LevelInfoObject* m_levelInfo = nullptr;
    CharacterId m_character = CharacterId::Tovia;
    int m_level = 0;
    int m_levelFileId = 0;
    engine::Ref<engine::Animator> m_animator;
    std::array<engine::Ref<engine::ui::Image>, 3> m_filledStars;
    engine::Ref<engine::GameObject> m_newBadge;
    engine::Ref<engine::Animator> m_newBadgeAnimator;
    engine::Ref<engine::ui::Image> m_image;
    engine::Ref<engine::ui::Button> m_button;
    std::function<void()> m_activateAction;
    bool m_isNew = false;
    bool m_listening = false;
};

} // namespace game

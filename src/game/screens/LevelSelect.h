#pragma once
// The level select: a large map page in a scroll view with one button per level. It opens
// centred on the level chosen last (or the starting level), shows arrows at the edges where more
// map lies, and opens the briefing card for the chosen level. The back key closes the card, or
// returns to the title.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "game/level/LevelMapLoader.h"
#include "game/screens/BackButton.h"
#include "game/screens/Briefing.h"
#include "game/screens/LevelListItem.h"

#include <vector>

namespace game
{

class LevelSelect : public engine::Component
{
  public:
    // Content.
    void SetBriefing(Briefing* p_briefing) { m_briefing = p_briefing; }
    /// The screen's way back to the title; the back key closes an open card first.
    void SetBackButton(BackButton& p_button);
    void SetLevelLoader(LevelMapLoader* p_loader) { m_LevelLoader = p_loader; }
    void SetViewport(engine::ui::RectTransform* p_viewport) { m_viewport = p_viewport; }
    void SetScrollPage(engine::ui::RectTransform* p_page) { m_scrollPage = p_page; }
    void SetArrows(engine::Animator* p_left, engine::Animator* p_bottom, engine::Animator* p_right,
                   engine::Animator* p_top);
    void SetButtonHolder(engine::ui::RectTransform* p_holder) { m_buttonHolder = p_holder; }
    /// Icons indexed by CharacterId value.
    void SetCharacterIcons(std::vector<engine::SpritePtr> p_icons) { m_characterIcons = std::move(p_icons); }
    void SetSelectSE(engine::AudioClipPtr p_clip) { m_selectSE = std::move(p_clip); }

    Briefing* GetBriefing() const { return m_briefing.Get(); }
    LevelListItem* SelectedLevelItem() const { return m_selectedLevelItem.Get(); }
    float MapLeft() const { return m_mapLeft; }
    float MapRight() const { return m_mapRight; }
    float MapTop() const { return m_mapTop; }
    float MapBottom() const { return m_mapBottom; }

    /// Chooses p_item's level (p_total pods) and opens its briefing on the far side.
    void SelectLevel(LevelListItem& p_item, int p_total);

    /// Reads every level file once, unlocks the starting level, makes the unlocked buttons
    /// playable, centres the page on the focus level and computes the scroll limits. Runs after
    /// the buttons' own Start.
    void Start() override;
    /// The edge arrows follow the page position.
    void LateUpdate() override;

  private:
    /// The back button's question: true when the press closed the card (or must not act).
    bool CloseFirst(BackButton::Press p_press);

    engine::Ref<Briefing> m_briefing;
    engine::Ref<LevelMapLoader> m_LevelLoader;
    engine::Ref<engine::ui::RectTransform> m_viewport;
    engine::Ref<engine::ui::RectTransform> m_scrollPage;
    engine::Ref<engine::Animator> m_arrowLeft;
    engine::Ref<engine::Animator> m_arrowBottom;
    engine::Ref<engine::Animator> m_arrowRight;
    engine::Ref<engine::Animator> m_arrowTop;
    engine::Ref<engine::ui::RectTransform> m_buttonHolder;
    std::vector<engine::SpritePtr> m_characterIcons;
    engine::AudioClipPtr m_selectSE;
    engine::Ref<LevelListItem> m_selectedLevelItem;
    float m_mapLeft = 0.0f;
    float m_mapRight = 0.0f;
    float m_mapTop = 0.0f;
    float m_mapBottom = 0.0f;
};

} // namespace game

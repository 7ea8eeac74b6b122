#pragma once
// The level briefing card: the character's picture, the best goal count, the level's number of
// pods and the stars earned. It slides in on the side away from the chosen button; the end of
// its closing animation switches its canvas off.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/common/GameTypes.h"
#include "game/hud/Number.h"

#include <array>
#include <vector>

namespace game
{

class Briefing : public engine::Component
{
  public:
    /// Registers "Hide" (content's close button) and "HideCanvas" (end of the closing clip).
    Briefing();

    // Content.
    void SetCanvas(engine::GameObject* p_canvas) { m_canvas = p_canvas; }
    void SetAnimator(engine::Animator* p_animator) { m_animator = p_animator; }
    void SetBackground(engine::ui::Image* p_image) { m_background = p_image; }
    /// Pictures indexed by CharacterId value.
    void SetBackgroundSprites(std::vector<engine::SpritePtr> p_sprites)
    {
        m_backgroundSprites = std::move(p_sprites);
    }
    void SetDisplays(Number* p_goal, Number* p_total);
    void SetStars(const std::array<engine::GameObject*, 3>& p_stars);

    /// True from Show until HideCanvas.
    bool IsShowing() const { return m_isShowing; }
    Number* GoalDisplay() const { return m_goalDisplay.Get(); }
    Number* TotalDisplay() const { return m_totalDisplay.Get(); }

    /// Opens the card; p_side -1 puts it on the left of the screen, +1 on the right.
    void Show(CharacterId p_character, int p_score, int p_total, int p_stars, int p_side);
    /// Starts closing the card and forgets the chosen level.
    void Hide();
    /// End of the closing animation: the card is gone.
    void HideCanvas();

  private:
    engine::Ref<engine::GameObject> m_canvas;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::ui::Image> m_background;
    std::vector<engine::SpritePtr> m_backgroundSprites;
    engine::Ref<Number> m_goalDisplay;
    engine::Ref<Number> m_totalDisplay;
    std::array<engine::Ref<engine::GameObject>, 3> m_stars;
    bool m_isShowing = false;
};

} // namespace game

#pragma once
// A button that holds its click back until its click animation has played: the release over
// the button fires "Clicked", plays the button's sound and switches the UI event dispatcher
// off; the animation's end event (OnClickAnimEnd) switches it on and runs the listeners.
#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

namespace game
{

class AnimButton : public engine::ui::Button
{
  public:
    /// Registers "OnClickAnimEnd", which the click animation's end event calls.
    AnimButton();

    bool IsAnimatingClick() const { return m_isAnimatingClick; }
    bool IsPointerOver() const { return m_isPointerOver; }

    void OnPointerDown(engine::ui::PointerEventData& p_data) override;
    void OnPointerUp(engine::ui::PointerEventData& p_data) override;
    void OnPointerEnter(engine::ui::PointerEventData& p_data) override;
    void OnPointerExit(engine::ui::PointerEventData& p_data) override;
    /// The immediate click is suppressed; OnClickAnimEnd delivers it.
    void OnPointerClick(engine::ui::PointerEventData& p_data) override;
    void OnClickAnimEnd();

    void Start() override;
    /// Cancels a click animation in progress (no click) and gives the dispatcher back.
    void OnDisable() override;

  private:
    void SetPressed(bool p_pressed);
    void GiveDispatcherBack();

    engine::Ref<engine::Animator> m_animator;
    bool m_isPointerOver = false;
    bool m_isAnimatingClick = false;
    engine::Ref<engine::ui::EventSystem> m_currentEventSystem;
};

} // namespace game

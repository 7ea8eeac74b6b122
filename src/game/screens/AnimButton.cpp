/*
 * Turns a press and release into a delayed click. A release over the button locks it and switches
 * the event dispatcher off, and the listeners run only when the animation's end event arrives. The
 * click flag ties the handlers together: while it is set, further presses and releases are
 * ignored, and disabling the button cancels the click.
 */
#include "game/screens/AnimButton.h"

#include "engine/core/Engine.h"
#include "game/screens/ButtonSE.h"
#include "game/screens/SoundManager.h"

namespace game
{

AnimButton::AnimButton()
{
    RegisterOperation("OnClickAnimEnd", [this](const engine::OperationArgs&) { OnClickAnimEnd(); });
}

void AnimButton::Start()
{
    m_animator = GetComponent<engine::Animator>();
    SetPressed(false);
}

void AnimButton::SetPressed(bool p_pressed)
{
    if (engine::Animator* animator = m_animator.Get())
        animator->SetBool("IsPressed", p_pressed);
}

void AnimButton::OnPointerDown(engine::ui::PointerEventData& p_data)
{
    if (m_isAnimatingClick)
        return;
    Button::OnPointerDown(p_data);
    SetPressed(true);
}

void AnimButton::OnPointerEnter(engine::ui::PointerEventData& p_data)
{
    Button::OnPointerEnter(p_data);
    m_isPointerOver = true;
}

void AnimButton::OnPointerExit(engine::ui::PointerEventData& p_data)
{
    Button::OnPointerExit(p_data);
    m_isPointerOver = false;
}

void AnimButton::OnPointerUp(engine::ui::PointerEventData& p_data)
{
    if (m_isAnimatingClick)
        return;
    Button::OnPointerUp(p_data);
    // Released elsewhere: the button just springs back, with no sound and no click.
    if (!m_isPointerOver)
    {
        SetPressed(false);
        return;
    }
    m_isAnimatingClick = true;
    SetInteractable(false);
    if (engine::Animator* animator = m_animator.Get())
        animator->SetTrigger("Clicked");
    // A ButtonSE on this object takes precedence over the shared button sound.
    if (ButtonSE* se = GetComponent<ButtonSE>())
        se->PlaySE();
    else if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayButtonSE();
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current(GetEngine());
    // Remembered so that the dispatcher switched off here is the one switched on again, whichever
    // is current by then.
    m_currentEventSystem = events;
    if (events != nullptr)
        events->SetEnabled(false);
    // Without an animator nothing would ever end the click.
    if (!m_animator)
        OnClickAnimEnd();
}

void AnimButton::OnPointerClick(engine::ui::PointerEventData& /*p_data*/) {}

void AnimButton::OnClickAnimEnd()
{
    // An end event that arrives after OnDisable cancelled the click stops here, so no listener
    // runs.
    if (!m_isAnimatingClick)
        return;
    // Before the listeners, so that they run with the dispatcher on and the button interactable.
    GiveDispatcherBack();
    SetInteractable(true);
    OnClick().Invoke();
    SetPressed(false);
    m_isAnimatingClick = false;
}

void AnimButton::OnDisable()
{
    Button::OnDisable();
    SetPressed(false);
    if (m_isAnimatingClick)
    {
        m_isAnimatingClick = false;
        SetInteractable(true);
        GiveDispatcherBack();
    }
}

void AnimButton::GiveDispatcherBack()
{
    if (engine::ui::EventSystem* events = m_currentEventSystem.Get())
        events->SetEnabled(true);
    // Makes a repeated call do nothing, as when a listener disables the button while the click
    // flag is still set.
    m_currentEventSystem.Reset();
}

} // namespace game

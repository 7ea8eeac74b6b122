#include "game/screens/Popup.h"

#include "engine/core/GameObject.h"

namespace game
{

namespace
{
constexpr const char* IS_SHOWING = "IsShowing";
}

Popup::Popup()
{
    RegisterOperation("OnHideAnimEnded", [this](const engine::OperationArgs&) { OnHideAnimEnded(); });
    RegisterOperation("Show", [this](const engine::OperationArgs&) { Show(); });
    RegisterOperation("Hide", [this](const engine::OperationArgs&) { Hide(); });
}

void Popup::Show()
{
    GetGameObject().SetActive(true);
    if (engine::Animator* animator = m_animator.Get())
        animator->SetBool(IS_SHOWING, true);
    m_isShowing = true;
    ++m_showCount;
}

void Popup::Hide()
{
    engine::Animator* animator = m_animator.Get();
    if (animator == nullptr)
    {
        if (m_isShowing)
            OnHideAnimEnded();
        return;
    }
    if (!animator->GetBool(IS_SHOWING))
        return;
    animator->SetBool(IS_SHOWING, false);
}

void Popup::OnHideAnimEnded()
{
    GetGameObject().SetActive(false);
    unsigned showsBefore = m_showCount;
    if (OnHide)
    {
        // A copy: the callback may assign OnHide, which would destroy the running function.
        std::function<void()> callback = OnHide;
        callback();
    }
    // A callback that showed the popup again leaves it showing.
    if (m_showCount == showsBefore)
        m_isShowing = false;
}

} // namespace game

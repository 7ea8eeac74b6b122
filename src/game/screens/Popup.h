#pragma once
// Base of every popup: an animated show and hide driven by the animator's bool "IsShowing",
// and a callback run when the hide animation has ended (UI flows continue from there).
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <functional>

namespace game
{

class Popup : public engine::Component
{
  public:
    /// Registers "OnHideAnimEnded" (the hide animation's last event), "Show" and "Hide".
    Popup();

    /// The popup's animator (content; usually on the popup's own object). Without one the
    /// popup shows and hides at once.
    void SetAnimator(engine::Animator* p_animator) { m_animator = p_animator; }
    engine::Animator* GetAnimator() const { return m_animator.Get(); }

    /// Activates the popup's object and plays the show animation.
    virtual void Show();
    /// Plays the hide animation unless it is already hiding (or hidden).
    void Hide();
    /// True from Show until the hide animation has ended.
    bool IsShowing() const { return m_isShowing; }
    /// End of the hide animation: deactivates the object and runs OnHide. Derived popups extend
    /// it (call the base last).
    virtual void OnHideAnimEnded();

    /// Run once each time the hide animation ends and kept afterwards. It may show this popup
    /// (or another) again; it may also replace itself.
    std::function<void()> OnHide;

  protected:
    engine::Ref<engine::Animator> m_animator;

  private:
    bool m_isShowing = false;
    unsigned m_showCount = 0; // tells OnHideAnimEnded whether OnHide showed the popup again
};

} // namespace game

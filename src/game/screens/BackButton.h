#pragma once
// A button that changes the screen on its click and on the device's back key. A screen with
// something to close first (a card, a full-screen image) or a rule of its own for the key says
// so through its close-first hook, which the button asks before it changes the screen.
#include "engine/core/Component.h"
#include "game/common/GameTypes.h"

#include <functional>

namespace game
{

class BackButton : public engine::Component
{
  public:
    /// What set the button off.
    enum class Press
    {
        Click,
        BackKey
    };
    /// Returns true when the screen dealt with the press itself; the screen then stays.
    using CloseFirst = std::function<bool(Press)>;

    explicit BackButton(ScreenId p_screenToLoad = ScreenId::SCREEN_TITLE) : m_screenToLoad(p_screenToLoad) {}

    ScreenId ScreenToLoad() const { return m_screenToLoad; }
    void SetScreenToLoad(ScreenId p_screen) { m_screenToLoad = p_screen; }
    void SetCloseFirst(CloseFirst p_closeFirst) { m_closeFirst = std::move(p_closeFirst); }
    void Activate();

    void Start() override;
    /// The back key activates it, whatever else is open on the screen, unless the screen's
    /// close-first hook takes the press.
    void Update() override;

  private:
    void Pressed(Press p_press);

    ScreenId m_screenToLoad;
    CloseFirst m_closeFirst;
};

} // namespace game

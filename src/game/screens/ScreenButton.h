#pragma once
// A button that changes the screen to its target (none: it does nothing).
#include "engine/core/Component.h"
#include "game/common/GameTypes.h"

namespace game
{

class ScreenButton : public engine::Component
{
  public:
    explicit ScreenButton(ScreenId p_screenToLoad = ScreenId::SCREEN_NONE) : m_screenToLoad(p_screenToLoad) {}

    ScreenId ScreenToLoad() const { return m_screenToLoad; }
    void OverrideScreenToLoad(ScreenId p_newScreenId) { m_screenToLoad = p_newScreenId; }
    void Activate();

    /// Takes the button of the object (adding one when there is none) and listens to it.
    void Start() override;

  private:
    ScreenId m_screenToLoad;
};

} // namespace game

#pragma once
// A button that changes the screen on its click and on the device's back key.
#include "engine/core/Component.h"
#include "game/common/GameTypes.h"

namespace game
{

class BackButton : public engine::Component
{
public:
    explicit BackButton(ScreenId p_screenToLoad = ScreenId::SCREEN_TITLE) : m_screenToLoad(p_screenToLoad) {}

    ScreenId ScreenToLoad() const { return m_screenToLoad; }
    void SetScreenToLoad(ScreenId p_screen) { m_screenToLoad = p_screen; }
    void Activate();

    void Start() override;
    /// The back key activates it, whatever else is open on the screen.
    void Update() override;

private:
    ScreenId m_screenToLoad;
};

} // namespace game

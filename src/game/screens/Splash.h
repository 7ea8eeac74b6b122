#pragma once
// The first screen: three seconds (not counted during a screen change), or until a tap or the
// back key, then the title.
#include "engine/core/Component.h"

namespace game
{

class Splash : public engine::Component
{
public:
    static constexpr float DURATION = 3.0f;

    float Timer() const { return m_timer; }
    void Skip();
    void Update() override;

private:
    float m_timer = DURATION;
};

} // namespace game

#pragma once
// The first screen: three seconds from when it is first drawn (not counted during a screen
// change), or until a tap or the back key, then the title.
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
    bool m_shown = false; // its first frame has begun (it is on screen from the second)
};

} // namespace game

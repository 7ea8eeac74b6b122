#pragma once
// The run's fast-forward: its button and the F key cycle 1x -> 2x -> 3x -> 1x. The speed is the
// number of whole frames the window runs for each one it shows (engine::Time::Speed), so every
// fixed step stays as long as at 1x and a run goes the same way at every speed.
//
// The run controller switches it off while the run is paused, lost or showing its results;
// switching it off puts the speed back to 1x, and while off neither the key nor the button act.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <array>

namespace game
{

class FastForward : public engine::Component
{
  public:
    /// The button's look at each speed, 1x first (content sets them; the image shows the speed).
    void SetLooks(engine::ui::Image& p_image, std::array<engine::SpritePtr, 3> p_looks);

    /// One speed on, from 3x back to 1x. Does nothing while switched off.
    void Cycle();
    int Speed() const;

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

  private:
    void SetSpeed(int p_speed);

    engine::Ref<engine::ui::Image> m_image;
    std::array<engine::SpritePtr, 3> m_looks;
};

} // namespace game

#pragma once
// Draws the particles of the ParticleSystem on the same object into its UI canvas, so that
// bursts on a window appear over the window instead of behind it in the world. The particle
// system keeps simulating as usual; give the object the "UI" layer so world cameras skip it.
#include "engine/ui/Graphic.h"

namespace game
{

class UiParticleGraphic : public engine::ui::Graphic
{
  public:
    /// Particles never take pointer hits.
    UiParticleGraphic() { SetRaycastTarget(false); }

    bool HitTest(engine::Vec2 /*p_localPoint*/) const override { return false; }
    /// Particle positions in local simulation space are the rect's own space, in UI units.
    void Draw(engine::ui::UiRenderer& p_renderer) override;
};

} // namespace game

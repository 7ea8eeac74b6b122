#pragma once
// The bomb's overlay on the screen's UI canvas: a character picture that bursts. Its animation
// (content) calls PlayBurstParticles, OnExplodeEvent and OnAnimationEnd at its moments.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <functional>
#include <vector>

namespace engine
{
class ParticleSystem;
namespace ui
{
class Image;
}
} // namespace engine

namespace game
{

class BombEffect : public engine::Component
{
  public:
    engine::Ref<engine::ui::Image> m_bombImage;
    engine::Ref<engine::ParticleSystem> m_idleParticles;
    std::vector<engine::Ref<engine::ParticleSystem>> m_burstParticles;

    /// Invoked at the explosion. Set by whoever created the effect.
    const std::function<void()>& OnExploded() const { return m_OnExploded; }
    void SetOnExploded(std::function<void()> p_callback) { m_OnExploded = std::move(p_callback); }

    void SetBombImage(engine::SpritePtr p_sprite);
    /// The full-screen image that swallows touches while the play field is frozen; it lets them
    /// through again at the explosion, when play resumes under the fading overlay.
    void SetInputBlocker(engine::ui::Image* p_blocker);
    void PlayBurstParticles();
    void OnExplodeEvent();
    /// Removes the overlay.
    void OnAnimationEnd();

    /// Registers the three animation-event operations.
    void Awake() override;
    void Start() override;

  private:
    std::function<void()> m_OnExploded;
    engine::Ref<engine::ui::Image> m_inputBlocker;
};

} // namespace game

/*
 * Reads the live particles of the system on the same object and draws each as a textured rectangle
 * in the canvas. Size and colour are worked out from the particle's age at every draw; nothing is
 * written back to the system.
 */
#include "game/hud/UiParticleGraphic.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace game
{

void UiParticleGraphic::Draw(engine::ui::UiRenderer& p_renderer)
{
    auto* particles = GetComponent<engine::ParticleSystem>();
    if (particles == nullptr || particles->Particles().empty())
        return;
    const engine::ParticleSettings& settings = particles->Settings();
    const engine::Texture* texture = nullptr;
    engine::Rect uv{0.0f, 0.0f, 1.0f, 1.0f};
    if (const engine::SpritePtr& sprite = particles->GetSprite())
    {
        texture = sprite->GetTexture().get();
        engine::Rect rect = sprite->GetRect();
        float width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
        // The sprite may cover just part of its texture, so its rect is scaled to 0..1: x 128 and
        // width 64 in a texture 256 wide give 0.5 and 0.25.
        uv = {rect.x / width, rect.y / height, rect.width / width, rect.height / height};
    }
    else
    {
        texture = GetEngine().GetSubsystem<engine::RenderSystem>().DefaultParticleTexture().get();
    }
    const engine::Transform& transform = GetTransform();
    const engine::ui::RectTransform& rect = GetRectTransform();
    for (const engine::ParticleSystem::Particle& particle : particles->Particles())
    {
        float t = particle.age / particle.lifetime;
        // t goes from 0 at birth to 1 at the end of the lifetime. A size of 10 with an end
        // multiplier of 0.5 is 7.5 at t 0.5.
        float size = particle.size * engine::math::LerpUnclamped(1.0f, settings.endSizeMultiplier, t);
        if (size <= 0.0f)
            continue;
        // Particles simulated in world space are brought into this object's space; the others are
        // already in it.
        engine::Vec2 centre = particle.world
                                  ? transform.InverseTransformPoint(engine::Vec3(particle.position)).XY()
                                  : particle.position;
        // The graphic's own colour is a factor too, so tinting or fading the graphic affects its
        // particles.
        engine::Color color = particle.color * settings.colorOverLifetime.Evaluate(t) * GetColor();
        p_renderer.DrawRect(rect, {centre.x - size * 0.5f, centre.y - size * 0.5f, size, size}, texture, uv,
                            color);
    }
}

} // namespace game

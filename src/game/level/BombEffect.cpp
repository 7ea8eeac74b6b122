/*
 * Offers the burst, the explosion and the removal as named operations for animation events to
 * call. The idle particles start with the object, and the last event destroys it.
 */
#include "game/level/BombEffect.h"

#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Image.h"

namespace game
{

void BombEffect::Awake()
{
    // Callers find these operations by name, so a name changed here must also change in the
    // animation content.
    RegisterOperation("PlayBurstParticles", [this](const engine::OperationArgs&) { PlayBurstParticles(); });
    RegisterOperation("OnExplodeEvent", [this](const engine::OperationArgs&) { OnExplodeEvent(); });
    RegisterOperation("OnAnimationEnd", [this](const engine::OperationArgs&) { OnAnimationEnd(); });
}

void BombEffect::Start()
{
    if (m_idleParticles)
        m_idleParticles->Play();
}

void BombEffect::SetBombImage(engine::SpritePtr p_sprite)
{
    if (m_bombImage)
        m_bombImage->SetSprite(std::move(p_sprite));
}

void BombEffect::PlayBurstParticles()
{
    for (auto& system : m_burstParticles)
        if (system)
            system->Play();
}

void BombEffect::SetInputBlocker(engine::ui::Image* p_blocker)
{
    m_inputBlocker = p_blocker;
}

void BombEffect::OnExplodeEvent()
{
    // Opened before the callback, so code run by m_OnExploded already finds the blocker letting
    // touches through.
    if (m_inputBlocker)
        m_inputBlocker->SetRaycastTarget(false);
    if (m_OnExploded)
        m_OnExploded();
}

void BombEffect::OnAnimationEnd()
{
    GetEngine().Destroy(GetGameObject());
}

} // namespace game

/*
 * Plays or stops a list of particle systems, all together or one by index. Awake registers the
 * same four methods as named operations, which is how animation events reach them, and empty
 * references in the list are skipped.
 */
#include "game/drawing/ParticlePlayer.h"

#include "engine/render/ParticleSystem.h"

namespace game
{

void ParticlePlayer::Awake()
{
    RegisterOperation("Play", [this](const engine::OperationArgs&) { Play(); });
    RegisterOperation("Stop", [this](const engine::OperationArgs&) { Stop(); });
    RegisterOperation("PlayByIndex",
                      [this](const engine::OperationArgs& p_args) { PlayByIndex(p_args.intValue); });
    RegisterOperation("StopByIndex",
                      [this](const engine::OperationArgs& p_args) { StopByIndex(p_args.intValue); });
}

engine::ParticleSystem* ParticlePlayer::At(int p_index) const
{
    // With three systems, 0 to 2 pass while -1 and 3 give nullptr, which the callers take as
    // nothing to do.
    if (p_index < 0 || static_cast<size_t>(p_index) >= m_particles.size())
        return nullptr;
    return m_particles[static_cast<size_t>(p_index)].Get();
}

void ParticlePlayer::Play()
{
    for (auto& system : m_particles)
        if (system)
            system->Play();
}

void ParticlePlayer::Stop()
{
    for (auto& system : m_particles)
        if (system)
            system->Stop();
}

void ParticlePlayer::PlayByIndex(int p_index)
{
    if (engine::ParticleSystem* system = At(p_index))
        system->Play();
}

void ParticlePlayer::StopByIndex(int p_index)
{
    if (engine::ParticleSystem* system = At(p_index))
        system->Stop();
}

} // namespace game

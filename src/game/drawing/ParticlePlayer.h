#pragma once
// Plays and stops a fixed set of particle systems (bound to animation events in content).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class ParticleSystem;
}

namespace game
{

class ParticlePlayer : public engine::Component
{
  public:
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;

    void Play();
    void Stop();
    /// Nothing for an index outside the array.
    void PlayByIndex(int p_index);
    void StopByIndex(int p_index);

    /// Registers the four operations for animation events ("int" carries the index).
    void Awake() override;

  private:
    engine::ParticleSystem* At(int p_index) const;
};

} // namespace game

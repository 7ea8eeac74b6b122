#pragma once
// A pod of a level: a runner touching it (or the level releasing every pod on screen) releases
// one new runner; the pod then plays its pop animation and removes itself when it has ended.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/ParticleSystem.h"
#include "game/context/Run.h"

#include <vector>

namespace game
{

class Pod : public engine::Component, public RunPiece
{
  public:
    /// Set by content: the pod's animator (bool "mPopped", an event calling OnPopAnimEnd at the
    /// end of the pop) and the particle systems played at the pop.
    void SetAnimator(engine::Animator* p_animator) { m_Animator = p_animator; }
    void SetParticles(std::vector<engine::Ref<engine::ParticleSystem>> p_particles)
    {
        m_particles = std::move(p_particles);
    }

    /// Neither released nor finished popping.
    bool IsActive() const { return !m_IsActivated && !m_IsCollided; }
    /// The pop animation has ended; the pod removes itself at its next frame.
    void OnPopAnimEnd() { m_IsActivated = true; }

    bool IsCollided() const { return m_IsCollided; }
    bool IsActivated() const { return m_IsActivated; }
    engine::Vec2 ExitAngle() const { return m_ExitAngle; }
    /// The runner this pod released (null before, or once it is gone).
    engine::GameObject* SpawnedStickman() const { return m_SpawnedStickman.Get(); }

    /// Pops the pod and releases its runner launched along p_exitAngle. Callers check that the
    /// pod has not popped before.
    void Spawn(engine::Vec2 p_exitAngle);

    /// Registers OnPopAnimEnd for the animation event.
    void Awake() override;
    void Update() override;
    /// A runner entering the pod's trigger releases a runner launched away from it.
    void OnTriggerEnter2D(engine::Collider2D& p_other) override;

  private:
    engine::Ref<engine::Animator> m_Animator;
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
    bool m_IsActivated = false;
    bool m_IsCollided = false;
    engine::Vec2 m_ExitAngle;
    engine::Ref<engine::GameObject> m_SpawnedStickman;
};

} // namespace game

#include "game/level/Pod.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/ParticleSystem.h"
#include "game/runners/Stickman.h"

#include <cmath>
#include <stdexcept>

namespace game
{

void Pod::Awake()
{
    RegisterOperation("OnPopAnimEnd", [this](const engine::OperationArgs&) { OnPopAnimEnd(); });
}

void Pod::Spawn(engine::Vec2 p_exitAngle)
{
    Run* manager = GetRun();
    if (manager == nullptr)
        throw std::logic_error("a pod needs the run controller to release its runner");
    m_ExitAngle = p_exitAngle;
    if (engine::Animator* animator = m_Animator.Get())
        animator->SetBool("mPopped", true);
    for (const auto& particles : m_particles)
        if (engine::ParticleSystem* system = particles.Get())
            system->Play();
    engine::Vec3 position = GetTransform().Position();
    m_SpawnedStickman = manager->SpawnStickman({position.x, position.y}, m_ExitAngle).GetGameObject();
    m_IsCollided = true;
    // A popped pod reacts to no one: its trigger leaves the physics world at once rather than at
    // the end of the pop. Left in, every runner in a cluster of pods stays in touch with every
    // popped pod, and the step cost grows with the square of the crowd.
    for (engine::Collider2D* trigger : GetGameObject().GetComponents<engine::Collider2D>())
        trigger->SetEnabled(false);
}

void Pod::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    engine::GameObject& other = p_other.GetGameObject();
    if (m_IsCollided || !other.CompareTag("Player"))
        return;
    Run* manager = GetRun();
    if (&other == m_SpawnedStickman.Get() || manager == nullptr || manager->IsPaused())
        return;
    engine::Vec3 self = GetTransform().Position();
    engine::Vec3 toucher = other.GetTransform().Position();
    float angle = std::atan2(toucher.y - self.y, toucher.x - self.x);
    Spawn({-std::cos(angle), -std::sin(angle)});
}

void Pod::Update()
{
    if (m_IsActivated)
        GetEngine().Destroy(GetGameObject());
}

} // namespace game

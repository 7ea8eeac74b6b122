/*
 * Keeps the list of enabled animators and steps each live one per frame with scaled or real time,
 * and hands out controllers from a cache keyed by path.
 */
#include "engine/anim/AnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"

#include <algorithm>

namespace engine
{

std::shared_ptr<const AnimatorController> AnimationSystem::GetController(const std::string& p_path)
{
    auto it = m_controllers.find(p_path);
    if (it != m_controllers.end())
        return it->second;
    auto controller = AnimatorController::Load(m_engine.GetResources(), p_path);
    // Reached only when Load did not throw, so a failed load leaves no entry and the next request
    // tries again.
    m_controllers[p_path] = controller;
    return controller;
}

void AnimationSystem::Register(Animator& p_animator)
{
    m_animators.emplace_back(&p_animator);
}

void AnimationSystem::Unregister(Animator& p_animator)
{
    std::erase_if(m_animators, [&](const Ref<Animator>& ref) { return ref.Get() == &p_animator || !ref; });
}

void AnimationSystem::Animate(float p_deltaTime)
{
    // A copy: clip events may enable, disable, create or destroy animators.
    std::vector<Ref<Animator>> animators = m_animators;
    float unscaled = m_engine.GetTime().UnscaledDeltaTime();
    for (const Ref<Animator>& ref : animators)
    {
        // Checked at each turn, because an event fired by an earlier animator in this loop may
        // have destroyed or disabled this one.
        Animator* animator = ref.Get();
        if (animator == nullptr || !animator->IsActiveAndEnabled() ||
            animator->GetGameObject().IsDestroyPending())
            continue;
        float dt = animator->GetUpdateMode() == AnimatorUpdateMode::UnscaledTime ? unscaled : p_deltaTime;
        m_engine.Guard("Animator", [&] { animator->Advance(dt); });
    }
    std::erase_if(m_animators, [](const Ref<Animator>& ref) { return !ref; });
}

} // namespace engine

#pragma once
// Drives every enabled Animator once per frame (after coroutines, before LateUpdate) and
// caches controller files so that objects sharing one load it once.
#include "engine/anim/AnimatorController.h"
#include "engine/core/Object.h"
#include "engine/core/Subsystem.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine
{

class Animator;

class AnimationSystem final : public Subsystem
{
  public:
    explicit AnimationSystem(Engine& p_engine) : Subsystem(p_engine) {}

    /// The controller at resource path p_path, loaded on first use. Throws ResourceError.
    std::shared_ptr<const AnimatorController> GetController(const std::string& p_path);

    /// Animators add themselves when enabled and leave when disabled; game code never calls these.
    void Register(Animator& p_animator);
    void Unregister(Animator& p_animator);

    void Animate(float p_deltaTime) override;

  private:
    std::vector<Ref<Animator>> m_animators; // in enable order
    std::map<std::string, std::shared_ptr<const AnimatorController>> m_controllers;
};

} // namespace engine

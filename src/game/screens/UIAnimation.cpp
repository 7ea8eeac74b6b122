#include "game/screens/UIAnimation.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"

namespace game
{

void UIAnimation::Start()
{
    auto* animator = GetComponent<engine::Animator>();
    if (animator == nullptr)
        return;
    float length = animator->CurrentStateLength();
    // An empty or zero-length state has no clip to offset into.
    animator->SetFloat("Delay", length > 0.0f ? m_timeOffset / length : 0.0f);
}

} // namespace game

/*
 * Combines the settings of the enabled groups from an object up to the top of its hierarchy. The
 * three static queries share WalkGroups and compute afresh on each call, so a changed setting or
 * parent needs no notification.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"

namespace engine::ui
{

namespace
{
template <typename F> void WalkGroups(const GameObject& p_object, F&& p_visit)
{
    for (const Transform* t = &p_object.GetTransform(); t != nullptr; t = t->Parent())
    {
        for (CanvasGroup* group : t->GetGameObject().GetComponents<CanvasGroup>())
        {
            if (!group->IsEnabled())
                continue;
            p_visit(*group);
            // The test follows the visit, so the ignoring group itself still counts. With alpha
            // 0.8 below a group of 0.5 the result is 0.4, or 0.8 if the lower group ignores its
            // parents.
            if (group->IgnoresParentGroups())
                return;
        }
    }
}
} // namespace

void CanvasGroup::SetAlpha(float p_alpha)
{
    m_alpha = p_alpha < 0.0f ? 0.0f : (p_alpha > 1.0f ? 1.0f : p_alpha);
}

float CanvasGroup::EffectiveAlpha(const GameObject& p_object)
{
    float alpha = 1.0f;
    WalkGroups(p_object, [&](const CanvasGroup& group) { alpha *= group.m_alpha; });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& p_object)
{
    bool allowed = true;
    WalkGroups(p_object, [&](const CanvasGroup& group) { allowed = allowed && group.m_interactable; });
    return allowed;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& p_object)
{
    bool allowed = true;
    WalkGroups(p_object, [&](const CanvasGroup& group) { allowed = allowed && group.m_blocksRaycasts; });
    return allowed;
}

} // namespace engine::ui

#pragma once
// Fades and gates a whole UI subtree: its alpha multiplies every graphic below it, and it can
// make the controls below it non-interactable or transparent to the pointer.
#include "engine/core/Component.h"

namespace engine::ui
{

class CanvasGroup final : public Component
{
  public:
    float GetAlpha() const { return m_alpha; }
    void SetAlpha(float p_alpha);
    bool IsInteractable() const { return m_interactable; }
    void SetInteractable(bool p_interactable) { m_interactable = p_interactable; }
    bool BlocksRaycasts() const { return m_blocksRaycasts; }
    void SetBlocksRaycasts(bool p_blocks) { m_blocksRaycasts = p_blocks; }
    /// Groups above this one stop counting for this subtree.
    bool IgnoresParentGroups() const { return m_ignoreParentGroups; }
    void SetIgnoreParentGroups(bool p_ignore) { m_ignoreParentGroups = p_ignore; }

    /// Product of the alphas of the enabled groups on p_object and above it.
    static float EffectiveAlpha(const GameObject& p_object);
    /// False when an enabled group on or above p_object is not interactable.
    static bool AllowsInteraction(const GameObject& p_object);
    /// False when an enabled group on or above p_object lets the pointer through.
    static bool AllowsRaycasts(const GameObject& p_object);

  private:
    float m_alpha = 1.0f;
    bool m_interactable = true;
    bool m_blocksRaycasts = true;
    bool m_ignoreParentGroups = false;
};

} // namespace engine::ui

/*
 * Drops a click silently unless the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

namespace engine::ui
{

void Button::OnPointerClick(PointerEventData& /*p_data*/)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    m_onClick.Invoke();
}

} // namespace engine::ui

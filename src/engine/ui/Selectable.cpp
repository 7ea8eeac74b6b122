/*
 * Turns pointer events and the interactable flag into the tint of one graphic. The handlers record
 * whether the pointer is inside or down, then call UpdateVisual, which works the colour out afresh
 * from the whole state. Because that also runs on every Update, a change made elsewhere, such as
 * in a canvas group above, shows without a notification.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui
{

bool Selectable::IsInteractable() const
{
    return m_interactable && CanvasGroup::AllowsInteraction(GetGameObject());
}

void Selectable::SetInteractable(bool p_interactable)
{
    m_interactable = p_interactable;
    UpdateVisual();
}

void Selectable::SetTransition(SelectableTransition p_transition)
{
    m_transition = p_transition;
    // UpdateVisual leaves the graphic alone unless the transition is ColorTint, so the last state
    // colour has to be cleared here.
    if (Graphic* graphic = GetTargetGraphic();
        graphic != nullptr && p_transition == SelectableTransition::None)
        graphic->SetTint(Color::White());
    UpdateVisual();
}

void Selectable::SetTargetGraphic(Graphic* p_graphic)
{
    m_targetGraphic = p_graphic;
    m_hasTargetGraphic = true;
    UpdateVisual();
}

Graphic* Selectable::GetTargetGraphic() const
{
    // The flag tells a graphic set to null, which means no tint, from one never set, which falls
    // back to the object's own.
    return m_hasTargetGraphic ? m_targetGraphic.Get() : GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData& /*p_data*/)
{
    if (!IsInteractable())
        return;
    m_pointerDown = true;
    UpdateVisual();
}

void Selectable::OnPointerUp(PointerEventData& /*p_data*/)
{
    m_pointerDown = false;
    UpdateVisual();
}

void Selectable::OnPointerEnter(PointerEventData& /*p_data*/)
{
    m_pointerInside = true;
    UpdateVisual();
}

void Selectable::OnPointerExit(PointerEventData& /*p_data*/)
{
    m_pointerInside = false;
    UpdateVisual();
}

void Selectable::OnDisable()
{
    m_pointerDown = false;
    m_pointerInside = false;
    if (Graphic* graphic = GetTargetGraphic();
        graphic != nullptr && m_transition == SelectableTransition::ColorTint)
        graphic->SetTint(m_colors.normal);
}

void Selectable::UpdateVisual()
{
    if (m_transition != SelectableTransition::ColorTint)
        return;
    Graphic* graphic = GetTargetGraphic();
    if (graphic == nullptr)
        return;
    Color tint = m_colors.normal;
    // Disabled wins over any pointer state. A press held while the pointer is outside shows
    // normal, not pressed.
    if (!IsInteractable())
        tint = m_colors.disabled;
    else if (m_pointerDown && m_pointerInside)
        tint = m_colors.pressed;
    else if (m_pointerInside)
        tint = m_colors.highlighted;
    graphic->SetTint(tint);
}

} // namespace engine::ui

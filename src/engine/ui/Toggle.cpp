/*
 * A click flips the state through SetIsOn, which shows or hides the graphic before listeners run;
 * clicks on a disabled or non-interactable toggle are ignored.
 */
#include "engine/ui/Toggle.h"

#include "engine/ui/Graphic.h"

namespace engine::ui
{

void Toggle::SetIsOn(bool p_on, bool p_notify)
{
    if (m_isOn == p_on)
        return;
    m_isOn = p_on;
    ShowGraphic();
    if (p_notify)
        m_onValueChanged.Invoke(m_isOn);
}

void Toggle::SetGraphic(Graphic* p_graphic)
{
    m_graphic = p_graphic;
    // Matches the new graphic to the current state at once.
    ShowGraphic();
}

void Toggle::ShowGraphic()
{
    if (Graphic* graphic = m_graphic.Get())
        graphic->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& /*p_data*/)
{
    if (!IsActiveAndEnabled() || !IsInteractable())
        return;
    SetIsOn(!m_isOn);
}

} // namespace engine::ui

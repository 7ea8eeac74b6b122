/*
 * Maps pointer positions to a 0..1 value and that value back to handle anchors. A press or drag
 * goes through AlongTrack to a fraction of the track, MoveTo turns the wanted handle centre into a
 * value, and SetValue stores it, moves the handle and notifies listeners. The handle's anchors are
 * derived from value, size and direction, so anything else written to them is lost at the next
 * update.
 */
#include "engine/ui/Scrollbar.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

void Scrollbar::SetValue(float p_value, bool p_notify)
{
    float value = math::Clamp01(p_value);
    bool changed = value != m_value;
    m_value = value;
    UpdateVisuals();
    if (changed && p_notify)
        m_onValueChanged.Invoke(m_value);
}

void Scrollbar::SetSize(float p_size)
{
    m_size = math::Clamp01(p_size);
    UpdateVisuals();
}

void Scrollbar::SetDirection(UiDirection p_direction)
{
    m_direction = p_direction;
    UpdateVisuals();
}

void Scrollbar::SetHandleRect(RectTransform* p_handle)
{
    m_handle = p_handle;
    UpdateVisuals();
}

RectTransform* Scrollbar::Track() const
{
    if (RectTransform* handle = m_handle.Get())
        if (RectTransform* parent = handle->ParentRectTransform())
            return parent;
    return GetComponent<RectTransform>();
}

float Scrollbar::AlongTrack(Vec2 p_screen) const
{
    RectTransform* track = Track();
    if (track == nullptr)
        return 0.0f;
    Rect rect = track->GetRect();
    Vec2 local = Canvas::ScreenToLocalPoint(*track, p_screen);
    // Not clamped: a pointer past either end gives a fraction below 0 or above 1, which SetValue
    // clamps later. The tiny minimum avoids dividing by zero on a collapsed track.
    float t = IsVertical(m_direction) ? (local.y - rect.y) / std::max(rect.height, 1e-6f)
                                      : (local.x - rect.x) / std::max(rect.width, 1e-6f);
    return IsReversed(m_direction) ? 1.0f - t : t;
}

void Scrollbar::MoveTo(float p_handleCentre)
{
    float free = 1.0f - m_size;
    if (free <= 0.0f)
        return; // the handle fills the track: nothing to scroll
    // The centre can only travel from size/2 to 1 - size/2, and that span maps to 0..1. With size
    // 0.2, a centre at 0.3 gives (0.3 - 0.1) / 0.8 = 0.25.
    SetValue((p_handleCentre - m_size * 0.5f) / free);
}

void Scrollbar::OnPointerDown(PointerEventData& p_data)
{
    Selectable::OnPointerDown(p_data);
    if (!IsInteractable())
        return;
    float at = AlongTrack(p_data.position);
    float start = m_value * (1.0f - m_size);
    if (at >= start && at <= start + m_size)
    {
        // Remembering where the handle was grabbed keeps it from jumping to centre on the pointer
        // at the first drag.
        m_grabOffset = at - (start + m_size * 0.5f);
        return;
    }
    m_grabOffset = 0.0f;
    MoveTo(at);
}

void Scrollbar::OnInitializePotentialDrag(PointerEventData& /*p_data*/) {}

void Scrollbar::OnBeginDrag(PointerEventData& /*p_data*/) {}

void Scrollbar::OnDrag(PointerEventData& p_data)
{
    if (IsActiveAndEnabled() && IsInteractable())
        MoveTo(AlongTrack(p_data.position) - m_grabOffset);
}

void Scrollbar::UpdateVisuals()
{
    RectTransform* handle = m_handle.Get();
    if (handle == nullptr)
        return;
    float start = m_value * (1.0f - m_size);
    float end = start + m_size;
    if (IsReversed(m_direction))
    {
        // Mirrors the span: 0.2..0.4 becomes 0.6..0.8. The old start is still needed for the new
        // end, hence the temporary.
        float s = 1.0f - end;
        end = 1.0f - start;
        start = s;
    }
    Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
    (IsVertical(m_direction) ? lo.y : lo.x) = start;
    (IsVertical(m_direction) ? hi.y : hi.x) = end;
    handle->SetAnchors(lo, hi);
}

} // namespace engine::ui

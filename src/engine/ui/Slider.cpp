/*
 * Holds a value in a range and converts between it, a 0..1 fraction and the anchors of the fill
 * and handle. Pointer input becomes a fraction in UpdateDrag, then passes through
 * SetNormalizedValue to SetValue, the one place that clamps, stores, redraws and notifies. Unlike
 * a scrollbar, a press moves the value straight to the pointer, wherever it lands.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui
{

void Slider::SetRange(float p_min, float p_max)
{
    m_min = p_min;
    // An inverted range collapses to the minimum.
    m_max = p_max < p_min ? p_min : p_max;
    // Fits the current value into the new range; listeners are told if that changes it.
    SetValue(m_value);
}

void Slider::SetWholeNumbers(bool p_whole)
{
    m_wholeNumbers = p_whole;
    SetValue(m_value);
}

void Slider::SetDirection(UiDirection p_direction)
{
    m_direction = p_direction;
    UpdateVisuals();
}

float Slider::Clamp(float p_value) const
{
    float value = p_value < m_min ? m_min : (p_value > m_max ? m_max : p_value);
    return m_wholeNumbers ? std::round(value) : value;
}

void Slider::SetValue(float p_value, bool p_notify)
{
    float value = Clamp(p_value);
    bool changed = value != m_value;
    m_value = value;
    UpdateVisuals();
    if (changed && p_notify)
        m_onValueChanged.Invoke(m_value);
}

float Slider::GetNormalizedValue() const
{
    // An empty range reads as 0 instead of dividing by zero.
    return m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0f;
}

void Slider::SetNormalizedValue(float p_value, bool p_notify)
{
    // In a range of 10 to 20, 0.25 gives 12.5, which whole numbers round to 13.
    SetValue(m_min + (m_max - m_min) * math::Clamp01(p_value), p_notify);
}

void Slider::SetFillRect(RectTransform* p_fill)
{
    m_fill = p_fill;
    UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* p_handle)
{
    m_handle = p_handle;
    UpdateVisuals();
}

void Slider::OnPointerDown(PointerEventData& p_data)
{
    Selectable::OnPointerDown(p_data);
    if (IsInteractable())
        UpdateDrag(p_data);
}

void Slider::OnInitializePotentialDrag(PointerEventData& /*p_data*/) {}

void Slider::OnDrag(PointerEventData& p_data)
{
    if (IsActiveAndEnabled() && IsInteractable())
        UpdateDrag(p_data);
}

void Slider::UpdateDrag(const PointerEventData& p_data)
{
    // The area the handle slides in: its parent, else the fill's parent, else the slider.
    RectTransform* area = nullptr;
    // The pointer is measured in the same rect that the handle's anchors refer to, so the handle
    // lands under the pointer even when its area is inset from the slider.
    if (RectTransform* handle = m_handle.Get())
        area = handle->ParentRectTransform();
    if (area == nullptr)
        if (RectTransform* fill = m_fill.Get())
            area = fill->ParentRectTransform();
    if (area == nullptr)
        area = GetComponent<RectTransform>();
    if (area == nullptr)
        return;
    Rect rect = area->GetRect();
    Vec2 local = Canvas::ScreenToLocalPoint(*area, p_data.position);
    float t = IsVertical(m_direction) ? math::InverseLerp(rect.y, rect.YMax(), local.y)
                                      : math::InverseLerp(rect.x, rect.XMax(), local.x);
    // Reversed directions measure from the far end: a pointer at 0.3 of the width means 0.7 for
    // right to left.
    SetNormalizedValue(IsReversed(m_direction) ? 1.0f - t : t);
}

void Slider::UpdateVisuals()
{
    float t = GetNormalizedValue();
    bool vertical = IsVertical(m_direction);
    bool reversed = IsReversed(m_direction);
    if (RectTransform* fill = m_fill.Get())
    {
        Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        float& start = vertical ? lo.y : lo.x;
        float& end = vertical ? hi.y : hi.x;
        // One edge stays pinned where the value starts and the other moves. At 0.3 the fill spans
        // 0..0.3, or 0.7..1 when reversed.
        if (reversed)
            start = 1.0f - t;
        else
            end = t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = m_handle.Get())
    {
        Vec2 lo{0.0f, 0.0f}, hi{1.0f, 1.0f};
        // Both anchors meet at the fill's moving edge along the slider, and stay stretched over
        // the full area across it.
        float at = reversed ? 1.0f - t : t;
        (vertical ? lo.y : lo.x) = at;
        (vertical ? hi.y : hi.x) = at;
        handle->SetAnchors(lo, hi);
    }
}

} // namespace engine::ui

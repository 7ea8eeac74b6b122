#pragma once
// A value between a minimum and a maximum, set by pressing or dragging along the slider.
// The fill rect grows with the value and the handle rides on its end (both optional; their
// anchors are rewritten).
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

class RectTransform;

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler
{
  public:
    float GetMinValue() const { return m_min; }
    float GetMaxValue() const { return m_max; }
    void SetRange(float p_min, float p_max);
    bool GetWholeNumbers() const { return m_wholeNumbers; }
    void SetWholeNumbers(bool p_whole);
    UiDirection GetDirection() const { return m_direction; }
    void SetDirection(UiDirection p_direction);

    float GetValue() const { return m_value; }
    /// Clamped to the range (rounded with whole numbers); listeners run on a change.
    void SetValue(float p_value, bool p_notify = true);
    float GetNormalizedValue() const;
    void SetNormalizedValue(float p_value, bool p_notify = true);
    UiEvent<float>& OnValueChanged() { return m_onValueChanged; }

    /// Not owned; usually children of the slider.
    void SetFillRect(RectTransform* p_fill);
    void SetHandleRect(RectTransform* p_handle);

    void OnPointerDown(PointerEventData& p_data) override;
    void OnInitializePotentialDrag(PointerEventData& p_data) override;
    void OnDrag(PointerEventData& p_data) override;
    void Start() override { UpdateVisuals(); }

  private:
    void UpdateDrag(const PointerEventData& p_data);
    void UpdateVisuals();
    float Clamp(float p_value) const;

    float m_min = 0.0f;
    float m_max = 1.0f;
    bool m_wholeNumbers = false;
    float m_value = 0.0f;
    UiDirection m_direction = UiDirection::LeftToRight;
    Ref<RectTransform> m_fill;
    Ref<RectTransform> m_handle;
    UiEvent<float> m_onValueChanged;
};

} // namespace engine::ui

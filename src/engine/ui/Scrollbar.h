#pragma once
// A scroll position from 0 to 1 with a handle whose length shows the visible part (size).
// Dragging the handle moves the value; pressing the track centres the handle on the pointer.
// With BottomToTop (the vertical default) value 1 is the top.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiDirection.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

class RectTransform;

class Scrollbar : public Selectable,
                  public IInitializePotentialDragHandler,
                  public IBeginDragHandler,
                  public IDragHandler
{
  public:
    float GetValue() const { return m_value; }
    /// Clamped to 0..1; listeners run on a change when p_notify is set.
    void SetValue(float p_value, bool p_notify = true);
    float GetSize() const { return m_size; }
    void SetSize(float p_size);
    UiDirection GetDirection() const { return m_direction; }
    void SetDirection(UiDirection p_direction);
    /// Not owned; a child of the track (the handle's parent is the sliding area).
    void SetHandleRect(RectTransform* p_handle);
    UiEvent<float>& OnValueChanged() { return m_onValueChanged; }

    void OnPointerDown(PointerEventData& p_data) override;
    void OnInitializePotentialDrag(PointerEventData& p_data) override;
    void OnBeginDrag(PointerEventData& p_data) override;
    void OnDrag(PointerEventData& p_data) override;
    void Start() override { UpdateVisuals(); }

  private:
    RectTransform* Track() const;
    /// The pointer's position along the track, 0..1 of its length.
    float AlongTrack(Vec2 p_screen) const;
    void MoveTo(float p_handleCentre);
    void UpdateVisuals();

    float m_value = 0.0f;
    float m_size = 0.2f;
    UiDirection m_direction = UiDirection::LeftToRight;
    Ref<RectTransform> m_handle;
    float m_grabOffset = 0.0f; // pointer minus handle centre, in track fractions
    UiEvent<float> m_onValueChanged;
};

} // namespace engine::ui

#pragma once
// A scroll view: the content rect moves inside the viewport when dragged (horizontally and/or
// vertically) or scrolled with the wheel, keeps gliding after release (inertia), and is pulled
// back inside when dragged past an edge (elastic) or stopped there (clamped). Scrollbars,
// when set, follow the position and drive it. Moves by the content's anchored position.
#include "engine/core/Object.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui
{

class RectTransform;
class Scrollbar;

enum class ScrollMovement
{
    Unrestricted,
    Elastic,
    Clamped
};

class ScrollRect : public Component,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler
{
  public:
    /// Not owned. The viewport defaults to this object's rect; the content is its child.
    void SetContent(RectTransform* p_content) { m_content = p_content; }
    RectTransform* GetContent() const { return m_content.Get(); }
    void SetViewport(RectTransform* p_viewport) { m_viewport = p_viewport; }
    RectTransform* GetViewport() const;
    void SetHorizontal(bool p_enabled) { m_horizontal = p_enabled; }
    void SetVertical(bool p_enabled) { m_vertical = p_enabled; }
    bool IsHorizontal() const { return m_horizontal; }
    bool IsVertical() const { return m_vertical; }
    void SetMovementType(ScrollMovement p_type) { m_movement = p_type; }
    ScrollMovement GetMovementType() const { return m_movement; }
    /// Seconds the elastic pull-back takes, roughly.
    void SetElasticity(float p_seconds) { m_elasticity = p_seconds; }
    void SetInertia(bool p_inertia) { m_inertia = p_inertia; }
    /// Fraction of the velocity left after one second of gliding.
    void SetDecelerationRate(float p_rate) { m_decelerationRate = p_rate; }
    /// Canvas units per wheel step.
    void SetScrollSensitivity(float p_units) { m_scrollSensitivity = p_units; }
    void SetHorizontalScrollbar(Scrollbar* p_scrollbar);
    void SetVerticalScrollbar(Scrollbar* p_scrollbar);

    Vec2 GetVelocity() const { return m_velocity; }
    void SetVelocity(Vec2 p_velocity) { m_velocity = p_velocity; }
    void StopMovement() { m_velocity = {}; }
    bool IsDragging() const { return m_dragging; }
    /// Whether a finger rests on the view (dragging it or not): it then holds still under the
    /// finger, so that a tap on a button in a moving view lands on the button it pressed.
    bool IsHeld() const;
    /// 0 at the left/bottom end of the content, 1 at the right/top end.
    Vec2 GetNormalizedPosition() const;
    void SetNormalizedPosition(Vec2 p_position);
    void SetHorizontalNormalizedPosition(float p_value);
    void SetVerticalNormalizedPosition(float p_value);
    UiEvent<Vec2>& OnValueChanged() { return m_onValueChanged; }

    void OnInitializePotentialDrag(PointerEventData& p_data) override;
    void OnBeginDrag(PointerEventData& p_data) override;
    void OnDrag(PointerEventData& p_data) override;
    void OnEndDrag(PointerEventData& p_data) override;
    void OnScroll(PointerEventData& p_data) override;

    /// Glides and springs back, in unscaled time (menus scroll while the game is paused).
    void LateUpdate() override;
    void OnDisable() override;

  private:
    struct Box
    {
        Vec2 min;
        Vec2 max;
        Vec2 Size() const { return max - min; }
    };
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 p_delta) const;
    void SetContentAnchoredPosition(Vec2 p_position);
    void SetNormalizedAxis(float p_value, int p_axis);
    void UpdateScrollbars(Vec2 p_offset);
    float RubberDelta(float p_overStretching, float p_viewSize) const;

    Ref<RectTransform> m_content;
    Ref<RectTransform> m_viewport;
    Ref<Scrollbar> m_horizontalScrollbar;
    Ref<Scrollbar> m_verticalScrollbar;
    bool m_horizontal = true;
    bool m_vertical = true;
    ScrollMovement m_movement = ScrollMovement::Elastic;
    float m_elasticity = 0.1f;
    bool m_inertia = true;
    float m_decelerationRate = 0.135f;
    float m_scrollSensitivity = 40.0f;

    Box m_viewBounds;
    Box m_contentBounds;
    Vec2 m_velocity;
    bool m_dragging = false;
    bool m_scrolling = false;
    Vec2 m_pointerStartLocal;
    Vec2 m_contentStartPosition;
    Vec2 m_previousPosition;
    bool m_hasPrevious = false;
    bool m_updatingScrollbars = false;
    UiEvent<Vec2> m_onValueChanged;
};

} // namespace engine::ui

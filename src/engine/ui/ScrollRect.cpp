/*
 * Moves a content rect inside a viewport in answer to drags, the wheel, scrollbars and its own
 * velocity. The work rests on two boxes in the viewport's local space, one for the view and one
 * for the content, which UpdateBounds refreshes and CalculateOffset compares to find how far the
 * content has left an edge. Input handlers move the content at once, while LateUpdate does the
 * gliding and springing back, measures the drag velocity, and then reports the frame's net
 * movement to the scrollbars and listeners. Code that moves the content must refresh the boxes
 * afterwards, since the offset and the normalized position are read from them.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"

#include <cmath>
#include <limits>

namespace engine::ui
{

namespace
{
// Critically damped spring towards p_target (the usual game-engine smooth damp).
float SmoothDamp(float p_current, float p_target, float& p_velocity, float p_smoothTime, float p_dt)
{
    // The floor keeps omega finite when the smooth time is zero.
    float smoothTime = std::max(0.0001f, p_smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * p_dt;
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = p_current - p_target;
    float temp = (p_velocity + omega * change) * p_dt;
    p_velocity = (p_velocity - omega * temp) * decay;
    float output = p_target + (change + temp) * decay;
    // Past the target the result snaps onto it and the velocity becomes zero, so the spring does
    // not swing back and forth.
    if ((p_target - p_current > 0.0f) == (output > p_target))
    {
        output = p_target;
        p_velocity = p_dt > 0.0f ? (output - p_target) / p_dt : 0.0f;
    }
    return output;
}

// Lets the loops below treat x (0) and y (1) alike; this overload can be assigned through, the
// const one also accepts temporaries.
float& Axis(Vec2& p_v, int p_axis)
{
    return p_axis == 0 ? p_v.x : p_v.y;
}
float Axis(const Vec2& p_v, int p_axis)
{
    return p_axis == 0 ? p_v.x : p_v.y;
}
} // namespace

// Falls back to this object's own rect, and is still nullptr when there is none, so callers check.
RectTransform* ScrollRect::GetViewport() const
{
    if (RectTransform* viewport = m_viewport.Get())
        return viewport;
    return GetComponent<RectTransform>();
}

// The listener holds a Ref rather than a bare pointer, because the scrollbar may outlive this
// view. It ignores changes made while UpdateScrollbars runs, which would otherwise feed the view's
// own position back into it.
void ScrollRect::SetHorizontalScrollbar(Scrollbar* p_scrollbar)
{
    m_horizontalScrollbar = p_scrollbar;
    if (p_scrollbar != nullptr)
        p_scrollbar->OnValueChanged().AddListener(
            [self = Ref<ScrollRect>(this)](float p_value)
            {
                if (ScrollRect* scroll = self.Get(); scroll != nullptr && !scroll->m_updatingScrollbars)
                    scroll->SetHorizontalNormalizedPosition(p_value);
            });
}

void ScrollRect::SetVerticalScrollbar(Scrollbar* p_scrollbar)
{
    m_verticalScrollbar = p_scrollbar;
    if (p_scrollbar != nullptr)
        p_scrollbar->OnValueChanged().AddListener(
            [self = Ref<ScrollRect>(this)](float p_value)
            {
                if (ScrollRect* scroll = self.Get(); scroll != nullptr && !scroll->m_updatingScrollbars)
                    scroll->SetVerticalNormalizedPosition(p_value);
            });
}

void ScrollRect::UpdateBounds()
{
    RectTransform* viewport = GetViewport();
    RectTransform* content = m_content.Get();
    if (viewport == nullptr || content == nullptr)
        return;
    Rect view = viewport->GetRect();
    m_viewBounds = {{view.x, view.y}, {view.XMax(), view.YMax()}};
    Vec3 corners[4];
    content->GetWorldCorners(corners);
    // The box starts at one corner and grows over all four, so that rotated or scaled content is
    // still enclosed.
    Vec2 lo = viewport->GetTransform().InverseTransformPoint(corners[0]).XY(), hi = lo;
    for (const Vec3& corner : corners)
    {
        Vec2 p = viewport->GetTransform().InverseTransformPoint(corner).XY();
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
    }
    // Content smaller than the view is treated as view-sized around its pivot, so that it
    // rests where its pivot puts it instead of bouncing between the edges.
    Vec2 size = hi - lo;
    Vec2 centre = (hi + lo) * 0.5f;
    Vec2 pivot = content->Pivot();
    Vec2 viewSize = m_viewBounds.Size();
    for (int axis = 0; axis < 2; ++axis)
    {
        float excess = Axis(viewSize, axis) - Axis(size, axis);
        if (excess > 0.0f)
        {
            // The padding is shared out by the pivot. With a view 300 wide, content from 0 to 200
            // and pivot 0, the excess of 100 moves the centre from 100 to 150, giving a box from 0
            // to 300: the left edge stays where it was.
            Axis(centre, axis) -= excess * (Axis(pivot, axis) - 0.5f);
            Axis(size, axis) = Axis(viewSize, axis);
        }
    }
    m_contentBounds = {centre - size * 0.5f, centre + size * 0.5f};
}

// Returns the correction that, added after a move by p_delta, brings the content back to the edge
// it has left; zero means no gap. With a view from 0 to 300 and content from 0 to 1000, a move of
// 40 leaves a gap on the left and yields -40. A disabled axis yields zero.
Vec2 ScrollRect::CalculateOffset(Vec2 p_delta) const
{
    Vec2 offset;
    if (m_movement == ScrollMovement::Unrestricted)
        return offset;
    Vec2 lo = m_contentBounds.min, hi = m_contentBounds.max;
    if (m_horizontal)
    {
        lo.x += p_delta.x;
        hi.x += p_delta.x;
        if (lo.x > m_viewBounds.min.x)
            offset.x = m_viewBounds.min.x - lo.x;
        else if (hi.x < m_viewBounds.max.x)
            offset.x = m_viewBounds.max.x - hi.x;
    }
    if (m_vertical)
    {
        lo.y += p_delta.y;
        hi.y += p_delta.y;
        if (hi.y < m_viewBounds.max.y)
            offset.y = m_viewBounds.max.y - hi.y;
        else if (lo.y > m_viewBounds.min.y)
            offset.y = m_viewBounds.min.y - lo.y;
    }
    return offset;
}

float ScrollRect::RubberDelta(float p_overStretching, float p_viewSize) const
{
    if (p_viewSize <= 0.0f)
        return 0.0f;
    // Grows ever more slowly and stays below the view size: a pull of 100 in a view of 300 gives
    // about 46, and the sign follows the pull.
    float magnitude = (1.0f - 1.0f / (std::fabs(p_overStretching) * 0.55f / p_viewSize + 1.0f)) * p_viewSize;
    return p_overStretching < 0.0f ? -magnitude : magnitude;
}

void ScrollRect::SetContentAnchoredPosition(Vec2 p_position)
{
    RectTransform* content = m_content.Get();
    if (content == nullptr)
        return;
    Vec2 current = content->AnchoredPosition();
    // A disabled axis keeps its current coordinate, whatever the caller worked out for it.
    if (!m_horizontal)
        p_position.x = current.x;
    if (!m_vertical)
        p_position.y = current.y;
    if (!(p_position == current))
    {
        content->SetAnchoredPosition(p_position);
        UpdateBounds();
    }
}

bool ScrollRect::IsHeld() const
{
    if (m_dragging)
        return true;
    EventSystem* events = EventSystem::Current(GetEngine());
    return events != nullptr && events->IsHoldingDragTarget(GetGameObject());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData& /*p_data*/)
{
    // A touch stops the glide at once, before it is known whether it becomes a drag.
    m_velocity = {};
}

void ScrollRect::OnBeginDrag(PointerEventData& p_data)
{
    RectTransform* viewport = GetViewport();
    if (!IsActiveAndEnabled() || viewport == nullptr || m_content.Get() == nullptr)
        return;
    UpdateBounds();
    // From where the finger went down, so the content does not lag by the drag threshold.
    m_pointerStartLocal = Canvas::ScreenToLocalPoint(*viewport, p_data.pressPosition);
    m_contentStartPosition = m_content->AnchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& p_data)
{
    RectTransform* viewport = GetViewport();
    if (!m_dragging || !IsActiveAndEnabled() || viewport == nullptr || m_content.Get() == nullptr)
        return;
    Vec2 local = Canvas::ScreenToLocalPoint(*viewport, p_data.position);
    UpdateBounds();
    // Measured from the start of the drag, not from the last frame, so resistance at an edge does
    // not accumulate and the content returns with the finger.
    Vec2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    Vec2 offset = CalculateOffset(position - m_content->AnchoredPosition());
    // This puts the content exactly on the edge, which is final for clamped movement. Elastic
    // movement then lets part of the overshoot back in: an offset of -100 in a view of 300 ends
    // about 46 past the edge.
    position += offset;
    if (m_movement == ScrollMovement::Elastic)
    {
        // Past an edge the content follows the finger less and less.
        if (offset.x != 0.0f)
            position.x -= RubberDelta(offset.x, m_viewBounds.Size().x);
        if (offset.y != 0.0f)
            position.y -= RubberDelta(offset.y, m_viewBounds.Size().y);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData& /*p_data*/)
{
    m_dragging = false;
}

void ScrollRect::OnScroll(PointerEventData& p_data)
{
    if (!IsActiveAndEnabled() || m_content.Get() == nullptr)
        return;
    UpdateBounds();
    // Wheel away from the user shows what lies above: the content moves down.
    Vec2 delta{p_data.scrollDelta.x, -p_data.scrollDelta.y};
    if (m_vertical && !m_horizontal)
    {
        // With a single enabled axis, the stronger wheel direction drives it, so a sideways wheel
        // also scrolls a vertical list.
        if (std::fabs(delta.x) > std::fabs(delta.y))
            delta.y = delta.x;
        delta.x = 0.0f;
    }
    if (m_horizontal && !m_vertical)
    {
        if (std::fabs(delta.y) > std::fabs(delta.x))
            delta.x = delta.y;
        delta.y = 0.0f;
    }
    // Makes the spring in LateUpdate three times slower for this frame, so that it does not fight
    // the wheel as hard.
    m_scrolling = true;
    Vec2 position = m_content->AnchoredPosition() + delta * m_scrollSensitivity;
    // Elastic movement may pass the edge here; LateUpdate pulls it back.
    if (m_movement == ScrollMovement::Clamped)
        position += CalculateOffset(position - m_content->AnchoredPosition());
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate()
{
    RectTransform* content = m_content.Get();
    if (content == nullptr || GetViewport() == nullptr)
        return;
    float dt = GetTime().UnscaledDeltaTime();
    UpdateBounds();
    Vec2 offset = CalculateOffset({});
    // While a finger rests on the view nothing moves by itself; otherwise there must be a gap to
    // close or some velocity left.
    if (!IsHeld() && dt > 0.0f && (offset.SqrLength() > 0.0f || m_velocity.SqrLength() > 0.0f))
    {
        Vec2 position = content->AnchoredPosition();
        for (int axis = 0; axis < 2; ++axis)
        {
            if (m_movement == ScrollMovement::Elastic && Axis(offset, axis) != 0.0f)
            {
                float speed = Axis(m_velocity, axis);
                float smoothTime = m_scrolling ? m_elasticity * 3.0f : m_elasticity;
                Axis(position, axis) = SmoothDamp(
                    Axis(position, axis), Axis(position, axis) + Axis(offset, axis), speed, smoothTime, dt);
                // Slow remainders are cut to zero, so that the movement comes to an end.
                if (std::fabs(speed) < 1.0f)
                    speed = 0.0f;
                Axis(m_velocity, axis) = speed;
            }
            else if (m_inertia)
            {
                // The power makes the slowdown independent of the frame rate: at a rate of 0.135,
                // half a second leaves about 0.37 of the velocity, however many frames it took.
                Axis(m_velocity, axis) *= std::pow(m_decelerationRate, dt);
                if (std::fabs(Axis(m_velocity, axis)) < 1.0f)
                    Axis(m_velocity, axis) = 0.0f;
                Axis(position, axis) += Axis(m_velocity, axis) * dt;
            }
            else
            {
                Axis(m_velocity, axis) = 0.0f;
            }
        }
        if (m_movement == ScrollMovement::Clamped)
        {
            // Shortens the step so that it ends on the edge instead of beyond it.
            offset = CalculateOffset(position - content->AnchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && m_inertia && dt > 0.0f && m_hasPrevious)
    {
        Vec2 velocity = (content->AnchoredPosition() - m_previousPosition) / dt;
        // Blends towards the measured speed, by a fifth at dt 0.02, so one uneven frame does not
        // decide the glide after release.
        m_velocity = Vec2::Lerp(m_velocity, velocity, std::min(1.0f, dt * 10.0f));
    }
    Vec2 now = content->AnchoredPosition();
    // Comparing with the last frame's position covers every source of movement and gives at most
    // one event per frame. The first pass sets the scrollbars but raises no event.
    if (!m_hasPrevious || !(now == m_previousPosition))
    {
        UpdateScrollbars(CalculateOffset({}));
        if (m_hasPrevious)
            m_onValueChanged.Invoke(GetNormalizedPosition());
    }
    m_previousPosition = now;
    m_hasPrevious = true;
    m_scrolling = false;
}

void ScrollRect::OnDisable()
{
    // If no OnEndDrag arrives while disabled, a leftover flag would keep IsHeld true and block
    // gliding after re-enabling.
    m_dragging = false;
    m_scrolling = false;
    m_velocity = {};
}

// Reads the stored boxes without refreshing them. With a view from 0 to 300 and content from -350
// to 650, 350 of the 700 hidden units lie to the left, giving 0.5. Beyond an edge the result
// leaves the range 0..1.
Vec2 ScrollRect::GetNormalizedPosition() const
{
    Vec2 result;
    for (int axis = 0; axis < 2; ++axis)
    {
        float hidden = Axis(m_contentBounds.Size(), axis) - Axis(m_viewBounds.Size(), axis);
        float shown = Axis(m_viewBounds.min, axis) - Axis(m_contentBounds.min, axis);
        if (hidden > 0.0f)
            Axis(result, axis) = shown / hidden;
        else
            Axis(result, axis) = shown > 0.001f ? 1.0f : 0.0f;
    }
    return result;
}

void ScrollRect::SetNormalizedPosition(Vec2 p_position)
{
    SetNormalizedAxis(p_position.x, 0);
    SetNormalizedAxis(p_position.y, 1);
}

void ScrollRect::SetHorizontalNormalizedPosition(float p_value)
{
    SetNormalizedAxis(p_value, 0);
}

void ScrollRect::SetVerticalNormalizedPosition(float p_value)
{
    SetNormalizedAxis(p_value, 1);
}

void ScrollRect::SetNormalizedAxis(float p_value, int p_axis)
{
    RectTransform* content = m_content.Get();
    if (content == nullptr || GetViewport() == nullptr)
        return;
    UpdateBounds();
    float hidden = Axis(m_contentBounds.Size(), p_axis) - Axis(m_viewBounds.Size(), p_axis);
    // The inverse of GetNormalizedPosition: 0.5 with 700 hidden units puts the content's minimum
    // 350 below the view's. The value is not clamped, and the axis moves even if dragging along it
    // is disabled.
    float wantedMin = Axis(m_viewBounds.min, p_axis) - p_value * hidden;
    float move = wantedMin - Axis(m_contentBounds.min, p_axis);
    if (std::fabs(move) > 0.01f)
    {
        Vec2 position = content->AnchoredPosition();
        Axis(position, p_axis) += move;
        content->SetAnchoredPosition(position);
        // A leftover glide would carry the content away from the position just set.
        Axis(m_velocity, p_axis) = 0.0f;
        UpdateBounds();
    }
}

void ScrollRect::UpdateScrollbars(Vec2 p_offset)
{
    m_updatingScrollbars = true;
    Vec2 normalized = GetNormalizedPosition();
    Vec2 contentSize = m_contentBounds.Size(), viewSize = m_viewBounds.Size();
    if (Scrollbar* bar = m_horizontalScrollbar.Get())
    {
        // The handle shows the visible share and shrinks while the content is pulled past an edge:
        // a view of 300 over content of 1000 gives 0.3, and 0.25 when 50 beyond.
        bar->SetSize(contentSize.x > 0.0f
                         ? math::Clamp01((viewSize.x - std::fabs(p_offset.x)) / contentSize.x)
                         : 1.0f);
        bar->SetValue(normalized.x, false);
    }
    if (Scrollbar* bar = m_verticalScrollbar.Get())
    {
        bar->SetSize(contentSize.y > 0.0f
                         ? math::Clamp01((viewSize.y - std::fabs(p_offset.y)) / contentSize.y)
                         : 1.0f);
        bar->SetValue(normalized.y, false);
    }
    m_updatingScrollbars = false;
}

} // namespace engine::ui

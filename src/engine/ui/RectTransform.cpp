/*
 * Turns anchors, pivot, anchored position and size delta into rectangles, and writes the resulting
 * pivot point into the object's Transform. Rect queries climb from parent to parent up to a root,
 * which is measured against an empty parent rect, so its size is its size delta alone. Setters
 * store their value and lay out this object and the rects below it at once, top-down, because a
 * child's place depends on its parent's size.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"

namespace engine::ui
{

void RectTransform::SetAnchorMin(Vec2 p_anchor)
{
    m_anchorMin = p_anchor;
    ApplyLayout();
}

void RectTransform::SetAnchorMax(Vec2 p_anchor)
{
    m_anchorMax = p_anchor;
    ApplyLayout();
}

// Both anchors are stored before the single layout pass, so children are never laid out against a
// half-changed pair.
void RectTransform::SetAnchors(Vec2 p_min, Vec2 p_max)
{
    m_anchorMin = p_min;
    m_anchorMax = p_max;
    ApplyLayout();
}

void RectTransform::SetPivot(Vec2 p_pivot)
{
    m_pivot = p_pivot;
    ApplyLayout();
}

void RectTransform::SetAnchoredPosition(Vec2 p_position)
{
    m_anchoredPosition = p_position;
    ApplyLayout();
}

void RectTransform::SetSizeDelta(Vec2 p_size)
{
    m_sizeDelta = p_size;
    ApplyLayout();
}

void RectTransform::SetSizeWithCurrentAnchors(RectAxis p_axis, float p_size)
{
    Rect parent = ParentRect();
    // The anchors already span part of the parent and the size delta supplies the rest: with a
    // parent 800 wide and anchors at 0.25 and 0.75, asking for 500 stores 500 - 400 = 100.
    if (p_axis == RectAxis::Horizontal)
        m_sizeDelta.x = p_size - parent.width * (m_anchorMax.x - m_anchorMin.x);
    else
        m_sizeDelta.y = p_size - parent.height * (m_anchorMax.y - m_anchorMin.y);
    ApplyLayout();
}

// Examines the direct parent alone; if that has no RectTransform, this object is laid out as a
// root.
RectTransform* RectTransform::ParentRectTransform() const
{
    Transform* parent = GetTransform().Parent();
    return parent != nullptr ? parent->GetGameObject().GetComponent<RectTransform>() : nullptr;
}

Rect RectTransform::ParentRect() const
{
    RectTransform* parent = ParentRectTransform();
    return parent != nullptr ? parent->GetRect() : Rect{};
}

Vec2 RectTransform::Size() const
{
    Rect rect = RectWithin(ParentRect());
    return {rect.width, rect.height};
}

Rect RectTransform::GetRect() const
{
    return RectWithin(ParentRect());
}

Rect RectTransform::RectWithin(Rect p_parent) const
{
    Vec2 size{(m_anchorMax.x - m_anchorMin.x) * p_parent.width + m_sizeDelta.x,
              (m_anchorMax.y - m_anchorMin.y) * p_parent.height + m_sizeDelta.y};
    // The pivot is the origin of this space: a rect 100 wide with pivot 0.25 starts at x = -25.
    return {-m_pivot.x * size.x, -m_pivot.y * size.y, size.x, size.y};
}

Rect RectTransform::RectInParent() const
{
    return PlacedIn(ParentRect());
}

Rect RectTransform::PlacedIn(Rect p_parent) const
{
    Vec2 size = {(m_anchorMax.x - m_anchorMin.x) * p_parent.width + m_sizeDelta.x,
                 (m_anchorMax.y - m_anchorMin.y) * p_parent.height + m_sizeDelta.y};
    Vec2 minPoint{p_parent.x + m_anchorMin.x * p_parent.width, p_parent.y + m_anchorMin.y * p_parent.height};
    Vec2 maxPoint{p_parent.x + m_anchorMax.x * p_parent.width, p_parent.y + m_anchorMax.y * p_parent.height};
    // The pivot also picks the point between the anchors from which the anchored position is
    // measured: anchors 0 and 1 in a parent reaching from -400 to 400, with pivot 0.25, give -200.
    Vec2 reference{minPoint.x + (maxPoint.x - minPoint.x) * m_pivot.x,
                   minPoint.y + (maxPoint.y - minPoint.y) * m_pivot.y};
    Vec2 origin = reference + m_anchoredPosition;
    return {origin.x - m_pivot.x * size.x, origin.y - m_pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetWorldCorners(Vec3 (&p_corners)[4]) const
{
    Rect r = GetRect();
    const Transform& transform = GetTransform();
    p_corners[0] = transform.TransformPoint({r.x, r.y, 0.0f});
    p_corners[1] = transform.TransformPoint({r.x, r.YMax(), 0.0f});
    p_corners[2] = transform.TransformPoint({r.XMax(), r.YMax(), 0.0f});
    p_corners[3] = transform.TransformPoint({r.XMax(), r.y, 0.0f});
}

void RectTransform::ApplySelf(Rect p_parent)
{
    Rect placed = PlacedIn(p_parent);
    Vec3 local = GetTransform().LocalPosition();
    // The Transform's origin has to sit on the pivot, so the lower-left corner is moved back by
    // the pivot's share of the size. Local z is carried over.
    Vec3 wanted{placed.x + m_pivot.x * placed.width, placed.y + m_pivot.y * placed.height, local.z};
    if (!(wanted == local))
        GetTransform().SetLocalPosition(wanted);
}

void RectTransform::ApplyLayout()
{
    RectTransform* parent = ParentRectTransform();
    LayOut(parent, parent != nullptr ? parent->GetRect() : Rect{});
}

void RectTransform::LayOut(const RectTransform* p_parent, Rect p_parentRect)
{
    // A root (a canvas) is placed by its owner.
    if (p_parent != nullptr)
        ApplySelf(p_parentRect);
    // The children are placed in the rect of this object's RectTransform (this one, unless it
    // is on its way out).
    const RectTransform* own = GetGameObject().GetComponent<RectTransform>();
    // Handing the rect down spares the children the climb to the root. A child without a
    // RectTransform is skipped together with everything below it.
    Rect ownRect = own == this ? RectWithin(p_parentRect) : own != nullptr ? own->GetRect() : Rect{};
    for (Transform* child : GetTransform().Children())
        if (auto* rect = child->GetGameObject().GetComponent<RectTransform>())
            rect->LayOut(own, ownRect);
}

} // namespace engine::ui

#pragma once
// The layout rectangle of a UI object: anchors in the parent's rect, a pivot, an anchored
// position and a size delta. The object's Transform keeps rotation and scale; its local
// position is derived from the rectangle (rewritten on every change and every canvas pass),
// so UI code and UI animations move objects through the anchored position.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui
{

enum class RectAxis
{
    Horizontal,
    Vertical
};

class RectTransform final : public Component
{
  public:
    Vec2 AnchorMin() const { return m_anchorMin; }
    Vec2 AnchorMax() const { return m_anchorMax; }
    Vec2 Pivot() const { return m_pivot; }
    Vec2 AnchoredPosition() const { return m_anchoredPosition; }
    Vec2 SizeDelta() const { return m_sizeDelta; }
    void SetAnchorMin(Vec2 p_anchor);
    void SetAnchorMax(Vec2 p_anchor);
    void SetAnchors(Vec2 p_min, Vec2 p_max);
    void SetPivot(Vec2 p_pivot);
    void SetAnchoredPosition(Vec2 p_position);
    void SetSizeDelta(Vec2 p_size);
    /// Makes the rect exactly p_size long along p_axis, keeping its anchors.
    void SetSizeWithCurrentAnchors(RectAxis p_axis, float p_size);

    /// The rect in its own local space, relative to the pivot (x, y is the lower-left corner).
    Rect GetRect() const;
    Vec2 Size() const;
    /// The rect placed in the parent's local space (ignoring this object's rotation and scale).
    Rect RectInParent() const;
    /// The parent's rect in the parent's local space; a root rect has an empty one at 0.
    Rect ParentRect() const;
    /// The nearest RectTransform above this one, or nullptr.
    RectTransform* ParentRectTransform() const;
    /// The rect's corners in world space: lower-left, upper-left, upper-right, lower-right.
    void GetWorldCorners(Vec3 (&p_corners)[4]) const;

    /// Rewrites the Transform's local x and y from the rect, for this object and every
    /// descendant (the canvas does this each frame; setters do it at once).
    void ApplyLayout();

    void Awake() override { ApplyLayout(); }

  private:
    /// The rect in its own space, in a parent's rect of p_parent.
    Rect RectWithin(Rect p_parent) const;
    /// The rect placed in a parent's rect of p_parent.
    Rect PlacedIn(Rect p_parent) const;
    void ApplySelf(Rect p_parent);
    /// Lays out this object and its descendants top-down, each parent's rect worked out once.
    /// p_parent: the parent's RectTransform (nullptr for a root), p_parentRect: its rect.
    void LayOut(const RectTransform* p_parent, Rect p_parentRect);

    Vec2 m_anchorMin{0.5f, 0.5f};
    Vec2 m_anchorMax{0.5f, 0.5f};
    Vec2 m_pivot{0.5f, 0.5f};
    Vec2 m_anchoredPosition;
    Vec2 m_sizeDelta{100.0f, 100.0f};
};

} // namespace engine::ui

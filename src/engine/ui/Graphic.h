#pragma once
// Base of what a canvas draws (images, texts): a colour, a raycast-target flag, and the
// rectangle of the object's RectTransform (added on Awake when missing).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine::ui
{

class Canvas;
class RectTransform;
class UiRenderer;

class Graphic : public Component
{
  public:
    Color GetColor() const { return m_color; }
    void SetColor(Color p_color) { m_color = p_color; }
    /// Whether the pointer can hit this graphic (and so reach the handlers above it).
    bool IsRaycastTarget() const { return m_raycastTarget; }
    void SetRaycastTarget(bool p_target) { m_raycastTarget = p_target; }
    /// Colour multiplied on top by a control's visual state (pressed, disabled); set by
    /// Selectable, kept apart from the colour so that animations of the colour still work.
    Color GetTint() const { return m_tint; }
    void SetTint(Color p_tint) { m_tint = p_tint; }

    RectTransform& GetRectTransform() const;
    /// The nearest canvas above (or on) this object, or nullptr.
    Canvas* GetCanvas() const;
    /// Whether p_localPoint (in the rect's local space) hits this graphic.
    virtual bool HitTest(Vec2 p_localPoint) const;
    /// Draws through p_renderer, which knows the canvas, the clip and the group alpha.
    virtual void Draw(UiRenderer& p_renderer) = 0;

    void Awake() override;

  private:
    Color m_color = Color::White();
    Color m_tint = Color::White();
    bool m_raycastTarget = true;
};

} // namespace engine::ui

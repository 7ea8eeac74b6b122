#pragma once
// Draws the graphics of one root canvas through the render module's Graphics: positions go
// from UI world space through the canvas to target pixels, colours are multiplied by the
// canvas-group alpha, and drawing is clipped by the masks above the graphic. Lives for one
// canvas pass.
#include "engine/core/Math.h"

#include <optional>

namespace engine
{
class Graphics;
class Texture;
} // namespace engine

namespace engine::ui
{

class Canvas;
class RectTransform;

class UiRenderer
{
  public:
    UiRenderer(Graphics& p_graphics, const Canvas& p_canvas) : m_graphics(p_graphics), m_canvas(p_canvas) {}

    const Canvas& GetCanvas() const { return m_canvas; }
    Graphics& GetGraphics() const { return m_graphics; }
    /// Alpha multiplier of the graphic being drawn (its canvas groups).
    float Alpha() const { return m_alpha; }
    void SetAlpha(float p_alpha) { m_alpha = p_alpha; }
    /// Target pixels per canvas unit.
    float Scale() const;

    /// A rectangle in p_rect's local space drawn with the part p_uv of p_texture (fractions,
    /// origin at the texture's lower-left), or in plain colour without a texture. The
    /// object's rotation and scale apply. p_color is multiplied by Alpha().
    void DrawRect(const RectTransform& p_rect, Rect p_local, const Texture* p_texture, Rect p_uv,
                  Color p_color);

    /// Restricts drawing to a box in target pixels (nullopt: none).
    void SetClip(std::optional<Rect> p_clip);

  private:
    Graphics& m_graphics;
    const Canvas& m_canvas;
    float m_alpha = 1.0f;
};

} // namespace engine::ui

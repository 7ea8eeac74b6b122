/*
 * Converts a rectangle in an object's local space to target pixels and passes it to Graphics.
 * DrawRect transforms the four corners to world space and then through the canvas, and picks a
 * path from where they land: an upright rectangle becomes a fill or texture copy, anything else
 * two triangles. The alpha set through SetAlpha applies to each later DrawRect until it is
 * changed.
 */
#include "engine/ui/UiRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine::ui
{

float UiRenderer::Scale() const
{
    return m_canvas.ScaleFactor();
}

void UiRenderer::DrawRect(const RectTransform& p_rect, Rect p_local, const Texture* p_texture, Rect p_uv,
                          Color p_color)
{
    if (p_local.width <= 0.0f || p_local.height <= 0.0f)
        return;
    Color color = p_color;
    color.a *= m_alpha;
    if (color.a <= 0.0f)
        return;
    const Transform& transform = p_rect.GetTransform();
    // Corners run lower-left, upper-left, upper-right, lower-right. The uv array, the named
    // corners and the triangle indices below rely on this order.
    const Vec2 local[4] = {{p_local.x, p_local.y},
                           {p_local.x, p_local.YMax()},
                           {p_local.XMax(), p_local.YMax()},
                           {p_local.XMax(), p_local.y}};
    const Vec2 uv[4] = {
        {p_uv.x, p_uv.y}, {p_uv.x, p_uv.YMax()}, {p_uv.XMax(), p_uv.YMax()}, {p_uv.XMax(), p_uv.y}};
    std::vector<Vertex> vertices(4);
    for (int i = 0; i < 4; ++i)
    {
        vertices[i].position = m_canvas.WorldToScreen(transform.TransformPoint(Vec3(local[i])));
        vertices[i].color = color;
        vertices[i].uv = uv[i];
    }
    // Upright and unmirrored (nearly every panel, button and text), it is one rectangle: drawn as
    // such, it is a plain copy rather than two textured triangles, far cheaper in software.
    const Vec2 lowerLeft = vertices[0].position, upperLeft = vertices[1].position,
               upperRight = vertices[2].position, lowerRight = vertices[3].position;
    constexpr float EPSILON = 1e-3f;
    // The tolerance absorbs float rounding in the transforms. The two ordering tests reject
    // mirrored or half-turned rectangles, and a texture part with a negative or zero extent also
    // takes the triangle path.
    if (std::fabs(lowerLeft.x - upperLeft.x) < EPSILON && std::fabs(lowerRight.x - upperRight.x) < EPSILON &&
        std::fabs(lowerLeft.y - lowerRight.y) < EPSILON && std::fabs(upperLeft.y - upperRight.y) < EPSILON &&
        lowerRight.x > lowerLeft.x && upperLeft.y > lowerLeft.y &&
        (p_texture == nullptr || (p_uv.width > 0.0f && p_uv.height > 0.0f)))
    {
        Rect dest{lowerLeft.x, lowerLeft.y, lowerRight.x - lowerLeft.x, upperLeft.y - lowerLeft.y};
        if (p_texture == nullptr)
            m_graphics.FillRect(dest, color);
        else
        {
            // DrawTexture gets its source in texels: a uv width of 0.5 on a texture 64 wide
            // becomes 32.
            float width = static_cast<float>(p_texture->Width()),
                  height = static_cast<float>(p_texture->Height());
            DrawOptions options;
            options.color = color;
            m_graphics.DrawTexture(
                *p_texture, {p_uv.x * width, p_uv.y * height, p_uv.width * width, p_uv.height * height}, dest,
                options);
        }
        return;
    }
    static const std::vector<int> s_indices{0, 1, 2, 0, 2, 3};
    float pixelsPerTexel = 1.0f;
    if (p_texture != nullptr && p_uv.width > 0.0f && p_texture->Width() > 0)
    {
        // Vector art is rasterised for the size it covers on screen.
        float drawn = Vec2::Distance(vertices[0].position, vertices[3].position);
        // Measured along the bottom edge, so rotation does not matter: 200 pixels showing half of
        // a texture 100 wide give 200 / 50 = 4.
        pixelsPerTexel = drawn / (p_uv.width * static_cast<float>(p_texture->Width()));
    }
    m_graphics.DrawGeometry(vertices, s_indices, p_texture, pixelsPerTexel);
}

void UiRenderer::SetClip(std::optional<Rect> p_clip)
{
    m_graphics.SetClipRect(p_clip);
}

} // namespace engine::ui

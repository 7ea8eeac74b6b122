#pragma once
// What the Graphics tests share: pixels read as whole RGB values, and a textured quad drawn as
// the UI draws one.
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <cmath>
#include <ostream>
#include <vector>

namespace graphics_test
{
using namespace engine;

struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

inline std::ostream& operator<<(std::ostream& p_out, const Rgb& p_rgb)
{
    return p_out << "(" << p_rgb.r << ", " << p_rgb.g << ", " << p_rgb.b << ")";
}

inline Rgb PixelAt(const Image& p_image, int p_x, int p_y)
{
    Color c = p_image.GetPixel(p_x, p_y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// A textured quad as the UI draws one: corners bottom-left, top-left, top-right, bottom-right,
// two triangles sharing the bottom-left to top-right diagonal.
inline void DrawQuad(Graphics& p_graphics, const Texture& p_texture, Vec2 p_corners[4], Rect p_uv)
{
    const Vec2 uv[4] = {
        {p_uv.x, p_uv.y}, {p_uv.x, p_uv.YMax()}, {p_uv.XMax(), p_uv.YMax()}, {p_uv.XMax(), p_uv.y}};
    std::vector<Vertex> vertices(4);
    for (int i = 0; i < 4; ++i)
        vertices[i] = Vertex{p_corners[i], Color::White(), uv[i]};
    float drawn = Vec2::Distance(p_corners[0], p_corners[3]);
    float pixelsPerTexel = drawn / (std::fabs(p_uv.width) * static_cast<float>(p_texture.Width()));
    p_graphics.DrawGeometry(vertices, {0, 1, 2, 0, 2, 3}, &p_texture, pixelsPerTexel);
}

constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb GREEN{0, 255, 0};
} // namespace graphics_test

#include "engine/render/Graphics.h"
#include "engine/render/GraphicsInternals.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <optional>

// A textured quad drawn by sampling each pixel, where SDL's software triangles would garble it.

namespace engine
{

using namespace graphics;

namespace
{
struct QuadBounds
{
    float minX, maxX, minY, maxY;
};

// The quad's screen bounds when it can be sampled: corners in order around the quad (the UI's
// bottom-left, top-left, top-right, bottom-right), one colour, a parallelogram both on screen
// and in the texture, at least p_minPixels big, and texture coordinates on the texture
// (wrapping or clamping is SDL's to do).
std::optional<QuadBounds> SampledQuadBounds(const SDL_Vertex* p_vertices, long p_minPixels)
{
    const SDL_Vertex &v0 = p_vertices[0], &v1 = p_vertices[1], &v2 = p_vertices[2], &v3 = p_vertices[3];
    auto sameColor = [](const SDL_Color& p_a, const SDL_Color& p_b)
    { return p_a.r == p_b.r && p_a.g == p_b.g && p_a.b == p_b.b && p_a.a == p_b.a; };
    if (!sameColor(v0.color, v1.color) || !sameColor(v0.color, v2.color) || !sameColor(v0.color, v3.color))
        return std::nullopt;
    constexpr float EPSILON = 1e-2f, UV_EPSILON = 1e-5f;
    if (std::fabs(v0.position.x + v2.position.x - v1.position.x - v3.position.x) > EPSILON ||
        std::fabs(v0.position.y + v2.position.y - v1.position.y - v3.position.y) > EPSILON ||
        std::fabs(v0.tex_coord.x + v2.tex_coord.x - v1.tex_coord.x - v3.tex_coord.x) > UV_EPSILON ||
        std::fabs(v0.tex_coord.y + v2.tex_coord.y - v1.tex_coord.y - v3.tex_coord.y) > UV_EPSILON)
        return std::nullopt;
    QuadBounds bounds{std::min({v0.position.x, v1.position.x, v2.position.x, v3.position.x}),
                      std::max({v0.position.x, v1.position.x, v2.position.x, v3.position.x}),
                      std::min({v0.position.y, v1.position.y, v2.position.y, v3.position.y}),
                      std::max({v0.position.y, v1.position.y, v2.position.y, v3.position.y})};
    if (!std::isfinite(bounds.minX) || !std::isfinite(bounds.maxX) || !std::isfinite(bounds.minY) ||
        !std::isfinite(bounds.maxY) ||
        static_cast<double>(bounds.maxX - bounds.minX) * static_cast<double>(bounds.maxY - bounds.minY) <
            static_cast<double>(p_minPixels))
        return std::nullopt;
    for (const SDL_Vertex* v : {&v0, &v1, &v2, &v3})
        if (v->tex_coord.x < -UV_EPSILON || v->tex_coord.x > 1.0f + UV_EPSILON ||
            v->tex_coord.y < -UV_EPSILON || v->tex_coord.y > 1.0f + UV_EPSILON)
            return std::nullopt;
    return bounds;
}

// The pixels the quad covers inside the target and its clip; false when there are none.
bool CoveredArea(SDL_Renderer* p_renderer, int p_width, int p_height, const QuadBounds& p_bounds,
                 SDL_Rect& p_area)
{
    SDL_Rect bounds{0, 0, p_width, p_height};
    if (SDL_RenderIsClipEnabled(p_renderer))
    {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(p_renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds))
            return false;
    }
    SDL_Rect reach{static_cast<int>(std::floor(p_bounds.minX)), static_cast<int>(std::floor(p_bounds.minY)),
                   0, 0};
    reach.w = static_cast<int>(std::ceil(p_bounds.maxX)) - reach.x;
    reach.h = static_cast<int>(std::ceil(p_bounds.maxY)) - reach.y;
    return SDL_IntersectRect(&reach, &bounds, &p_area) == SDL_TRUE;
}

// Whether the target's own pixels can be written: 8 bits a channel, unlocked, nothing waiting.
bool WritesDirectly(SDL_Surface* p_target, SDL_Renderer* p_renderer)
{
    return p_target != nullptr && p_target->pixels != nullptr && !SDL_MUSTLOCK(p_target) &&
           p_target->format->BytesPerPixel == 4 && p_target->format->Rloss == 0 &&
           p_target->format->Gloss == 0 && p_target->format->Bloss == 0 &&
           (p_target->format->Amask == 0 || p_target->format->Aloss == 0) && SDL_RenderFlush(p_renderer) == 0;
}

// Each pixel centre back onto the texture: p - v0 = a * (v3 - v0) + b * (v1 - v0), and the
// texel at the same a, b between the corners' coordinates; nearest texel, as SDL samples.
struct QuadSampler
{
    QuadSampler(const SDL_Vertex* p_vertices, const Image& p_source, int p_textureWidth, int p_textureHeight,
                const SDL_PixelFormat& p_format, bool p_direct)
        : v0(p_vertices[0]), source(p_source), textureWidth(p_textureWidth), textureHeight(p_textureHeight),
          direct(p_direct)
    {
        const SDL_Vertex &v1 = p_vertices[1], &v3 = p_vertices[3];
        e2x = v3.position.x - v0.position.x, e2y = v3.position.y - v0.position.y;
        e1x = v1.position.x - v0.position.x, e1y = v1.position.y - v0.position.y;
        det = e2x * e1y - e2y * e1x;
        du2 = (v3.tex_coord.x - v0.tex_coord.x) * textureWidth,
        dv2 = (v3.tex_coord.y - v0.tex_coord.y) * textureHeight;
        du1 = (v1.tex_coord.x - v0.tex_coord.x) * textureWidth,
        dv1 = (v1.tex_coord.y - v0.tex_coord.y) * textureHeight;
        u0 = v0.tex_coord.x * textureWidth, w0 = v0.tex_coord.y * textureHeight;
        // a and b grow by these for a step of one pixel to the right.
        daX = e1y / det, dbX = -e2y / det;
        duX = daX * du2 + dbX * du1, dvX = daX * dv2 + dbX * dv1;
        rs = p_format.Rshift, gs = p_format.Gshift, bs = p_format.Bshift, as = p_format.Ashift;
        targetAlpha = p_format.Amask != 0;
        tint[0] = v0.color.r, tint[1] = v0.color.g, tint[2] = v0.color.b, tint[3] = v0.color.a;
        tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255 || tint[3] != 255;
    }

    /// No area: nothing to draw.
    bool Flat() const { return std::fabs(det) < 1.0; }

    /// Pixels p_x to p_x + p_count of row p_y into p_out. Directly into the target it blends as
    /// SDL blends a triangle (the colour times its alpha, plus what lies under it times the
    /// rest) and leaves what lies outside the quad; into a layer it writes every pixel.
    void Row(std::uint32_t* p_out, int p_x, int p_y, int p_count) const
    {
        const std::uint8_t* texels = source.rgba.data();
        const size_t sourcePitch = static_cast<size_t>(source.width) * 4;
        double px = p_x + 0.5 - v0.position.x, py = p_y + 0.5 - v0.position.y;
        double a = (px * e1y - py * e1x) / det, b = (e2x * py - e2y * px) / det;
        double u = u0 + a * du2 + b * du1, v = w0 + a * dv2 + b * dv1;
        for (int column = 0; column < p_count; ++column, a += daX, b += dbX, u += duX, v += dvX)
        {
            std::uint32_t pixel = 0;
            bool inside = a >= 0.0 && a < 1.0 && b >= 0.0 && b < 1.0;
            if (direct && !inside)
                continue;
            if (inside)
            {
                int tx = std::clamp(static_cast<int>(u), 0, textureWidth - 1);
                int ty = std::clamp(static_cast<int>(v), 0, textureHeight - 1);
                const std::uint8_t* texel =
                    texels + static_cast<size_t>(ty) * sourcePitch + static_cast<size_t>(tx) * 4;
                unsigned al = texel[3];
                if (al != 0)
                {
                    unsigned r = texel[0], g = texel[1], bl = texel[2];
                    if (tinted)
                        r = r * tint[0] / 255u, g = g * tint[1] / 255u, bl = bl * tint[2] / 255u,
                        al = al * tint[3] / 255u;
                    if (direct && al != 255)
                    {
                        std::uint32_t under = p_out[column];
                        unsigned rest = 255u - al;
                        r = r * al / 255u + ((under >> rs) & 0xFFu) * rest / 255u;
                        g = g * al / 255u + ((under >> gs) & 0xFFu) * rest / 255u;
                        bl = bl * al / 255u + ((under >> bs) & 0xFFu) * rest / 255u;
                        al = targetAlpha ? al + ((under >> as) & 0xFFu) * rest / 255u : 0u;
                    }
                    else if (direct && !targetAlpha)
                        al = 0;
                    pixel = r << rs | g << gs | bl << bs | al << as;
                }
                else if (direct)
                    continue;
            }
            p_out[column] = pixel;
        }
    }

    const SDL_Vertex& v0;
    const Image& source;
    int textureWidth, textureHeight;
    bool direct;
    double e2x, e2y, e1x, e1y, det;
    double du2, dv2, du1, dv1, u0, w0;
    double daX, dbX, duX, dvX;
    unsigned rs, gs, bs, as;
    bool targetAlpha;
    unsigned tint[4];
    bool tinted;
};
} // namespace

bool Graphics::DrawTurnedQuad(CachedTexture& p_entry, const Texture& p_texture, const SDL_Vertex* p_vertices)
{
    std::optional<QuadBounds> bounds = SampledQuadBounds(p_vertices, MIN_SAMPLED_QUAD_PIXELS);
    if (!bounds)
        return false;
    SDL_Rect area;
    if (!CoveredArea(m_renderer, m_width, m_height, *bounds, area))
        return true;
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(p_entry.handle, nullptr, nullptr, &textureWidth, &textureHeight);
    if (p_entry.pixels == nullptr)
    {
        // The raster again, kept from now on beside its upload (art drawn turned this big is rare).
        std::optional<Image> pixels =
            TryRaster(p_texture, [&] { return p_texture.Rasterise(p_entry.scaleX); });
        if (!pixels || pixels->width != textureWidth || pixels->height != textureHeight)
            return false;
        p_entry.pixels = std::make_shared<const Image>(std::move(*pixels));
    }
    // Straight into the target's pixels where they are at hand, else into a layer that SDL
    // copies over.
    SDL_Surface* target = TargetSurface();
    const bool direct = WritesDirectly(target, m_renderer);
    if (!direct && !ReserveLayer(area.w, area.h))
        return false;
    const SDL_PixelFormat& format = direct ? *target->format : *m_layerSurface->format;
    QuadSampler sampler(p_vertices, *p_entry.pixels, textureWidth, textureHeight, format, direct);
    if (sampler.Flat())
        return true;
    for (int row = 0; row < area.h; ++row)
    {
        auto* out =
            direct ? reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                      static_cast<size_t>(area.y + row) * target->pitch) +
                         area.x
                   : reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(m_layerSurface->pixels) +
                                                      static_cast<size_t>(row) * m_layerSurface->pitch);
        sampler.Row(out, area.x, area.y + row, area.w);
    }
    if (direct)
        return true;
    SDL_Rect part{0, 0, area.w, area.h};
    SDL_UpdateTexture(m_layerTexture, &part, m_layerSurface->pixels, m_layerSurface->pitch);
    SDL_RenderCopy(m_renderer, m_layerTexture, &part, &area);
    return true;
}

} // namespace engine

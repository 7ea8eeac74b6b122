/*
 * Measures and halves triangles for splitting, and stretches, tints, shrinks and turns RGBA images
 * in memory. The routines keep no state between calls: MultiplyTint changes the image it is given,
 * while the other image routines build a new one. ExactRaster chains the rest, rasterising first,
 * then going through Resize if the size is off, and tinting last. Downscale only works out a size
 * and leaves the pixels to Resize, whose SDL failures come out as std::runtime_error for the
 * caller to catch.
 */
#include "engine/render/GraphicsInternals.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <numbers>
#include <stdexcept>
#include <string>

// Pixel work on images, apart from any renderer.

namespace engine::graphics
{

double TriangleArea(const SDL_Vertex& p_a, const SDL_Vertex& p_b, const SDL_Vertex& p_c)
{
    // The cross product of two edges is twice the area, its sign giving only the winding. Widening
    // to double before subtracting keeps digits that float would lose on big triangles. Corners
    // (0,0), (4,0), (0,3) give 12, so an area of 6.
    double cross = (static_cast<double>(p_b.position.x) - p_a.position.x) *
                       (static_cast<double>(p_c.position.y) - p_a.position.y) -
                   (static_cast<double>(p_b.position.y) - p_a.position.y) *
                       (static_cast<double>(p_c.position.x) - p_a.position.x);
    return std::fabs(cross) * 0.5;
}

SDL_Vertex Midpoint(const SDL_Vertex& p_a, const SDL_Vertex& p_b)
{
    // The sum is taken as int, so it cannot wrap, and halves round up: 0 and 255 give 128.
    auto mid = [](Uint8 p_x, Uint8 p_y) { return static_cast<Uint8>((p_x + p_y + 1) / 2); };
    return SDL_Vertex{
        {(p_a.position.x + p_b.position.x) * 0.5f, (p_a.position.y + p_b.position.y) * 0.5f},
        {mid(p_a.color.r, p_b.color.r), mid(p_a.color.g, p_b.color.g), mid(p_a.color.b, p_b.color.b),
         mid(p_a.color.a, p_b.color.a)},
        {(p_a.tex_coord.x + p_b.tex_coord.x) * 0.5f, (p_a.tex_coord.y + p_b.tex_coord.y) * 0.5f}};
}

Image Resize(const Image& p_image, int p_width, int p_height)
{
    int width = p_width, height = p_height;
    // This surface borrows p_image's pixels instead of copying them, so p_image must outlive it;
    // the stretch only reads them, which is why casting const away is harmless here.
    SDL_Surface* source =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p_image.rgba.data()), p_image.width,
                                           p_image.height, 32, p_image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    bool stretched = source != nullptr && target != nullptr &&
                     SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0;
    Image result;
    if (stretched)
    {
        result = Image(width, height);
        // Copied row by row because SDL may pad its rows: the pitch can exceed width * 4, while
        // the image is tightly packed.
        for (int row = 0; row < height; ++row)
            std::memcpy(result.At(0, row),
                        static_cast<const std::uint8_t*>(target->pixels) +
                            static_cast<size_t>(row) * target->pitch,
                        static_cast<size_t>(width) * 4);
    }
    // Read before the surfaces are freed, so that no later SDL call can replace the message; the
    // throw waits until both are freed.
    std::string error = SDL_GetError();
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    if (!stretched)
        throw std::runtime_error("cannot resize pixels: " + error);
    return result;
}

void MultiplyTint(Image& p_pixels, std::uint32_t p_tint)
{
    if (p_tint == 0xFFFFFFFFu)
        return;
    const std::uint32_t tint[4] = {p_tint >> 24, (p_tint >> 16) & 0xFFu, (p_tint >> 8) & 0xFFu,
                                   p_tint & 0xFFu};
    // Alpha is scaled along with the colours. Adding 127 rounds to nearest: 3 * 128 / 255 is about
    // 1.5 and gives 2, where plain division would give 1.
    for (size_t i = 0; i < p_pixels.rgba.size(); ++i)
        p_pixels.rgba[i] = static_cast<std::uint8_t>((p_pixels.rgba[i] * tint[i % 4] + 127) / 255);
}

std::uint32_t PackedTint(Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    // Red goes in the top byte, the order MultiplyTint unpacks: opaque red is 0xFF0000FF.
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 |
           static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

Image ExactRaster(const Texture& p_texture, int p_width, int p_height, std::uint32_t p_tint)
{
    float scaleX = static_cast<float>(p_width) / static_cast<float>(p_texture.Width());
    float scaleY = static_cast<float>(p_height) / static_cast<float>(p_texture.Height());
    // The larger scale leaves neither axis short of detail: 100 x 50 art wanted at 200 x 50 has
    // scales 2 and 1, is rasterised at 2 and then squeezed in height.
    float scale = std::max(scaleX, scaleY);
    if (std::max(p_texture.Width(), p_texture.Height()) * scale > Graphics::MAX_RASTER_SIZE)
        scale = std::min(scaleX, scaleY); // stretched far on one axis: detail of the other
    Image pixels = p_texture.Rasterise(scale);
    if (pixels.width != p_width || pixels.height != p_height)
        pixels = Resize(pixels, p_width, p_height);
    MultiplyTint(pixels, p_tint);
    return pixels;
}

Image Downscale(const Image& p_image, int p_maxSide)
{
    float factor =
        static_cast<float>(p_maxSide) / static_cast<float>(std::max(p_image.width, p_image.height));
    // 4000 x 1000 with a limit of 2000 becomes 2000 x 500. The lower bound of 1 keeps a very thin
    // image from losing a side: 4000 x 1 would otherwise get height 0.
    return Resize(p_image, std::clamp(static_cast<int>(p_image.width * factor), 1, p_maxSide),
                  std::clamp(static_cast<int>(p_image.height * factor), 1, p_maxSide));
}

Image TurnImage(const Image& p_source, int p_left, int p_top, int p_width, int p_height, double p_degrees,
                bool p_flipX, bool p_flipY)
{
    double radians = p_degrees * std::numbers::pi / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    // The box around the turned block, plus a pixel on each side for the blended edge. A 100 x 40
    // block at 30 degrees spans 106.6 x 84.6, so the result is 109 x 87.
    int outWidth = static_cast<int>(std::ceil(std::fabs(p_width * c) + std::fabs(p_height * s))) + 2;
    int outHeight = static_cast<int>(std::ceil(std::fabs(p_width * s) + std::fabs(p_height * c))) + 2;
    Image out(outWidth, outHeight);
    auto texel = [&](int p_x, int p_y, float* p_rgba)
    {
        // Tested against the block, not the whole source, so that neighbouring pixels of p_source
        // do not bleed into the edges.
        if (p_x < 0 || p_y < 0 || p_x >= p_width || p_y >= p_height)
        {
            p_rgba[0] = p_rgba[1] = p_rgba[2] = p_rgba[3] = 0.0f;
            return;
        }
        const std::uint8_t* px = p_source.At(p_left + (p_flipX ? p_width - 1 - p_x : p_x),
                                             p_top + (p_flipY ? p_height - 1 - p_y : p_y));
        float alpha = px[3] / 255.0f;
        p_rgba[0] = px[0] * alpha, p_rgba[1] = px[1] * alpha, p_rgba[2] = px[2] * alpha, p_rgba[3] = px[3];
    };
    double halfW = p_width * 0.5, halfH = p_height * 0.5, outHalfW = outWidth * 0.5,
           outHalfH = outHeight * 0.5;
    for (int y = 0; y < outHeight; ++y)
    {
        for (int x = 0; x < outWidth; ++x)
        {
            // Back from the turned pixel centre to the upright block (y down: clockwise is the
            // usual matrix, so the inverse turns the other way).
            double dx = x + 0.5 - outHalfW, dy = y + 0.5 - outHalfH;
            // The half taken off moves from pixel centres to texel indices. With no turn, a 10 x 4
            // block gets a 12 x 6 result, and pixel (1, 1) lands on u = 0, v = 0.
            double u = dx * c + dy * s + halfW - 0.5, v = -dx * s + dy * c + halfH - 0.5;
            if (u < -1.0 || v < -1.0 || u > p_width || v > p_height)
                continue;
            // Floor, not a plain cast: u = -0.5 must blend texel -1 (transparent) with texel 0,
            // but a cast would start at 0 and give a negative weight.
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
            float a[4], b[4], cc[4], d[4];
            texel(x0, y0, a), texel(x0 + 1, y0, b), texel(x0, y0 + 1, cc), texel(x0 + 1, y0 + 1, d);
            float mixed[4];
            for (int k = 0; k < 4; ++k)
                mixed[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (cc[k] * (1 - fx) + d[k] * fx) * fy;
            std::uint8_t* target = out.At(x, y);
            // Alpha this low counts as transparent; leaving here also keeps the division below
            // away from zero.
            if (mixed[3] <= 0.5f)
                continue;
            // Undoes the premultiplication: an opaque 200 mixed half with nothing holds colour 100
            // and alpha 127.5, and the factor 2 brings back 200.
            float unpremultiply = 255.0f / mixed[3];
            for (int k = 0; k < 3; ++k)
                target[k] =
                    static_cast<std::uint8_t>(std::clamp(mixed[k] * unpremultiply + 0.5f, 0.0f, 255.0f));
            target[3] = static_cast<std::uint8_t>(std::clamp(mixed[3] + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}

} // namespace engine::graphics

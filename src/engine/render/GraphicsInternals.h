#pragma once
// Private to the renderer: the pixel work and the tuning numbers Graphics's files share.
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <SDL.h>
#include <cmath>
#include <cstdint>
#include <exception>
#include <optional>

namespace engine::graphics
{

inline Uint8 ToByte(float p_value)
{
    return static_cast<Uint8>(std::lround(math::Clamp01(p_value) * 255.0f));
}

inline SDL_Color ToSdl(Color p_color)
{
    return {ToByte(p_color.r), ToByte(p_color.g), ToByte(p_color.b), ToByte(p_color.a)};
}

// Vector art is rasterised in quarter-octave steps so that a sprite drawn at slowly changing
// sizes does not rasterise again every frame.
constexpr int STEPS_PER_OCTAVE = 4;

// A size asked for this many frames in a row is worth a raster of its own in software.
constexpr int EXACT_AFTER_FRAMES = 3;
// Art whose exact raster was replaced by one of another size this many times (the one before
// no longer drawn) is changing size, as a pulsing button that lingers a few frames at each size:
// it waits for a size to hold this many frames instead, and is drawn scaled meanwhile. It counts
// as changing until no new size has been asked for in so many frames. A raster still drawn when
// another size is made (a crowd of one sprite at several sizes) is no replacement.
constexpr int CHANGING_AFTER_REPLACEMENTS = 3;
constexpr int EXACT_AFTER_FRAMES_CHANGING = 30;
constexpr long CHANGING_FORGOTTEN_FRAMES = 600;
// Exact rasters stay below this many pixels; bigger quads are scaled as before.
constexpr long MAX_EXACT_PIXELS = 4L * 1024 * 1024;

// SDL's software renderer maps texels onto a triangle with 32-bit products of a texel
// coordinate and eight times the triangle's area in pixels; past 2^31 they wrap, and a big
// panel comes out as two mismatched, garbled triangles or reads outside its texture. Textured
// triangles are split until texture side times area stays well below that (a quarter of it,
// for the coordinates SDL truncates).
constexpr double SOFTWARE_TEXEL_AREA_LIMIT = 67108864.0; // 2^26
constexpr int MAX_SPLIT_DEPTH = 8;

double TriangleArea(const SDL_Vertex& p_a, const SDL_Vertex& p_b, const SDL_Vertex& p_c);
// Symmetric in its arguments, so an edge shared by two triangles splits at the same point.
SDL_Vertex Midpoint(const SDL_Vertex& p_a, const SDL_Vertex& p_b);

// p_image stretched (bilinear) to p_width x p_height.
Image Resize(const Image& p_image, int p_width, int p_height);
// p_tint (RGBA, 8 bits each) multiplied into the pixels, as SDL's colour modulation would.
void MultiplyTint(Image& p_pixels, std::uint32_t p_tint);
// p_color packed as RGBA, 8 bits each.
std::uint32_t PackedTint(Color p_color);

// Makes pixels for p_texture; a failure (broken art, a raster past what memory allows) is
// warned once per texture and gives nothing, so that art is left out rather than the frame.
template <class Make> std::optional<Image> TryRaster(const Texture& p_texture, Make&& p_make)
{
    try
    {
        return p_make();
    }
    catch (const std::exception& error)
    {
        Log::WarningOnce("raster:" + p_texture.Name(), "cannot draw texture ", p_texture.Name(), ": ",
                         error.what());
        return std::nullopt;
    }
}

// The whole of p_texture at exactly p_width x p_height with p_tint multiplied in: rasterised
// with the art's aspect, then stretched to the size asked for (a sprite scaled on one axis, or
// the rounding of the two sides). Throws std::runtime_error.
Image ExactRaster(const Texture& p_texture, int p_width, int p_height, std::uint32_t p_tint);
// A smaller copy of p_image that fits p_maxSide on both sides, keeping its aspect.
Image Downscale(const Image& p_image, int p_maxSide);
// p_source's p_width x p_height block at (p_left, p_top), mirrored as asked, turned clockwise on
// screen by p_degrees about its centre into the smallest image that holds it; bilinear, on
// premultiplied colour so that the transparent surround does not darken the edges.
Image TurnImage(const Image& p_source, int p_left, int p_top, int p_width, int p_height, double p_degrees,
                bool p_flipX, bool p_flipY);

} // namespace engine::graphics

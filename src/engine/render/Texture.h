#pragma once
// An image a sprite is cut from, kept on the CPU: a bitmap (PNG) or vector art (SVG) that is
// rasterised at the resolution it is drawn at. The GPU copies live in Graphics, which makes
// them on first draw; a Texture never talks to a renderer.
#include "engine/core/Math.h"
#include "engine/render/Image.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace engine
{

class Texture : public std::enable_shared_from_this<Texture>
{
  public:
    /// Loads a .png (or other bitmap SDL2_image reads) or an .svg file. Vector art is only sized
    /// here; it is rasterised when first drawn or read. Readable textures allow ReadPixels.
    /// Throws ResourceError when the file is missing or unreadable.
    static std::shared_ptr<Texture> LoadFile(const std::filesystem::path& p_file, bool p_readable = false);
    /// Vector art from SVG text; its nominal size is the SVG's own width and height. Throws
    /// std::runtime_error for text that is no SVG document or has no size.
    static std::shared_ptr<Texture> FromSvg(std::string p_svg, std::string p_name, bool p_readable = false);
    /// A bitmap made in code (particle dots, text, test patterns). Always readable.
    static std::shared_ptr<Texture> FromImage(Image p_image, std::string p_name);
    /// A copy of an SDL surface of any pixel format (what SDL2_ttf renders text into); the
    /// surface stays the caller's. Throws std::runtime_error.
    static std::shared_ptr<Texture> FromSurface(SDL_Surface* p_surface, std::string p_name);

    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    const std::string& Name() const { return m_name; }
    /// Nominal size in pixels: the bitmap's size, or the SVG's width and height.
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    bool IsVector() const { return !m_svg.empty(); }
    bool IsReadable() const { return m_readable; }
    /// Unique for the process; GPU caches key on it.
    std::uint64_t Id() const { return m_id; }

    /// A block of pixels at nominal size (vector art is rasterised for the read); (p_x, p_y) is the block's
    /// lower-left corner counted from the texture's lower-left. Throws std::logic_error when the texture is
    /// not readable and std::out_of_range when the block leaves the texture.
    Image ReadPixels(int p_x, int p_y, int p_width, int p_height) const;

    /// How many rasters of vector art the process has made (to check what a run draws).
    static std::uint64_t RasterCount();
    /// The pixel size NanoSVG gives a root element's width and height attributes, for plain
    /// lengths (a number with px, pt, pc, mm, cm, in or no unit); nullopt for anything else.
    static std::optional<Vec2> NominalSvgSize(std::string_view p_width, std::string_view p_height);

    /// The one colour of art whose every pixel is alike (a dimmer, a plain panel), judged once on
    /// its pixels at nominal size (vector art only when it is one plain shape); nullopt for
    /// anything else or art over 256x256 nominal pixels.
    /// Such art is drawn as a filled rect at any size: nothing to rasterise, keep or scale.
    std::optional<Color> SolidColor() const;

    /// The pixels to upload at p_scale times the nominal size (vector art is rasterised at that
    /// size, bitmaps ignore the scale). Used by Graphics; throws std::runtime_error.
    Image Rasterise(float p_scale) const;

  private:
    Texture() = default;

    std::string m_name;
    int m_width = 0;
    int m_height = 0;
    bool m_readable = false;
    std::string m_svg; // vector art: the SVG text
    Image m_pixels;    // bitmaps only
    std::uint64_t m_id = 0;
    bool m_mayBeSolid = false; // vector art of one plain shape (bitmaps are looked at whole)
    mutable std::once_flag m_solidChecked;
    mutable std::optional<Color> m_solid;
};

} // namespace engine

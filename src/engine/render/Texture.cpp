/*
 * Makes textures from image files, SVG text and SDL surfaces, and gives their pixels back. Bitmaps
 * are decoded once and kept as pixels, while vector art keeps its SVG text and is rasterised at
 * whatever size is asked for. Rasterise goes through RasterCache, and SolidColor builds on it and
 * remembers its answer; ReadPixels bypasses the cache and rasterises afresh at the nominal size.
 * Textures draw their ids from one shared counter, and SVG rasterisations are tallied in another.
 */
#include "engine/render/Texture.h"

#include "engine/core/FloatChars.h"
#include "engine/core/Resources.h"
#include "engine/render/RasterCache.h"
#include "engine/serial/RegularFile.h"

#include <SDL.h>
#include <SDL_image.h>
#include <atomic>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <pugixml.hpp>
#include <sstream>
#include <stdexcept>

namespace engine
{

namespace
{
// The art is a few hundred kilobytes at most; this only keeps a device or a huge file out.
constexpr std::size_t MAX_IMAGE_BYTES = 64 * 1024 * 1024;
// Goes up for each RasteriseSvg call, even one that then fails, and for each successful size probe
// in FromSvg. Rasters served by RasterCache do not count.
std::atomic<std::uint64_t> s_rasterCount{0};

// Ids start at 1 and are handed out atomically, so textures created on different threads never
// share one.
std::uint64_t NextTextureId()
{
    static std::atomic<std::uint64_t> s_next{1};
    return s_next++;
}

// Takes ownership of p_surface (it is freed here).
Image SurfaceToImage(SDL_Surface* p_surface)
{
    // RGBA32 means the bytes R, G, B, A in that order on any endianness, matching the four bytes
    // per pixel copied below. The source is freed before the null check so that a failed
    // conversion does not leak it.
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(p_surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(p_surface);
    if (converted == nullptr)
        throw std::runtime_error(std::string("cannot convert pixels: ") + SDL_GetError());
    Image image(converted->w, converted->h);
    // Copied row by row because an SDL surface may pad its rows: the pitch can exceed width * 4.
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.At(0, row),
                    static_cast<std::uint8_t*>(converted->pixels) +
                        static_cast<size_t>(row) * converted->pitch,
                    static_cast<size_t>(image.width) * 4);
    SDL_FreeSurface(converted);
    return image;
}

Image RasteriseSvg(const std::string& p_svg, int p_width, int p_height)
{
    ++s_rasterCount;
    // The stream only points into p_svg, which therefore has to outlive the load; the loader
    // leaves closing it to the caller.
    SDL_RWops* rw = SDL_RWFromConstMem(p_svg.data(), static_cast<int>(p_svg.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, p_width, p_height) : nullptr;
    if (rw != nullptr)
        SDL_RWclose(rw);
    if (surface == nullptr)
        throw std::runtime_error(std::string("cannot rasterise SVG: ") + IMG_GetError());
    return SurfaceToImage(surface);
}
// Art that can only be one colour all over: a single plain shape (which may yet leave part of
// the picture empty) and nothing that varies colour across it.
bool OneShapeOnly(const pugi::xml_node& p_root)
{
    // One rect inside a g passes; two rects, or a rect beside a linearGradient, do not. Unknown
    // elements count against the art, which costs SolidColor only a shortcut. A true result is no
    // proof, as SolidColor still compares the pixels.
    int shapes = 0;
    bool plain = true;
    // A std::function rather than a plain lambda, so that the body can call itself by name.
    std::function<void(const pugi::xml_node&)> walk = [&](const pugi::xml_node& p_node)
    {
        for (pugi::xml_node child : p_node.children())
        {
            if (child.type() != pugi::node_element)
                continue;
            std::string_view name = child.name();
            if (name == "rect" || name == "circle" || name == "ellipse" || name == "path" ||
                name == "polygon")
                ++shapes;
            else if (name != "g" && name != "title" && name != "desc")
                plain = false; // gradients, patterns, images, text, lines, references
            walk(child);
        }
    };
    walk(p_root);
    return plain && shapes == 1;
}
} // namespace

// Read failures and the std::runtime_errors of decoding both reach the caller as ResourceError.
// The extension alone, in lower case, chooses the path: "hero.SVG" goes to FromSvg, everything
// else to DecodeImage, and the texture is named "hero".
std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& p_file, bool p_readable)
{
    std::string data;
    try
    {
        data = RegularFile::Read(p_file, MAX_IMAGE_BYTES);
    }
    catch (const FileReadError& error)
    {
        throw ResourceError(std::string("cannot open image ") + error.what());
    }
    std::string name = p_file.stem().string();
    std::string extension = p_file.extension().string();
    for (char& c : extension)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    try
    {
        if (extension == ".svg")
            return FromSvg(std::move(data), name, p_readable);
        std::vector<std::uint8_t> raw(data.begin(), data.end());
        auto texture = FromImage(DecodeImage(raw), name);
        // FromImage marks its textures readable, so the caller's choice has to be applied
        // afterwards.
        texture->m_readable = p_readable;
        return texture;
    }
    catch (const std::runtime_error& error)
    {
        throw ResourceError(p_file.string() + ": " + error.what());
    }
}

std::shared_ptr<Texture> Texture::FromSvg(std::string p_svg, std::string p_name, bool p_readable)
{
    // SDL2_image leaks its parse when a document has no size, and such art could not be sized
    // anyway: it needs a width and height or a viewBox on its root element.
    pugi::xml_document document;
    // Stays null when parsing fails, so broken XML and a wrong root element end in the same error
    // below. The node belongs to document, which must live until OneShapeOnly has walked it.
    pugi::xml_node root;
    if (document.load_buffer(p_svg.data(), p_svg.size(), pugi::parse_minimal))
        root = document.document_element();
    if (!root || std::strcmp(root.name(), "svg") != 0)
        throw std::runtime_error("not an SVG document: its root element is not <svg> (" + p_name + ")");
    if (!root.attribute("width") && !root.attribute("height") && !root.attribute("viewBox"))
        throw std::runtime_error("SVG without a root <svg> element that has a width or a viewBox (" + p_name +
                                 ")");
    // Rasterising only to learn the size is what made loading slow: a plain width and height
    // give it directly. Anything else (percentages, a viewBox alone) asks NanoSVG, once.
    std::optional<Vec2> size =
        NominalSvgSize(root.attribute("width").value(), root.attribute("height").value());
    // The slow path: the art is drawn at its natural size just to read off width and height, and
    // the surface is thrown away.
    if (!size)
    {
        SDL_RWops* rw = SDL_RWFromConstMem(p_svg.data(), static_cast<int>(p_svg.size()));
        SDL_Surface* surface = rw != nullptr ? IMG_LoadSVG_RW(rw) : nullptr;
        if (rw != nullptr)
            SDL_RWclose(rw);
        if (surface == nullptr || surface->w <= 0 || surface->h <= 0)
        {
            if (surface != nullptr)
                SDL_FreeSurface(surface);
            throw std::runtime_error("not a drawable SVG document (" + p_name + ")");
        }
        size = Vec2{static_cast<float>(surface->w), static_cast<float>(surface->h)};
        SDL_FreeSurface(surface);
        ++s_rasterCount;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_mayBeSolid = OneShapeOnly(root);
    texture->m_name = std::move(p_name);
    texture->m_width = static_cast<int>(size->x);
    texture->m_height = static_cast<int>(size->y);
    texture->m_readable = p_readable;
    // Moved last, since the text is needed until here for parsing and for the size probe.
    texture->m_svg = std::move(p_svg);
    texture->m_id = NextTextureId();
    return texture;
}

// Gives a size only when both attributes are understood. For example "10mm" is 10 * 96 / 25.4 =
// 37.8, rounded up to 38, while "50%" gives nullopt and leaves the size to the probe in FromSvg.
std::optional<Vec2> Texture::NominalSvgSize(std::string_view p_width, std::string_view p_height)
{
    // NanoSVG at 96 dots per inch, as SDL2_image calls it; the raster is the size rounded up.
    // Spaces, percentages and font-relative units are left to NanoSVG itself.
    auto pixels = [](std::string_view p_text) -> std::optional<float>
    {
        // Requiring a digit or a dot first keeps out signs, leading spaces and words such as "inf"
        // before the number parser sees them.
        if (p_text.empty() ||
            !(std::isdigit(static_cast<unsigned char>(p_text.front())) || p_text.front() == '.'))
            return std::nullopt;
        float value = 0.0f;
        auto [end, error] =
            engine::FloatChars::FromChars(p_text.data(), p_text.data() + p_text.size(), value);
        if (error != std::errc{} || !(value > 0.0f) || !std::isfinite(value))
            return std::nullopt;
        // What follows the number must equal a unit exactly, so "12px" matches but "12 px", "12PX"
        // and "2em" fall through to nullopt.
        std::string_view unit(end, static_cast<size_t>(p_text.data() + p_text.size() - end));
        static constexpr std::pair<std::string_view, float> UNITS[] = {
            {"", 1.0f},           {"px", 1.0f},          {"pt", 96.0f / 72.0f},
            {"pc", 96.0f / 6.0f}, {"mm", 96.0f / 25.4f}, {"cm", 96.0f / 2.54f},
            {"in", 96.0f}};
        for (const auto& [name, factor] : UNITS)
            if (unit == name)
                return std::ceil(value * factor);
        return std::nullopt;
    };
    std::optional<float> width = pixels(p_width), height = pixels(p_height);
    if (!width || !height)
        return std::nullopt;
    return Vec2{*width, *height};
}

std::shared_ptr<Texture> Texture::FromImage(Image p_image, std::string p_name)
{
    if (p_image.Empty())
        throw std::runtime_error("a texture needs at least one pixel (" + p_name + ")");
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_name = std::move(p_name);
    texture->m_width = p_image.width;
    texture->m_height = p_image.height;
    texture->m_readable = true;
    texture->m_pixels = std::move(p_image);
    texture->m_id = NextTextureId();
    return texture;
}

// The caller keeps ownership of p_surface: a duplicate is made because SurfaceToImage frees the
// surface it is given.
std::shared_ptr<Texture> Texture::FromSurface(SDL_Surface* p_surface, std::string p_name)
{
    if (p_surface == nullptr)
        throw std::runtime_error("no surface to make texture " + p_name + " from");
    SDL_Surface* copy = SDL_DuplicateSurface(p_surface);
    if (copy == nullptr)
        throw std::runtime_error(std::string("cannot copy surface: ") + SDL_GetError());
    return FromImage(SurfaceToImage(copy), std::move(p_name));
}

Image Texture::ReadPixels(int p_x, int p_y, int p_width, int p_height) const
{
    if (!m_readable)
        throw std::logic_error("texture " + m_name +
                               " is not readable: load it as readable to read its pixels");
    // A block reaching past an edge is refused whole, not clipped.
    if (p_x < 0 || p_y < 0 || p_width <= 0 || p_height <= 0 || p_x + p_width > m_width ||
        p_y + p_height > m_height)
        throw std::out_of_range("pixel block (" + std::to_string(p_x) + ", " + std::to_string(p_y) + ", " +
                                std::to_string(p_width) + ", " + std::to_string(p_height) +
                                ") lies outside texture " + m_name + " (" + std::to_string(m_width) + "x" +
                                std::to_string(m_height) + ")");
    // Vector art keeps no pixels: reading is rare (sharing), so it rasterises for each read.
    Image raster = IsVector() ? RasteriseSvg(m_svg, m_width, m_height) : Image{};
    // Refers to the stored bitmap instead of copying it; raster is declared outside so that it
    // outlives the reference.
    const Image& pixels = IsVector() ? raster : m_pixels;
    // The copy below trusts the nominal size, so a raster of another size would be read out of
    // bounds.
    if (pixels.width != m_width || pixels.height != m_height)
        throw std::runtime_error("texture " + m_name + " rasterised at " + std::to_string(pixels.width) +
                                 "x" + std::to_string(pixels.height) + ", not at its nominal size");
    // p_y counts from the bottom but image rows run from the top. In a 64-high texture, p_y 10
    // with height 20 starts at row 64 - 30 = 34.
    Image block(p_width, p_height);
    int topRow = m_height - (p_y + p_height);
    for (int row = 0; row < p_height; ++row)
        std::memcpy(block.At(0, row), pixels.At(p_x, topRow + row), static_cast<size_t>(p_width) * 4);
    return block;
}

std::uint64_t Texture::RasterCount()
{
    return s_rasterCount.load();
}

// The check runs once and concurrent callers wait for it. An early return leaves m_solid untouched
// and still counts as done, but an exception from Rasterise does not, so the next call tries
// again.
std::optional<Color> Texture::SolidColor() const
{
    std::call_once(
        m_solidChecked,
        [this]
        {
            constexpr long MAX_SOLID_PIXELS = 256L * 256L;
            // Bounds the cost of the scan: 256x256 is still examined, 257x256 is not.
            if (m_width <= 0 || m_height <= 0 || static_cast<long>(m_width) * m_height > MAX_SOLID_PIXELS)
                return;
            // Antialiasing leaves any edge or shape inside the art in some pixel's value.
            if (IsVector() && !m_mayBeSolid)
                return;
            Image raster = IsVector() ? Rasterise(1.0f) : Image{};
            const Image& pixels = IsVector() ? raster : m_pixels;
            if (pixels.Empty())
                return;
            const std::uint8_t* first = pixels.rgba.data();
            // Whole pixels are compared, alpha included, so a single shape with transparent
            // corners is not solid.
            for (size_t i = 4; i < pixels.rgba.size(); i += 4)
                if (std::memcmp(first, pixels.rgba.data() + i, 4) != 0)
                    return;
            m_solid = Color{first[0] / 255.0f, first[1] / 255.0f, first[2] / 255.0f, first[3] / 255.0f};
        });
    return m_solid;
}

// Bitmaps ignore p_scale and come back as a copy at their own size.
Image Texture::Rasterise(float p_scale) const
{
    if (!IsVector())
        return m_pixels;
    // Never below one pixel: 10 wide at scale 0.04 rounds to 0 and becomes 1.
    int width = std::max(1, static_cast<int>(std::lround(m_width * p_scale)));
    int height = std::max(1, static_cast<int>(std::lround(m_height * p_scale)));
    // Looked up by the SVG text and the final pixel size, so scales that round to the same size
    // share an entry.
    if (std::optional<Image> kept = RasterCache::Load(m_svg, width, height))
        return std::move(*kept);
    Image raster = RasteriseSvg(m_svg, width, height);
    RasterCache::Store(m_svg, width, height, raster);
    return raster;
}

} // namespace engine

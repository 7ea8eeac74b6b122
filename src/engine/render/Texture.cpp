#include "engine/render/Texture.h"

#include "engine/core/Resources.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace engine
{

namespace
{
std::uint64_t NextTextureId()
{
    static std::atomic<std::uint64_t> s_next{1};
    return s_next++;
}

// Takes ownership of p_surface (it is freed here).
Image SurfaceToImage(SDL_Surface* p_surface)
{
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(p_surface, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(p_surface);
    if (converted == nullptr)
        throw std::runtime_error(std::string("cannot convert pixels: ") + SDL_GetError());
    Image image(converted->w, converted->h);
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.At(0, row), static_cast<std::uint8_t*>(converted->pixels) + static_cast<size_t>(row) * converted->pitch,
                    static_cast<size_t>(image.width) * 4);
    SDL_FreeSurface(converted);
    return image;
}

Image RasteriseSvg(const std::string& p_svg, int p_width, int p_height)
{
    SDL_RWops* rw = SDL_RWFromConstMem(p_svg.data(), static_cast<int>(p_svg.size()));
    SDL_Surface* surface = rw != nullptr ? IMG_LoadSizedSVG_RW(rw, p_width, p_height) : nullptr;
    if (rw != nullptr)
        SDL_RWclose(rw);
    if (surface == nullptr)
        throw std::runtime_error(std::string("cannot rasterise SVG: ") + IMG_GetError());
    return SurfaceToImage(surface);
}
} // namespace

std::shared_ptr<Texture> Texture::LoadFile(const std::filesystem::path& p_file, bool p_readable)
{
    std::ifstream in(p_file, std::ios::binary);
    if (!in)
        throw ResourceError("cannot open image " + p_file.string());
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string data = bytes.str();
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
    size_t root = p_svg.find("<svg");
    size_t rootEnd = root == std::string::npos ? root : p_svg.find('>', root);
    std::string rootTag = rootEnd == std::string::npos ? std::string() : p_svg.substr(root, rootEnd - root);
    if (rootTag.find("width") == std::string::npos && rootTag.find("viewBox") == std::string::npos)
        throw std::runtime_error("SVG without a root <svg> element that has a width or a viewBox (" + p_name + ")");
    // The nominal size is what NanoSVG reports for the document at scale 1.
    Image natural;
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
        natural = SurfaceToImage(surface);
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->m_name = std::move(p_name);
    texture->m_width = natural.width;
    texture->m_height = natural.height;
    texture->m_readable = p_readable;
    texture->m_svg = std::move(p_svg);
    if (p_readable)
        texture->m_pixels = std::move(natural);
    texture->m_id = NextTextureId();
    return texture;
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
        throw std::logic_error("texture " + m_name + " is not readable: load it as readable to read its pixels");
    if (p_x < 0 || p_y < 0 || p_width <= 0 || p_height <= 0 || p_x + p_width > m_width || p_y + p_height > m_height)
        throw std::out_of_range("pixel block (" + std::to_string(p_x) + ", " + std::to_string(p_y) + ", " +
                                std::to_string(p_width) + ", " + std::to_string(p_height) + ") lies outside texture " +
                                m_name + " (" + std::to_string(m_width) + "x" + std::to_string(m_height) + ")");
    Image block(p_width, p_height);
    int topRow = m_height - (p_y + p_height);
    for (int row = 0; row < p_height; ++row)
        std::memcpy(block.At(0, row), m_pixels.At(p_x, topRow + row), static_cast<size_t>(p_width) * 4);
    return block;
}

Image Texture::Rasterise(float p_scale) const
{
    if (!IsVector())
        return m_pixels;
    int width = std::max(1, static_cast<int>(std::lround(m_width * p_scale)));
    int height = std::max(1, static_cast<int>(std::lround(m_height * p_scale)));
    if (m_readable && width == m_width && height == m_height)
        return m_pixels;
    return RasteriseSvg(m_svg, width, height);
}

} // namespace engine

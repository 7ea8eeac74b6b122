#include "engine/render/Graphics.h"

#include "engine/render/GraphicsInternals.h"

#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>

namespace engine
{

using namespace graphics;

Graphics::Graphics(SDL_Renderer* p_renderer, std::uint32_t p_targetFormat, SDL_Surface* p_targetSurface)
    : m_renderer(p_renderer), m_targetSurface(p_targetSurface)
{
    if (m_renderer == nullptr)
        throw std::invalid_argument("Graphics needs a renderer");
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(m_renderer, &info) == 0)
    {
        m_software = (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (info.max_texture_width > 0 && info.max_texture_height > 0)
            m_maxTextureSize = std::min(info.max_texture_width, info.max_texture_height);
        else
            m_maxTextureSize = std::max(info.max_texture_width, info.max_texture_height);
    }
    if (m_software)
    {
        if (p_targetFormat == 0)
            if (SDL_Window* window = SDL_RenderGetWindow(m_renderer))
                p_targetFormat = SDL_GetWindowPixelFormat(window);
        // SDL blends a translucent triangle through a layer of the target's format when that has
        // alpha, else of ARGB8888.
        m_layerFormat = SDL_PIXELFORMAT_ARGB8888;
        if (p_targetFormat != 0 && p_targetFormat != SDL_PIXELFORMAT_UNKNOWN &&
            SDL_ISPIXELFORMAT_ALPHA(p_targetFormat) && SDL_BYTESPERPIXEL(p_targetFormat) == 4)
            m_layerFormat = p_targetFormat;
    }
    BeginFrame();
}

Graphics::~Graphics()
{
    // SDL textures belong to their renderer, so m_renderer must still exist here. It is not
    // destroyed by this class, and its owner has to keep it alive longer than this object.
    for (auto& [key, entry] : m_textures)
        SDL_DestroyTexture(entry.handle);
    for (auto& [key, entry] : m_exactTextures)
        SDL_DestroyTexture(entry.handle);
    for (auto& [key, entry] : m_turnedTextures)
        SDL_DestroyTexture(entry.handle);
    FreeLayer();
}

// Releases whichever parts of the layer exist, so it also cleans up after a creation that stopped
// halfway. The renderer goes before the surface it draws into, and the cleared pointers make a
// second call do nothing.
void Graphics::FreeLayer()
{
    if (m_layerTexture != nullptr)
        SDL_DestroyTexture(m_layerTexture);
    if (m_layerRenderer != nullptr)
        SDL_DestroyRenderer(m_layerRenderer);
    if (m_layerSurface != nullptr)
        SDL_FreeSurface(m_layerSurface);
    m_layerTexture = nullptr;
    m_layerRenderer = nullptr;
    m_layerSurface = nullptr;
}

bool Graphics::ReserveLayer(int p_width, int p_height)
{
    if (m_layerSurface != nullptr && m_layerSurface->w >= p_width && m_layerSurface->h >= p_height)
        return true;
    // Grown in steps, so that a stroke drawn longer frame by frame does not remake it each time.
    int width = std::max(p_width, m_layerSurface != nullptr ? m_layerSurface->w : 0);
    int height = std::max(p_height, m_layerSurface != nullptr ? m_layerSurface->h : 0);
    width = std::min(std::max(width + width / 2, 64), std::max(m_width, p_width));
    height = std::min(std::max(height + height / 2, 64), std::max(m_height, p_height));
    FreeLayer();
    m_layerSurface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, m_layerFormat);
    if (m_layerSurface != nullptr)
        m_layerRenderer = SDL_CreateSoftwareRenderer(m_layerSurface);
    if (m_layerRenderer != nullptr)
        m_layerTexture =
            SDL_CreateTexture(m_renderer, m_layerFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
    if (m_layerTexture == nullptr)
    {
        Log::WarningOnce("stroke-layer", "cannot make the layer of a stroke: ", SDL_GetError());
        FreeLayer();
        return false;
    }
    SDL_SetRenderDrawBlendMode(m_layerRenderer, SDL_BLENDMODE_NONE);
    SDL_SetTextureBlendMode(m_layerTexture, SDL_BLENDMODE_BLEND);
    return true;
}

void Graphics::BeginFrame()
{
    // The frame number is the clock of the caches: last uses, sightings and eviction are all
    // measured against it.
    ++m_frame;
    // Read again for each frame because the window may have changed size; the flips to top-down
    // pixels depend on m_height.
    SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height);
    // A clip left from the frame before would cut off the first draws of this one.
    SetClipRect(std::nullopt);
}

void Graphics::Clear(Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    if (m_clip)
    {
        // SDL_RenderClear ignores the clip rect; a camera with a viewport clears only its part.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
        SDL_FRect rect{m_clip->x, m_height - m_clip->YMax(), m_clip->width, m_clip->height};
        SDL_RenderFillRectF(m_renderer, &rect);
        // Back to blending, the state that the constructor sets and other draws expect to find.
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    else
        SDL_RenderClear(m_renderer);
}

void Graphics::FillRect(Rect p_rect, Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    if (c.a == 0)
        return;
    SDL_FRect rect{p_rect.x, m_height - p_rect.YMax(), p_rect.width, p_rect.height};
    if (m_software && c.a < 255 && BlendFillSoftware(rect, c.r, c.g, c.b, c.a))
        return;
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    // An opaque fill needs no blending, and SDL's software fill is many times faster without.
    if (c.a == 255)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderFillRectF(m_renderer, &rect);
    if (c.a == 255)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

SDL_Surface* Graphics::TargetSurface() const
{
    if (m_targetSurface != nullptr)
        return m_targetSurface;
    SDL_Window* window = m_software ? SDL_RenderGetWindow(m_renderer) : nullptr;
    return window != nullptr ? SDL_GetWindowSurface(window) : nullptr;
}

bool Graphics::BlendFillSoftware(const SDL_FRect& p_rect, std::uint8_t p_r, std::uint8_t p_g,
                                 std::uint8_t p_b, std::uint8_t p_a)
{
    // What came before is drawn first; the window's surface is current once the renderer has run.
    if (SDL_RenderFlush(m_renderer) != 0)
        return false;
    SDL_Surface* surface = TargetSurface();
    if (surface == nullptr || surface->pixels == nullptr || SDL_MUSTLOCK(surface))
        return false;
    const SDL_PixelFormat& format = *surface->format;
    if (format.BytesPerPixel != 4 || format.Rloss != 0 || format.Gloss != 0 || format.Bloss != 0 ||
        (format.Amask != 0 && format.Aloss != 0))
        return false;
    // The pixels SDL's software renderer would fill: the rect truncated to whole pixels (at least
    // one each way), within the clip rect and the surface.
    SDL_Rect rect{static_cast<int>(p_rect.x), static_cast<int>(p_rect.y),
                  std::max(static_cast<int>(p_rect.w), 1), std::max(static_cast<int>(p_rect.h), 1)};
    SDL_Rect bounds{0, 0, surface->w, surface->h};
    if (SDL_RenderIsClipEnabled(m_renderer))
    {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(m_renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds))
            return true;
    }
    SDL_Rect area;
    if (!SDL_IntersectRect(&rect, &bounds, &area))
        return true;
    // SDL's blend: the colour premultiplied by its alpha, plus each channel times (255 - alpha),
    // each product divided by 255 and truncated. Worked byte by byte in 16 bits
    // (x / 255 == (x + 1 + (x >> 8)) >> 8 for every product), a loop the compiler turns into
    // vector code; the four bytes of a pixel differ only in what is added and kept.
    const std::uint16_t inverse = static_cast<std::uint16_t>(255u - p_a);
    std::uint8_t add[4] = {}, keep[4] = {};
    auto channel = [&](std::uint32_t p_mask, unsigned p_shift, unsigned p_value)
    {
        if (p_mask == 0)
            return;
        // The byte of the pixel word at p_shift, wherever it lies in memory.
        std::uint32_t word = 0xFFu << p_shift;
        std::uint8_t bytes[4];
        std::memcpy(bytes, &word, 4);
        for (int i = 0; i < 4; ++i)
            if (bytes[i] != 0)
            {
                add[i] = static_cast<std::uint8_t>(p_value);
                keep[i] = 0xFFu;
            }
    };
    channel(format.Rmask, format.Rshift, p_r * static_cast<unsigned>(p_a) / 255u);
    channel(format.Gmask, format.Gshift, p_g * static_cast<unsigned>(p_a) / 255u);
    channel(format.Bmask, format.Bshift, p_b * static_cast<unsigned>(p_a) / 255u);
    channel(format.Amask, format.Ashift, p_a); // without an alpha channel the spare byte comes out as zero
    const int width = area.w;
    for (int y = area.y; y < area.y + area.h; ++y)
    {
        std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) +
                            static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(area.x) * 4;
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            for (int i = 0; i < 4; ++i)
            {
                std::uint16_t product = static_cast<std::uint16_t>(pixel[i] * inverse);
                pixel[i] =
                    static_cast<std::uint8_t>((((product + 1u + (product >> 8)) >> 8) + add[i]) & keep[i]);
            }
        }
    }
    return true;
}

void Graphics::SetClipRect(std::optional<Rect> p_rect)
{
    // Keeps the exact rect, which Clear fills, while SDL gets one in whole pixels.
    m_clip = p_rect;
    if (!p_rect)
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    // Rounded outwards, so pixels that are partly covered stay visible: 10.3 to 20.2 becomes 10 to
    // 21.
    int x0 = static_cast<int>(std::floor(p_rect->x));
    int x1 = static_cast<int>(std::ceil(p_rect->XMax()));
    int y0 = static_cast<int>(std::floor(m_height - p_rect->YMax()));
    int y1 = static_cast<int>(std::ceil(m_height - p_rect->y));
    // A rect turned inside out gets size 0 instead of a negative one.
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &clip);
}

Image Graphics::ReadPixels() const
{
    Image image(m_width, m_height);
    if (image.Empty())
        throw std::runtime_error("the render target has no pixels");
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), m_width * 4) !=
        0)
        throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
    return image;
}

} // namespace engine

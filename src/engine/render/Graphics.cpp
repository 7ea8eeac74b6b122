#include "engine/render/Graphics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine
{

namespace
{
Uint8 ToByte(float p_value)
{
    return static_cast<Uint8>(std::lround(math::Clamp01(p_value) * 255.0f));
}

SDL_Color ToSdl(Color p_color)
{
    return {ToByte(p_color.r), ToByte(p_color.g), ToByte(p_color.b), ToByte(p_color.a)};
}

// Vector art is rasterised in quarter-octave steps so that a sprite drawn at slowly changing
// sizes does not rasterise again every frame.
constexpr int STEPS_PER_OCTAVE = 4;
} // namespace

Graphics::Graphics(SDL_Renderer* p_renderer) : m_renderer(p_renderer)
{
    if (m_renderer == nullptr)
        throw std::invalid_argument("Graphics needs a renderer");
    SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    BeginFrame();
}

Graphics::~Graphics()
{
    for (auto& [key, entry] : m_textures)
        SDL_DestroyTexture(entry.handle);
}

void Graphics::BeginFrame()
{
    ++m_frame;
    SDL_GetRendererOutputSize(m_renderer, &m_width, &m_height);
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
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
    }
    else
        SDL_RenderClear(m_renderer);
}

void Graphics::FillRect(Rect p_rect, Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    SDL_SetRenderDrawColor(m_renderer, c.r, c.g, c.b, c.a);
    SDL_FRect rect{p_rect.x, m_height - p_rect.YMax(), p_rect.width, p_rect.height};
    SDL_RenderFillRectF(m_renderer, &rect);
}

SDL_Texture* Graphics::Upload(const Texture& p_texture, float p_scale, float& p_actualScale)
{
    int step = 0;
    float scale = 1.0f;
    if (p_texture.IsVector())
    {
        float limit = static_cast<float>(MAX_RASTER_SIZE) / static_cast<float>(std::max(p_texture.Width(), p_texture.Height()));
        float wanted = std::clamp(std::isfinite(p_scale) && p_scale > 0.0f ? p_scale : 1.0f, 1.0f / 64.0f, limit);
        step = static_cast<int>(std::ceil(std::log2(wanted) * STEPS_PER_OCTAVE - 1e-4f));
        scale = std::min(std::exp2(static_cast<float>(step) / STEPS_PER_OCTAVE), limit);
    }
    std::uint64_t key = (p_texture.Id() << 8) | static_cast<std::uint8_t>(step + 128);
    if (auto it = m_textures.find(key); it != m_textures.end() && !it->second.owner.expired())
    {
        it->second.lastUsed = m_frame;
        p_actualScale = it->second.scale;
        return it->second.handle;
    }
    Image pixels;
    try
    {
        pixels = p_texture.Rasterise(scale);
    }
    catch (const std::exception& error)
    {
        Log::WarningOnce("raster:" + p_texture.Name(), "cannot draw texture ", p_texture.Name(), ": ", error.what());
        return nullptr;
    }
    SDL_Texture* handle =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, pixels.width, pixels.height);
    if (handle == nullptr)
    {
        Log::WarningOnce("upload:" + p_texture.Name(), "cannot upload texture ", p_texture.Name(), ": ", SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(handle, nullptr, pixels.rgba.data(), pixels.width * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    auto& entry = m_textures[key];
    if (entry.handle != nullptr)
        SDL_DestroyTexture(entry.handle); // a stale entry of a texture id that died
    entry.handle = handle;
    entry.owner = p_texture.weak_from_this();
    entry.scale = static_cast<float>(pixels.width) / static_cast<float>(p_texture.Width());
    entry.lastUsed = m_frame;
    p_actualScale = entry.scale;
    return handle;
}

void Graphics::DrawTexture(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    if (p_source.width <= 0.0f || p_source.height <= 0.0f || p_dest.width <= 0.0f || p_dest.height <= 0.0f)
        return;
    float wanted = std::max(p_dest.width / p_source.width, p_dest.height / p_source.height);
    float scale = 1.0f;
    SDL_Texture* handle = Upload(p_texture, wanted, scale);
    if (handle == nullptr)
        return;
    float scaleY = p_texture.IsVector() ? scale : 1.0f;
    float scaleX = p_texture.IsVector() ? scale : 1.0f;
    float top = static_cast<float>(p_texture.Height()) - p_source.YMax();
    SDL_Rect source{static_cast<int>(std::floor(p_source.x * scaleX + 1e-3f)), static_cast<int>(std::floor(top * scaleY + 1e-3f)), 0, 0};
    source.w = std::max(1, static_cast<int>(std::lround(p_source.XMax() * scaleX)) - source.x);
    source.h = std::max(1, static_cast<int>(std::lround((top + p_source.height) * scaleY)) - source.y);
    SDL_FRect dest{p_dest.x, m_height - p_dest.YMax(), p_dest.width, p_dest.height};
    SDL_Color c = ToSdl(p_options.color);
    SDL_SetTextureColorMod(handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(handle, c.a);
    int flip = (p_options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p_options.flipY ? SDL_FLIP_VERTICAL : 0);
    if (p_options.rotation == 0.0f && flip == 0)
        SDL_RenderCopyF(m_renderer, handle, &source, &dest);
    else
    {
        SDL_FPoint center{p_options.pivot.x * p_dest.width, (1.0f - p_options.pivot.y) * p_dest.height};
        SDL_RenderCopyExF(m_renderer, handle, &source, &dest, -static_cast<double>(p_options.rotation), &center,
                          static_cast<SDL_RendererFlip>(flip));
    }
}

void Graphics::DrawSprite(const Sprite& p_sprite, Rect p_dest, const DrawOptions& p_options)
{
    DrawTexture(*p_sprite.GetTexture(), p_sprite.GetRect(), p_dest, p_options);
}

void Graphics::DrawSpriteRegion(const Sprite& p_sprite, Rect p_region, Rect p_dest, const DrawOptions& p_options)
{
    Rect rect = p_sprite.GetRect();
    Rect source{rect.x + p_region.x, rect.y + p_region.y, p_region.width, p_region.height};
    source.width = std::min(source.width, rect.XMax() - source.x);
    source.height = std::min(source.height, rect.YMax() - source.y);
    DrawTexture(*p_sprite.GetTexture(), source, p_dest, p_options);
}

void Graphics::DrawGeometry(const std::vector<Vertex>& p_vertices, const std::vector<int>& p_indices,
                            const Texture* p_texture, float p_pixelsPerTexel)
{
    if (p_vertices.empty() || p_indices.size() < 3)
        return;
    SDL_Texture* handle = nullptr;
    if (p_texture != nullptr)
    {
        float scale = 1.0f;
        handle = Upload(*p_texture, p_pixelsPerTexel, scale);
        if (handle == nullptr)
            return;
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
    }
    m_vertexScratch.resize(p_vertices.size());
    float height = static_cast<float>(m_height);
    for (size_t i = 0; i < p_vertices.size(); ++i)
    {
        const Vertex& v = p_vertices[i];
        m_vertexScratch[i] = SDL_Vertex{{v.position.x, height - v.position.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}};
    }
    // Opaque untextured geometry needs no blending; SDL's software triangles are much cheaper then.
    bool opaque = handle == nullptr && std::all_of(m_vertexScratch.begin(), m_vertexScratch.end(),
                                                   [](const SDL_Vertex& v) { return v.color.a == 255; });
    if (opaque)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_renderer, handle, m_vertexScratch.data(), static_cast<int>(m_vertexScratch.size()),
                       p_indices.data(), static_cast<int>(p_indices.size() - p_indices.size() % 3));
    if (opaque)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void Graphics::SetClipRect(std::optional<Rect> p_rect)
{
    m_clip = p_rect;
    if (!p_rect)
    {
        SDL_RenderSetClipRect(m_renderer, nullptr);
        return;
    }
    int x0 = static_cast<int>(std::floor(p_rect->x));
    int x1 = static_cast<int>(std::ceil(p_rect->XMax()));
    int y0 = static_cast<int>(std::floor(m_height - p_rect->YMax()));
    int y1 = static_cast<int>(std::ceil(m_height - p_rect->y));
    SDL_Rect clip{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    SDL_RenderSetClipRect(m_renderer, &clip);
}

Image Graphics::ReadPixels() const
{
    Image image(m_width, m_height);
    if (image.Empty())
        throw std::runtime_error("the render target has no pixels");
    if (SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, image.rgba.data(), m_width * 4) != 0)
        throw std::runtime_error(std::string("cannot read the frame back: ") + SDL_GetError());
    return image;
}

void Graphics::EvictTextures(long p_maxIdleFrames)
{
    for (auto it = m_textures.begin(); it != m_textures.end();)
    {
        if (it->second.owner.expired() || m_frame - it->second.lastUsed > p_maxIdleFrames)
        {
            SDL_DestroyTexture(it->second.handle);
            it = m_textures.erase(it);
        }
        else
            ++it;
    }
}

} // namespace engine

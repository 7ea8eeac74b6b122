#include "engine/render/Graphics.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <numbers>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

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

double TriangleArea(const SDL_Vertex& p_a, const SDL_Vertex& p_b, const SDL_Vertex& p_c)
{
    double cross = (static_cast<double>(p_b.position.x) - p_a.position.x) * (static_cast<double>(p_c.position.y) - p_a.position.y) -
                   (static_cast<double>(p_b.position.y) - p_a.position.y) * (static_cast<double>(p_c.position.x) - p_a.position.x);
    return std::fabs(cross) * 0.5;
}

// Symmetric in its arguments, so an edge shared by two triangles splits at the same point.
SDL_Vertex Midpoint(const SDL_Vertex& p_a, const SDL_Vertex& p_b)
{
    auto mid = [](Uint8 p_x, Uint8 p_y) { return static_cast<Uint8>((p_x + p_y + 1) / 2); };
    return SDL_Vertex{{(p_a.position.x + p_b.position.x) * 0.5f, (p_a.position.y + p_b.position.y) * 0.5f},
                      {mid(p_a.color.r, p_b.color.r), mid(p_a.color.g, p_b.color.g), mid(p_a.color.b, p_b.color.b),
                       mid(p_a.color.a, p_b.color.a)},
                      {(p_a.tex_coord.x + p_b.tex_coord.x) * 0.5f, (p_a.tex_coord.y + p_b.tex_coord.y) * 0.5f}};
}

// p_image stretched (bilinear) to p_width x p_height.
Image Resize(const Image& p_image, int p_width, int p_height)
{
    int width = p_width, height = p_height;
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(p_image.rgba.data()), p_image.width,
                                                             p_image.height, 32, p_image.width * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    bool stretched = source != nullptr && target != nullptr && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0;
    Image result;
    if (stretched)
    {
        result = Image(width, height);
        for (int row = 0; row < height; ++row)
            std::memcpy(result.At(0, row), static_cast<const std::uint8_t*>(target->pixels) + static_cast<size_t>(row) * target->pitch,
                        static_cast<size_t>(width) * 4);
    }
    std::string error = SDL_GetError();
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    if (!stretched)
        throw std::runtime_error("cannot resize pixels: " + error);
    return result;
}

// p_tint (RGBA, 8 bits each) multiplied into the pixels, as SDL's colour modulation would.
void MultiplyTint(Image& p_pixels, std::uint32_t p_tint)
{
    if (p_tint == 0xFFFFFFFFu)
        return;
    const std::uint32_t tint[4] = {p_tint >> 24, (p_tint >> 16) & 0xFFu, (p_tint >> 8) & 0xFFu, p_tint & 0xFFu};
    for (size_t i = 0; i < p_pixels.rgba.size(); ++i)
        p_pixels.rgba[i] = static_cast<std::uint8_t>((p_pixels.rgba[i] * tint[i % 4] + 127) / 255);
}

// p_color packed as RGBA, 8 bits each.
std::uint32_t PackedTint(Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    return static_cast<std::uint32_t>(c.r) << 24 | static_cast<std::uint32_t>(c.g) << 16 | static_cast<std::uint32_t>(c.b) << 8 | c.a;
}

// The whole of p_texture at exactly p_width x p_height with p_tint multiplied in: rasterised
// with the art's aspect, then stretched to the size asked for (a sprite scaled on one axis, or
// the rounding of the two sides). Throws std::runtime_error.
// Makes pixels for p_texture; a failure (broken art, a raster past what memory allows) is
// warned once per texture and gives nothing, so that art is left out rather than the frame.
template <class Make>
std::optional<Image> TryRaster(const Texture& p_texture, Make&& p_make)
{
    try
    {
        return p_make();
    }
    catch (const std::exception& error)
    {
        Log::WarningOnce("raster:" + p_texture.Name(), "cannot draw texture ", p_texture.Name(), ": ", error.what());
        return std::nullopt;
    }
}

Image ExactRaster(const Texture& p_texture, int p_width, int p_height, std::uint32_t p_tint)
{
    float scaleX = static_cast<float>(p_width) / static_cast<float>(p_texture.Width());
    float scaleY = static_cast<float>(p_height) / static_cast<float>(p_texture.Height());
    float scale = std::max(scaleX, scaleY);
    if (std::max(p_texture.Width(), p_texture.Height()) * scale > Graphics::MAX_RASTER_SIZE)
        scale = std::min(scaleX, scaleY); // stretched far on one axis: detail of the other
    Image pixels = p_texture.Rasterise(scale);
    if (pixels.width != p_width || pixels.height != p_height)
        pixels = Resize(pixels, p_width, p_height);
    MultiplyTint(pixels, p_tint);
    return pixels;
}

// A smaller copy of p_image that fits p_maxSide on both sides, keeping its aspect.
Image Downscale(const Image& p_image, int p_maxSide)
{
    float factor = static_cast<float>(p_maxSide) / static_cast<float>(std::max(p_image.width, p_image.height));
    return Resize(p_image, std::clamp(static_cast<int>(p_image.width * factor), 1, p_maxSide),
                  std::clamp(static_cast<int>(p_image.height * factor), 1, p_maxSide));
}
} // namespace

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
        if (p_targetFormat != 0 && p_targetFormat != SDL_PIXELFORMAT_UNKNOWN && SDL_ISPIXELFORMAT_ALPHA(p_targetFormat) &&
            SDL_BYTESPERPIXEL(p_targetFormat) == 4)
            m_layerFormat = p_targetFormat;
    }
    BeginFrame();
}

Graphics::~Graphics()
{
    for (auto& [key, entry] : m_textures)
        SDL_DestroyTexture(entry.handle);
    for (auto& [key, entry] : m_exactTextures)
        SDL_DestroyTexture(entry.handle);
    for (auto& [key, entry] : m_turnedTextures)
        SDL_DestroyTexture(entry.handle);
    FreeLayer();
}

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
        m_layerTexture = SDL_CreateTexture(m_renderer, m_layerFormat, SDL_TEXTUREACCESS_STREAMING, width, height);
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

bool Graphics::BlendFillSoftware(const SDL_FRect& p_rect, std::uint8_t p_r, std::uint8_t p_g, std::uint8_t p_b, std::uint8_t p_a)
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
    SDL_Rect rect{static_cast<int>(p_rect.x), static_cast<int>(p_rect.y), std::max(static_cast<int>(p_rect.w), 1),
                  std::max(static_cast<int>(p_rect.h), 1)};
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
    auto channel = [&](std::uint32_t p_mask, unsigned p_shift, unsigned p_value) {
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
        std::uint8_t* row = static_cast<std::uint8_t*>(surface->pixels) + static_cast<size_t>(y) * surface->pitch + static_cast<size_t>(area.x) * 4;
        for (int x = 0; x < width; ++x)
        {
            std::uint8_t* pixel = row + static_cast<size_t>(x) * 4;
            for (int i = 0; i < 4; ++i)
            {
                std::uint16_t product = static_cast<std::uint16_t>(pixel[i] * inverse);
                pixel[i] = static_cast<std::uint8_t>((((product + 1u + (product >> 8)) >> 8) + add[i]) & keep[i]);
            }
        }
    }
    return true;
}

SDL_Texture* Graphics::Upload(const Texture& p_texture, float p_scale, float& p_actualScale)
{
    CachedTexture* entry = UploadEntry(p_texture, p_scale);
    if (entry == nullptr)
        return nullptr;
    p_actualScale = entry->scaleX;
    return entry->handle;
}

Graphics::CachedTexture* Graphics::UploadEntry(const Texture& p_texture, float p_scale)
{
    int step = 0;
    float scale = 1.0f;
    if (p_texture.IsVector())
    {
        int rasterLimit = m_maxTextureSize > 0 ? std::min(MAX_RASTER_SIZE, m_maxTextureSize) : MAX_RASTER_SIZE;
        float limit = static_cast<float>(rasterLimit) / static_cast<float>(std::max(p_texture.Width(), p_texture.Height()));
        float wanted = std::clamp(std::isfinite(p_scale) && p_scale > 0.0f ? p_scale : 1.0f, 1.0f / 64.0f, limit);
        step = static_cast<int>(std::ceil(std::log2(wanted) * STEPS_PER_OCTAVE - 1e-4f));
        scale = std::min(std::exp2(static_cast<float>(step) / STEPS_PER_OCTAVE), limit);
    }
    std::uint64_t key = (p_texture.Id() << 8) | static_cast<std::uint8_t>(step + 128);
    if (auto it = m_textures.find(key); it != m_textures.end() && !it->second.owner.expired())
    {
        it->second.lastUsed = m_frame;
        return &it->second;
    }
    if (m_collecting)
    {
        if (p_texture.IsVector())
        {
            if (std::find_if(m_requests.begin(), m_requests.end(), [&](const RasterRequest& p_request) {
                    return p_request.key == key;
                }) == m_requests.end())
                m_requests.push_back({key, std::static_pointer_cast<const Texture>(p_texture.shared_from_this()), scale, {}});
            return nullptr;
        }
    }
    if (auto it = std::find_if(m_requests.begin(), m_requests.end(), [&](const RasterRequest& p_request) { return p_request.key == key; });
        it != m_requests.end() && !it->pixels.Empty())
        return StoreUpload(p_texture, key, std::move(it->pixels));
    std::optional<Image> pixels = TryRaster(p_texture, [&] { return p_texture.Rasterise(scale); });
    if (!pixels)
        return nullptr;
    return StoreUpload(p_texture, key, std::move(*pixels));
}

Graphics::CachedTexture* Graphics::StoreUpload(const Texture& p_texture, std::uint64_t p_key, Image p_pixels)
{
    return StoreUpload(p_texture, std::move(p_pixels), [&]() -> CachedTexture& { return m_textures[p_key]; });
}

Graphics::CachedTexture* Graphics::StoreUpload(const Texture& p_texture, Image p_pixels,
                                               const std::function<CachedTexture&()>& p_slot)
{
    // The renderer refuses textures past its maximum: a bitmap that big (or a raster SDL
    // rounded up past it) is uploaded shrunk, and drawn at its full size all the same.
    if (m_maxTextureSize > 0 && (p_pixels.width > m_maxTextureSize || p_pixels.height > m_maxTextureSize))
    {
        std::optional<Image> smaller = TryRaster(p_texture, [&] { return Downscale(p_pixels, m_maxTextureSize); });
        if (!smaller)
            return nullptr;
        p_pixels = std::move(*smaller);
    }
    bool opaque = false;
    SDL_Texture* handle = CreateHandle(p_texture, p_pixels, opaque);
    if (handle == nullptr)
        return nullptr;
    CachedTexture& entry = p_slot();
    StoreEntry(entry, p_texture, handle, opaque, static_cast<float>(p_pixels.width) / static_cast<float>(p_texture.Width()),
               static_cast<float>(p_pixels.height) / static_cast<float>(p_texture.Height()));
    return &entry;
}

void Graphics::CollectRasters(bool p_collecting)
{
    m_collecting = p_collecting;
    if (p_collecting)
        m_requests.clear();
}

void Graphics::RasteriseCollected()
{
    // Art rasterises independently of the renderer, so the rasters are made side by side; the
    // uploads stay on this thread, with the renderer.
    std::vector<RasterRequest*> pending;
    for (RasterRequest& request : m_requests)
        if (request.pixels.Empty())
            pending.push_back(&request);
    size_t workers = std::min<size_t>(pending.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    workers = 1; // a page without shared memory has no threads: all on this one
#endif
    std::atomic<size_t> next{0};
    auto work = [&] {
        for (size_t i = next++; i < pending.size(); i = next++)
        {
            try
            {
                pending[i]->pixels = pending[i]->texture->Rasterise(pending[i]->scale);
            }
            catch (const std::exception&)
            {
                // Rasterised again when drawn, which reports the failure.
            }
        }
    };
    std::vector<std::thread> threads;
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    for (std::thread& thread : threads)
        thread.join();
}

void Graphics::DropCollected()
{
    m_requests.clear();
}

void Graphics::StoreEntry(CachedTexture& p_entry, const Texture& p_texture, SDL_Texture* p_handle, bool p_opaque,
                          float p_scaleX, float p_scaleY)
{
    if (p_entry.handle != nullptr)
        SDL_DestroyTexture(p_entry.handle); // a stale entry of a texture id that died
    p_entry.handle = p_handle;
    p_entry.opaque = p_opaque;
    p_entry.owner = p_texture.weak_from_this();
    p_entry.scaleX = p_scaleX;
    p_entry.scaleY = p_scaleY;
    p_entry.lastUsed = m_frame;
}

SDL_Texture* Graphics::CreateHandle(const Texture& p_texture, const Image& p_pixels, bool& p_opaque)
{
    p_opaque = true;
    for (size_t i = 3; i < p_pixels.rgba.size() && p_opaque; i += 4)
        p_opaque = p_pixels.rgba[i] == 255;
    SDL_Texture* handle =
        SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, p_pixels.width, p_pixels.height);
    if (handle == nullptr)
    {
        Log::WarningOnce("upload:" + p_texture.Name(), "cannot upload texture ", p_texture.Name(), ": ", SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(handle, nullptr, p_pixels.rgba.data(), p_pixels.width * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(handle, SDL_ScaleModeLinear);
    return handle;
}

size_t Graphics::ExactKeyHash::operator()(const ExactKey& p_key) const
{
    std::uint64_t h = p_key.id * 0x9E3779B97F4A7C15ull;
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p_key.width)) << 32 | static_cast<std::uint32_t>(p_key.height)) +
         0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= p_key.tint + 0x9E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

Graphics::CachedTexture* Graphics::ExactEntry(const Texture& p_texture, int p_width, int p_height, std::uint32_t p_tint)
{
    ExactKey key{p_texture.Id(), p_width, p_height, p_tint};
    if (auto it = m_exactTextures.find(key); it != m_exactTextures.end() && !it->second.owner.expired())
    {
        it->second.lastUsed = m_frame;
        return &it->second;
    }
    // Only a size that holds: art whose size is animated would rasterise every frame.
    Sighting& seen = m_exactSightings[key];
    if (seen.lastFrame != m_frame)
    {
        seen.frames = seen.lastFrame == m_frame - 1 ? seen.frames + 1 : 1;
        seen.lastFrame = m_frame;
    }
    SizeHistory& history = m_sizeHistory[p_texture.Id()];
    if (m_frame - history.lastAsked > CHANGING_FORGOTTEN_FRAMES)
        history.replacements = 0;
    history.lastAsked = m_frame;
    bool changing = history.replacements >= CHANGING_AFTER_REPLACEMENTS;
    if (seen.frames < (changing ? EXACT_AFTER_FRAMES_CHANGING : EXACT_AFTER_FRAMES))
        return nullptr;
    auto last = history.hasLast ? m_exactTextures.find(history.lastKey) : m_exactTextures.end();
    bool replaces = history.hasLast && (last == m_exactTextures.end() || m_frame - last->second.lastUsed > 1);
    std::optional<Image> pixels = TryRaster(p_texture, [&] { return ExactRaster(p_texture, p_width, p_height, p_tint); });
    if (!pixels)
        return nullptr;
    CachedTexture* entry =
        StoreUpload(p_texture, std::move(*pixels), [&]() -> CachedTexture& { return m_exactTextures[key]; });
    if (entry != nullptr)
    {
        m_exactSightings.erase(key);
        history.replacements += replaces ? 1 : 0;
        history.lastKey = key;
        history.hasLast = true;
    }
    return entry;
}

bool Graphics::DrawExact(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    // The quad in whole target pixels, top-down as SDL counts them.
    float left = std::round(p_dest.x), right = std::round(p_dest.XMax());
    float top = std::round(static_cast<float>(m_height) - p_dest.YMax()), bottom = std::round(static_cast<float>(m_height) - p_dest.y);
    int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);
    if (width <= 0 || height <= 0)
        return false;
    // The raster of the whole texture on which the source rect is exactly width x height.
    int rasterWidth = static_cast<int>(std::lround(static_cast<double>(p_texture.Width()) * width / p_source.width));
    int rasterHeight = static_cast<int>(std::lround(static_cast<double>(p_texture.Height()) * height / p_source.height));
    int limit = m_maxTextureSize > 0 ? std::min(MAX_RASTER_SIZE, m_maxTextureSize) : MAX_RASTER_SIZE;
    if (rasterWidth < 1 || rasterHeight < 1 || rasterWidth > limit || rasterHeight > limit ||
        static_cast<long>(rasterWidth) * rasterHeight > MAX_EXACT_PIXELS)
        return false;
    CachedTexture* entry = ExactEntry(p_texture, rasterWidth, rasterHeight, PackedTint(p_options.color));
    if (entry == nullptr)
        return false;
    float sourceTop = static_cast<float>(p_texture.Height()) - p_source.YMax();
    SDL_Rect source{static_cast<int>(std::lround(p_source.x * entry->scaleX)), static_cast<int>(std::lround(sourceTop * entry->scaleY)),
                    width, height};
    source.x = std::clamp(source.x, 0, rasterWidth - 1);
    source.y = std::clamp(source.y, 0, rasterHeight - 1);
    source.w = std::min(source.w, rasterWidth - source.x);
    source.h = std::min(source.h, rasterHeight - source.y);
    SDL_FRect dest{left, top, static_cast<float>(width), static_cast<float>(height)};
    PrepareDraw(*entry, Color::White()); // the tint is in the raster
    SDL_RenderCopyF(m_renderer, entry->handle, &source, &dest);
    return true;
}

size_t Graphics::TurnedKeyHash::operator()(const TurnedKey& p_key) const
{
    size_t h = ExactKeyHash{}(p_key.raster);
    for (int part : {p_key.left, p_key.top, p_key.width, p_key.height, p_key.step * 4 + (p_key.flipX ? 2 : 0) + (p_key.flipY ? 1 : 0)})
        h ^= static_cast<size_t>(static_cast<std::uint32_t>(part)) + 0x9E3779B97F4A7C15ull + (h << 6) + (h >> 2);
    return h;
}

namespace
{
// p_source's p_width x p_height block at (p_left, p_top), mirrored as asked, turned clockwise on
// screen by p_degrees about its centre into the smallest image that holds it; bilinear, on
// premultiplied colour so that the transparent surround does not darken the edges.
Image TurnImage(const Image& p_source, int p_left, int p_top, int p_width, int p_height, double p_degrees, bool p_flipX,
                bool p_flipY)
{
    double radians = p_degrees * std::numbers::pi / 180.0;
    double c = std::cos(radians), s = std::sin(radians);
    int outWidth = static_cast<int>(std::ceil(std::fabs(p_width * c) + std::fabs(p_height * s))) + 2;
    int outHeight = static_cast<int>(std::ceil(std::fabs(p_width * s) + std::fabs(p_height * c))) + 2;
    Image out(outWidth, outHeight);
    auto texel = [&](int p_x, int p_y, float* p_rgba) {
        if (p_x < 0 || p_y < 0 || p_x >= p_width || p_y >= p_height)
        {
            p_rgba[0] = p_rgba[1] = p_rgba[2] = p_rgba[3] = 0.0f;
            return;
        }
        const std::uint8_t* px = p_source.At(p_left + (p_flipX ? p_width - 1 - p_x : p_x), p_top + (p_flipY ? p_height - 1 - p_y : p_y));
        float alpha = px[3] / 255.0f;
        p_rgba[0] = px[0] * alpha, p_rgba[1] = px[1] * alpha, p_rgba[2] = px[2] * alpha, p_rgba[3] = px[3];
    };
    double halfW = p_width * 0.5, halfH = p_height * 0.5, outHalfW = outWidth * 0.5, outHalfH = outHeight * 0.5;
    for (int y = 0; y < outHeight; ++y)
    {
        for (int x = 0; x < outWidth; ++x)
        {
            // Back from the turned pixel centre to the upright block (y down: clockwise is the
            // usual matrix, so the inverse turns the other way).
            double dx = x + 0.5 - outHalfW, dy = y + 0.5 - outHalfH;
            double u = dx * c + dy * s + halfW - 0.5, v = -dx * s + dy * c + halfH - 0.5;
            if (u < -1.0 || v < -1.0 || u > p_width || v > p_height)
                continue;
            int x0 = static_cast<int>(std::floor(u)), y0 = static_cast<int>(std::floor(v));
            float fx = static_cast<float>(u - x0), fy = static_cast<float>(v - y0);
            float a[4], b[4], cc[4], d[4];
            texel(x0, y0, a), texel(x0 + 1, y0, b), texel(x0, y0 + 1, cc), texel(x0 + 1, y0 + 1, d);
            float mixed[4];
            for (int k = 0; k < 4; ++k)
                mixed[k] = (a[k] * (1 - fx) + b[k] * fx) * (1 - fy) + (cc[k] * (1 - fx) + d[k] * fx) * fy;
            std::uint8_t* target = out.At(x, y);
            if (mixed[3] <= 0.5f)
                continue;
            float unpremultiply = 255.0f / mixed[3];
            for (int k = 0; k < 3; ++k)
                target[k] = static_cast<std::uint8_t>(std::clamp(mixed[k] * unpremultiply + 0.5f, 0.0f, 255.0f));
            target[3] = static_cast<std::uint8_t>(std::clamp(mixed[3] + 0.5f, 0.0f, 255.0f));
        }
    }
    return out;
}
} // namespace

bool Graphics::DrawTurned(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    int width = static_cast<int>(std::lround(p_dest.width)), height = static_cast<int>(std::lround(p_dest.height));
    if (width <= 0 || height <= 0 || width > MAX_TURNED_SIDE || height > MAX_TURNED_SIDE)
        return false;
    // The whole texture at the scale on which the source rect is width x height, as DrawExact.
    int rasterWidth = static_cast<int>(std::lround(static_cast<double>(p_texture.Width()) * width / p_source.width));
    int rasterHeight = static_cast<int>(std::lround(static_cast<double>(p_texture.Height()) * height / p_source.height));
    if (rasterWidth < 1 || rasterHeight < 1 || static_cast<long>(rasterWidth) * rasterHeight > MAX_EXACT_PIXELS ||
        rasterWidth > MAX_RASTER_SIZE || rasterHeight > MAX_RASTER_SIZE)
        return false;
    double turn = std::fmod(-static_cast<double>(p_options.rotation), 360.0);
    if (turn < 0.0)
        turn += 360.0;
    int step = static_cast<int>(std::lround(turn / 360.0 * TURN_STEPS)) % TURN_STEPS;
    TurnedKey key;
    key.raster = {p_texture.Id(), rasterWidth, rasterHeight, PackedTint(p_options.color)};
    float scaleX = static_cast<float>(rasterWidth) / static_cast<float>(p_texture.Width());
    float scaleY = static_cast<float>(rasterHeight) / static_cast<float>(p_texture.Height());
    key.left = std::clamp(static_cast<int>(std::lround(p_source.x * scaleX)), 0, rasterWidth - 1);
    key.top = std::clamp(static_cast<int>(std::lround((static_cast<float>(p_texture.Height()) - p_source.YMax()) * scaleY)), 0,
                         rasterHeight - 1);
    key.width = std::min(width, rasterWidth - key.left);
    key.height = std::min(height, rasterHeight - key.top);
    key.step = step;
    key.flipX = p_options.flipX;
    key.flipY = p_options.flipY;

    CachedTexture* entry = nullptr;
    if (auto it = m_turnedTextures.find(key); it != m_turnedTextures.end() && !it->second.owner.expired())
        entry = &it->second;
    else
    {
        // The upright raster is made once per size and tint and kept while turns are cut from it.
        TurnBase& base = m_turnBases[key.raster];
        if (base.owner.expired() || base.pixels.Empty())
        {
            std::optional<Image> pixels =
                TryRaster(p_texture, [&] { return ExactRaster(p_texture, rasterWidth, rasterHeight, key.raster.tint); });
            if (!pixels)
            {
                m_turnBases.erase(key.raster);
                return false;
            }
            base.pixels = std::move(*pixels);
            base.owner = p_texture.weak_from_this();
        }
        base.lastUsed = m_frame;
        Image turned = TurnImage(base.pixels, key.left, key.top, key.width, key.height, step * 360.0 / TURN_STEPS, key.flipX,
                                 key.flipY);
        bool opaque = false;
        SDL_Texture* handle = CreateHandle(p_texture, turned, opaque);
        if (handle == nullptr)
            return false;
        CachedTexture& stored = m_turnedTextures[key];
        StoreEntry(stored, p_texture, handle, opaque, static_cast<float>(turned.width), static_cast<float>(turned.height));
        entry = &stored;
    }
    entry->lastUsed = m_frame;
    if (auto base = m_turnBases.find(key.raster); base != m_turnBases.end())
        base->second.lastUsed = m_frame;
    // The quad's centre turned about the pivot, as SDL turns the quad itself (y down).
    float top = static_cast<float>(m_height) - p_dest.YMax();
    Vec2 pivot{p_dest.x + p_options.pivot.x * p_dest.width, top + (1.0f - p_options.pivot.y) * p_dest.height};
    Vec2 centre{p_dest.x + p_dest.width * 0.5f, top + p_dest.height * 0.5f};
    double radians = step * 2.0 * std::numbers::pi / TURN_STEPS;
    double dx = centre.x - pivot.x, dy = centre.y - pivot.y;
    double cx = pivot.x + dx * std::cos(radians) - dy * std::sin(radians);
    double cy = pivot.y + dx * std::sin(radians) + dy * std::cos(radians);
    int turnedWidth = static_cast<int>(entry->scaleX), turnedHeight = static_cast<int>(entry->scaleY);
    SDL_FRect dest{std::round(static_cast<float>(cx - turnedWidth * 0.5)), std::round(static_cast<float>(cy - turnedHeight * 0.5)),
                   static_cast<float>(turnedWidth), static_cast<float>(turnedHeight)};
    PrepareDraw(*entry, Color::White()); // the tint is in the raster
    SDL_RenderCopyF(m_renderer, entry->handle, nullptr, &dest);
    return true;
}

void Graphics::PrepareDraw(const CachedTexture& p_entry, Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    SDL_SetTextureColorMod(p_entry.handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(p_entry.handle, c.a);
    SDL_SetTextureBlendMode(p_entry.handle, p_entry.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Graphics::DrawTexture(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    if (p_source.width <= 0.0f || p_source.height <= 0.0f || p_dest.width <= 0.0f || p_dest.height <= 0.0f)
        return;
    // Art of one colour (a full-screen dimmer) is a fill: blending a stretched raster of it costs
    // milliseconds a frame in software.
    if (p_options.rotation == 0.0f)
        if (std::optional<Color> solid = p_texture.SolidColor())
        {
            float left = std::round(p_dest.x), bottom = std::round(p_dest.y);
            FillRect({left, bottom, std::round(p_dest.XMax()) - left, std::round(p_dest.YMax()) - bottom}, *solid * p_options.color);
            return;
        }
    if (m_software && p_texture.IsVector() && p_options.rotation == 0.0f && !p_options.flipX && !p_options.flipY &&
        DrawExact(p_texture, p_source, p_dest, p_options))
        return;
    if (m_software && p_texture.IsVector() && (p_options.rotation != 0.0f || p_options.flipX || p_options.flipY) &&
        DrawTurned(p_texture, p_source, p_dest, p_options))
        return;
    float wanted = std::max(p_dest.width / p_source.width, p_dest.height / p_source.height);
    CachedTexture* entry = UploadEntry(p_texture, wanted);
    if (entry == nullptr)
        return;
    SDL_Texture* handle = entry->handle;
    float scaleX = entry->scaleX, scaleY = entry->scaleY;
    float top = static_cast<float>(p_texture.Height()) - p_source.YMax();
    SDL_Rect source{static_cast<int>(std::floor(p_source.x * scaleX + 1e-3f)), static_cast<int>(std::floor(top * scaleY + 1e-3f)), 0, 0};
    source.w = std::max(1, static_cast<int>(std::lround(p_source.XMax() * scaleX)) - source.x);
    source.h = std::max(1, static_cast<int>(std::lround((top + p_source.height) * scaleY)) - source.y);
    SDL_FRect dest{p_dest.x, m_height - p_dest.YMax(), p_dest.width, p_dest.height};
    PrepareDraw(*entry, p_options.color);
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
    CachedTexture* entry = nullptr;
    if (p_texture != nullptr)
    {
        entry = UploadEntry(*p_texture, p_pixelsPerTexel);
        if (entry == nullptr)
            return;
        handle = entry->handle;
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND); // vertex colours may carry alpha
    }
    m_vertexScratch.resize(p_vertices.size());
    float height = static_cast<float>(m_height);
    for (size_t i = 0; i < p_vertices.size(); ++i)
    {
        const Vertex& v = p_vertices[i];
        m_vertexScratch[i] = SDL_Vertex{{v.position.x, height - v.position.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}};
    }
    if (entry != nullptr && m_software && p_vertices.size() == 4 && p_indices == std::vector<int>{0, 1, 2, 0, 2, 3} &&
        DrawTurnedQuad(*entry, *p_texture, m_vertexScratch.data()))
        return;
    const SDL_Vertex* vertices = m_vertexScratch.data();
    int vertexCount = static_cast<int>(m_vertexScratch.size());
    const int* indices = p_indices.data();
    int indexCount = static_cast<int>(p_indices.size() - p_indices.size() % 3);
    if (handle != nullptr && m_software)
    {
        int textureWidth = 0, textureHeight = 0;
        SDL_QueryTexture(handle, nullptr, nullptr, &textureWidth, &textureHeight);
        float reach = 1.0f;
        for (const SDL_Vertex& v : m_vertexScratch)
            reach = std::max({reach, std::fabs(v.tex_coord.x), std::fabs(v.tex_coord.y)});
        double texels = static_cast<double>(std::max(textureWidth, textureHeight)) * reach;
        double largest = 0.0;
        for (int i = 0; i < indexCount; i += 3)
        {
            if (indices[i] < 0 || indices[i + 1] < 0 || indices[i + 2] < 0 || indices[i] >= vertexCount ||
                indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                return; // SDL refuses the whole call then too
            largest = std::max(largest, TriangleArea(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]]));
        }
        // One depth for the whole batch: triangles sharing an edge split it at the same points.
        int depth = 0;
        for (double area = largest; area * texels > SOFTWARE_TEXEL_AREA_LIMIT && depth < MAX_SPLIT_DEPTH; area /= 4.0)
            ++depth;
        if (depth > 0)
        {
            m_splitVertices.clear();
            for (int i = 0; i < indexCount; i += 3)
                AppendSplitTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]], depth);
            m_splitIndices.resize(m_splitVertices.size());
            for (size_t i = 0; i < m_splitIndices.size(); ++i)
                m_splitIndices[i] = static_cast<int>(i);
            vertices = m_splitVertices.data();
            vertexCount = static_cast<int>(m_splitVertices.size());
            indices = m_splitIndices.data();
            indexCount = static_cast<int>(m_splitIndices.size());
        }
    }
    // Opaque untextured geometry needs no blending; SDL's software triangles are much cheaper then.
    bool opaque = handle == nullptr && std::all_of(m_vertexScratch.begin(), m_vertexScratch.end(),
                                                   [](const SDL_Vertex& v) { return v.color.a == 255; });
    if (opaque)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_renderer, handle, vertices, vertexCount, indices, indexCount);
    if (opaque)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void Graphics::DrawFlatGeometry(const std::vector<Vertex>& p_vertices, const std::vector<int>& p_indices)
{
    bool translucent = std::any_of(p_vertices.begin(), p_vertices.end(), [](const Vertex& v) { return ToSdl(v.color).a < 255; });
    if (!m_software || !translucent || p_indices.size() < 3)
    {
        DrawGeometry(p_vertices, p_indices);
        return;
    }
    int indexCount = static_cast<int>(p_indices.size() - p_indices.size() % 3);
    int vertexCount = static_cast<int>(p_vertices.size());
    for (int i = 0; i < indexCount; ++i)
        if (p_indices[i] < 0 || p_indices[i] >= vertexCount)
            return; // SDL refuses the whole call then too
    // The pixels the triangles can touch, within the target.
    float height = static_cast<float>(m_height);
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const Vertex& v : p_vertices)
    {
        if (!std::isfinite(v.position.x) || !std::isfinite(v.position.y))
        {
            DrawGeometry(p_vertices, p_indices);
            return;
        }
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, height - v.position.y);
        maxY = std::max(maxY, height - v.position.y);
    }
    // The layer spans the target, not the clip rect (the copy is clipped): SDL's triangles cut
    // by a clip edge shift their colours along it.
    SDL_Rect bounds{0, 0, m_width, m_height};
    SDL_Rect reach{static_cast<int>(std::max(std::floor(minX), -1e6f)) - 1, static_cast<int>(std::max(std::floor(minY), -1e6f)) - 1, 0, 0};
    reach.w = static_cast<int>(std::min(std::ceil(maxX), 1e6f)) + 2 - reach.x;
    reach.h = static_cast<int>(std::min(std::ceil(maxY), 1e6f)) + 2 - reach.y;
    SDL_Rect area;
    if (!SDL_IntersectRect(&reach, &bounds, &area))
        return;
    if (!ReserveLayer(area.w, area.h))
    {
        DrawGeometry(p_vertices, p_indices);
        return;
    }
    // Whole-pixel offsets leave SDL's fixed-point rasterisation of each triangle as it was.
    m_vertexScratch.resize(p_vertices.size());
    for (size_t i = 0; i < p_vertices.size(); ++i)
    {
        const Vertex& v = p_vertices[i];
        m_vertexScratch[i] = SDL_Vertex{{v.position.x - static_cast<float>(area.x), height - v.position.y - static_cast<float>(area.y)},
                                        ToSdl(v.color), {0.0f, 0.0f}};
    }
    SDL_Rect layer{0, 0, area.w, area.h};
    // The layer renderer leaves its last clip on the surface, which would keep FillRect from
    // clearing all of the stroke before.
    SDL_SetClipRect(m_layerSurface, nullptr);
    SDL_FillRect(m_layerSurface, &layer, 0);
    SDL_RenderSetClipRect(m_layerRenderer, &layer);
    SDL_RenderGeometry(m_layerRenderer, nullptr, m_vertexScratch.data(), vertexCount, p_indices.data(), indexCount);
    SDL_RenderFlush(m_layerRenderer);
    SDL_UpdateTexture(m_layerTexture, &layer, m_layerSurface->pixels, m_layerSurface->pitch);
    SDL_RenderCopy(m_renderer, m_layerTexture, &layer, &area);
}

bool Graphics::DrawTurnedQuad(CachedTexture& p_entry, const Texture& p_texture, const SDL_Vertex* p_vertices)
{
    // Corners in order around the quad (the UI's bottom-left, top-left, top-right, bottom-right),
    // one colour, and a parallelogram both on screen and in the texture.
    const SDL_Vertex &v0 = p_vertices[0], &v1 = p_vertices[1], &v2 = p_vertices[2], &v3 = p_vertices[3];
    auto sameColor = [](const SDL_Color& p_a, const SDL_Color& p_b) {
        return p_a.r == p_b.r && p_a.g == p_b.g && p_a.b == p_b.b && p_a.a == p_b.a;
    };
    if (!sameColor(v0.color, v1.color) || !sameColor(v0.color, v2.color) || !sameColor(v0.color, v3.color))
        return false;
    constexpr float EPSILON = 1e-2f, UV_EPSILON = 1e-5f;
    if (std::fabs(v0.position.x + v2.position.x - v1.position.x - v3.position.x) > EPSILON ||
        std::fabs(v0.position.y + v2.position.y - v1.position.y - v3.position.y) > EPSILON ||
        std::fabs(v0.tex_coord.x + v2.tex_coord.x - v1.tex_coord.x - v3.tex_coord.x) > UV_EPSILON ||
        std::fabs(v0.tex_coord.y + v2.tex_coord.y - v1.tex_coord.y - v3.tex_coord.y) > UV_EPSILON)
        return false;
    float minX = std::min({v0.position.x, v1.position.x, v2.position.x, v3.position.x});
    float maxX = std::max({v0.position.x, v1.position.x, v2.position.x, v3.position.x});
    float minY = std::min({v0.position.y, v1.position.y, v2.position.y, v3.position.y});
    float maxY = std::max({v0.position.y, v1.position.y, v2.position.y, v3.position.y});
    if (!std::isfinite(minX) || !std::isfinite(maxX) || !std::isfinite(minY) || !std::isfinite(maxY) ||
        static_cast<double>(maxX - minX) * static_cast<double>(maxY - minY) < static_cast<double>(MIN_SAMPLED_QUAD_PIXELS))
        return false;
    // The texture coordinates must stay on the texture: wrapping or clamping is SDL's to do.
    for (const SDL_Vertex* v : {&v0, &v1, &v2, &v3})
        if (v->tex_coord.x < -UV_EPSILON || v->tex_coord.x > 1.0f + UV_EPSILON || v->tex_coord.y < -UV_EPSILON ||
            v->tex_coord.y > 1.0f + UV_EPSILON)
            return false;
    SDL_Rect bounds{0, 0, m_width, m_height};
    if (SDL_RenderIsClipEnabled(m_renderer))
    {
        SDL_Rect clip{};
        SDL_RenderGetClipRect(m_renderer, &clip);
        if (!SDL_IntersectRect(&bounds, &clip, &bounds))
            return true;
    }
    SDL_Rect reach{static_cast<int>(std::floor(minX)), static_cast<int>(std::floor(minY)), 0, 0};
    reach.w = static_cast<int>(std::ceil(maxX)) - reach.x;
    reach.h = static_cast<int>(std::ceil(maxY)) - reach.y;
    SDL_Rect area;
    if (!SDL_IntersectRect(&reach, &bounds, &area))
        return true;
    int textureWidth = 0, textureHeight = 0;
    SDL_QueryTexture(p_entry.handle, nullptr, nullptr, &textureWidth, &textureHeight);
    if (p_entry.pixels == nullptr)
    {
        // The raster again, kept from now on beside its upload (art drawn turned this big is rare).
        std::optional<Image> pixels = TryRaster(p_texture, [&] { return p_texture.Rasterise(p_entry.scaleX); });
        if (!pixels || pixels->width != textureWidth || pixels->height != textureHeight)
            return false;
        p_entry.pixels = std::make_shared<const Image>(std::move(*pixels));
    }
    // Straight into the target's pixels where they are at hand (blended as SDL blends a
    // triangle: the colour times its alpha, plus what lies under it times the rest), else into
    // a layer that SDL copies over.
    SDL_Surface* target = TargetSurface();
    const bool direct = target != nullptr && target->pixels != nullptr && !SDL_MUSTLOCK(target) && target->format->BytesPerPixel == 4 &&
                        target->format->Rloss == 0 && target->format->Gloss == 0 && target->format->Bloss == 0 &&
                        (target->format->Amask == 0 || target->format->Aloss == 0) && SDL_RenderFlush(m_renderer) == 0;
    if (!direct && !ReserveLayer(area.w, area.h))
        return false;

    // Each pixel centre back onto the texture: p - v0 = a * (v3 - v0) + b * (v1 - v0), and the
    // texel at the same a, b between the corners' coordinates; nearest texel, as SDL samples.
    const double e2x = v3.position.x - v0.position.x, e2y = v3.position.y - v0.position.y;
    const double e1x = v1.position.x - v0.position.x, e1y = v1.position.y - v0.position.y;
    const double det = e2x * e1y - e2y * e1x;
    if (std::fabs(det) < 1.0)
        return true; // no area: nothing to draw
    const double du2 = (v3.tex_coord.x - v0.tex_coord.x) * textureWidth, dv2 = (v3.tex_coord.y - v0.tex_coord.y) * textureHeight;
    const double du1 = (v1.tex_coord.x - v0.tex_coord.x) * textureWidth, dv1 = (v1.tex_coord.y - v0.tex_coord.y) * textureHeight;
    const double u0 = v0.tex_coord.x * textureWidth, w0 = v0.tex_coord.y * textureHeight;
    // a and b grow by these for a step of one pixel to the right.
    const double daX = e1y / det, dbX = -e2y / det;

    const double duX = daX * du2 + dbX * du1, dvX = daX * dv2 + dbX * dv1;
    const Image& source = *p_entry.pixels;
    const std::uint8_t* texels = source.rgba.data();
    const size_t sourcePitch = static_cast<size_t>(source.width) * 4;
    const SDL_PixelFormat& layer = direct ? *target->format : *m_layerSurface->format;
    const unsigned rs = layer.Rshift, gs = layer.Gshift, bs = layer.Bshift, as = layer.Ashift;
    const bool targetAlpha = layer.Amask != 0;
    const unsigned tint[4] = {v0.color.r, v0.color.g, v0.color.b, v0.color.a};
    const bool tinted = tint[0] != 255 || tint[1] != 255 || tint[2] != 255 || tint[3] != 255;
    for (int row = 0; row < area.h; ++row)
    {
        auto* out = direct ? reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) +
                                                              static_cast<size_t>(area.y + row) * target->pitch) + area.x
                           : reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(m_layerSurface->pixels) +
                                                              static_cast<size_t>(row) * m_layerSurface->pitch);
        double px = area.x + 0.5 - v0.position.x, py = area.y + row + 0.5 - v0.position.y;
        double a = (px * e1y - py * e1x) / det, b = (e2x * py - e2y * px) / det;
        double u = u0 + a * du2 + b * du1, v = w0 + a * dv2 + b * dv1;
        for (int column = 0; column < area.w; ++column, a += daX, b += dbX, u += duX, v += dvX)
        {
            std::uint32_t pixel = 0;
            bool inside = a >= 0.0 && a < 1.0 && b >= 0.0 && b < 1.0;
            if (direct && !inside)
                continue;
            if (inside)
            {
                int tx = std::clamp(static_cast<int>(u), 0, textureWidth - 1);
                int ty = std::clamp(static_cast<int>(v), 0, textureHeight - 1);
                const std::uint8_t* texel = texels + static_cast<size_t>(ty) * sourcePitch + static_cast<size_t>(tx) * 4;
                unsigned al = texel[3];
                if (al != 0)
                {
                    unsigned r = texel[0], g = texel[1], bl = texel[2];
                    if (tinted)
                        r = r * tint[0] / 255u, g = g * tint[1] / 255u, bl = bl * tint[2] / 255u, al = al * tint[3] / 255u;
                    if (direct && al != 255)
                    {
                        std::uint32_t under = out[column];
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
            out[column] = pixel;
        }
    }
    if (direct)
        return true;
    SDL_Rect part{0, 0, area.w, area.h};
    SDL_UpdateTexture(m_layerTexture, &part, m_layerSurface->pixels, m_layerSurface->pitch);
    SDL_RenderCopy(m_renderer, m_layerTexture, &part, &area);
    return true;
}

void Graphics::AppendSplitTriangle(const SDL_Vertex& p_a, const SDL_Vertex& p_b, const SDL_Vertex& p_c, int p_depth)
{
    if (p_depth <= 0)
    {
        m_splitVertices.push_back(p_a);
        m_splitVertices.push_back(p_b);
        m_splitVertices.push_back(p_c);
        return;
    }
    SDL_Vertex ab = Midpoint(p_a, p_b), bc = Midpoint(p_b, p_c), ca = Midpoint(p_c, p_a);
    AppendSplitTriangle(p_a, ab, ca, p_depth - 1);
    AppendSplitTriangle(ab, p_b, bc, p_depth - 1);
    AppendSplitTriangle(ca, bc, p_c, p_depth - 1);
    AppendSplitTriangle(ab, bc, ca, p_depth - 1);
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
    for (auto it = m_exactTextures.begin(); it != m_exactTextures.end();)
    {
        if (it->second.owner.expired() || m_frame - it->second.lastUsed > p_maxIdleFrames)
        {
            SDL_DestroyTexture(it->second.handle);
            it = m_exactTextures.erase(it);
        }
        else
            ++it;
    }
    std::erase_if(m_exactSightings, [&](const auto& p_entry) { return m_frame - p_entry.second.lastFrame > 1; });
    std::erase_if(m_sizeHistory, [&](const auto& p_entry) { return m_frame - p_entry.second.lastAsked > CHANGING_FORGOTTEN_FRAMES; });
    for (auto it = m_turnedTextures.begin(); it != m_turnedTextures.end();)
    {
        if (it->second.owner.expired() || m_frame - it->second.lastUsed > p_maxIdleFrames)
        {
            SDL_DestroyTexture(it->second.handle);
            it = m_turnedTextures.erase(it);
        }
        else
            ++it;
    }
    std::erase_if(m_turnBases, [&](const auto& p_entry) {
        return p_entry.second.owner.expired() || m_frame - p_entry.second.lastUsed > p_maxIdleFrames;
    });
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

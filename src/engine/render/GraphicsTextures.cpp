/*
 * Turns art into SDL textures on demand and hands the same texture out again while the art lives
 * and keeps being drawn. UploadEntry picks a scale and looks in m_textures; a miss is rasterised
 * and stored, or only queued for vector art while collecting. To use the queue, turn
 * CollectRasters on, ask for the art, turn it off, run RasteriseCollected and ask again;
 * DropCollected then empties it. ExactEntry keeps a separate cache for sizes that hold still.
 * Entries are stamped with m_frame, by which EvictTextures judges how long they have been idle.
 */
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsInternals.h"

#include <SDL.h>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

// The texture cache: uploads of rasterised art at quarter-octave scales, exact rasters for
// software drawing, and their eviction.

namespace engine
{

using namespace graphics;

SDL_Texture* Graphics::Upload(const Texture& p_texture, float p_scale, float& p_actualScale)
{
    CachedTexture* entry = UploadEntry(p_texture, p_scale);
    if (entry == nullptr)
        return nullptr;
    // Only the horizontal scale is reported; on failure p_actualScale is left as it was.
    p_actualScale = entry->scaleX;
    return entry->handle;
}

// Null means there is nothing to draw with now: the art was queued, or making its raster or upload
// failed. The pointer leads into m_textures and is good only until that entry is evicted. Art that
// is not vector stays at step 0 and scale 1, so it has one entry whatever scale is asked for.
Graphics::CachedTexture* Graphics::UploadEntry(const Texture& p_texture, float p_scale)
{
    int step = 0;
    float scale = 1.0f;
    if (p_texture.IsVector())
    {
        int rasterLimit =
            m_maxTextureSize > 0 ? std::min(MAX_RASTER_SIZE, m_maxTextureSize) : MAX_RASTER_SIZE;
        // The scale at which the longer side reaches the limit: 8 for a side of 512 and a limit of
        // 4096.
        float limit = static_cast<float>(rasterLimit) /
                      static_cast<float>(std::max(p_texture.Width(), p_texture.Height()));
        // NaN, infinite, zero and negative scales count as 1, since the logarithm below needs a
        // positive finite number.
        float wanted =
            std::clamp(std::isfinite(p_scale) && p_scale > 0.0f ? p_scale : 1.0f, 1.0f / 64.0f, limit);
        // Rounds up, so that the raster is drawn shrunk rather than enlarged: 1.3 gives step 2, a
        // scale of about 1.41. The small subtraction stops float error from pushing a scale
        // already on a step to the next one.
        step = static_cast<int>(std::ceil(std::log2(wanted) * STEPS_PER_OCTAVE - 1e-4f));
        scale = std::min(std::exp2(static_cast<float>(step) / STEPS_PER_OCTAVE), limit);
    }
    // The step takes the low byte and the id the bits above it. Adding 128 makes negative steps
    // fit: the smallest scale, 1/64, is step -24 and is stored as 104.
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
            // One request per key, however many sprites ask for the same raster. The shared
            // pointer in it keeps the art alive until the request is dropped.
            if (std::find_if(m_requests.begin(), m_requests.end(),
                             [&](const RasterRequest& p_request)
                             { return p_request.key == key; }) == m_requests.end())
                m_requests.push_back(
                    {key, std::static_pointer_cast<const Texture>(p_texture.shared_from_this()), scale, {}});
            return nullptr;
        }
    }
    // Takes a raster made ahead by RasteriseCollected. A request that is still empty falls through
    // and is rasterised here, where a failure gets its warning.
    if (auto it = std::find_if(m_requests.begin(), m_requests.end(),
                               [&](const RasterRequest& p_request) { return p_request.key == key; });
        it != m_requests.end() && !it->pixels.Empty())
        return StoreUpload(p_texture, key, std::move(it->pixels));
    std::optional<Image> pixels = TryRaster(p_texture, [&] { return p_texture.Rasterise(scale); });
    if (!pixels)
        return nullptr;
    return StoreUpload(p_texture, key, std::move(*pixels));
}

Graphics::CachedTexture* Graphics::StoreUpload(const Texture& p_texture, std::uint64_t p_key, Image p_pixels)
{
    // The slot is passed as a function so that the map gains an entry only once the upload has
    // worked; a failure leaves no entry without a handle behind.
    return StoreUpload(p_texture, std::move(p_pixels), [&]() -> CachedTexture& { return m_textures[p_key]; });
}

Graphics::CachedTexture* Graphics::StoreUpload(const Texture& p_texture, Image p_pixels,
                                               const std::function<CachedTexture&()>& p_slot)
{
    // The renderer refuses textures past its maximum: a bitmap that big (or a raster SDL
    // rounded up past it) is uploaded shrunk, and drawn at its full size all the same.
    if (m_maxTextureSize > 0 && (p_pixels.width > m_maxTextureSize || p_pixels.height > m_maxTextureSize))
    {
        std::optional<Image> smaller =
            TryRaster(p_texture, [&] { return Downscale(p_pixels, m_maxTextureSize); });
        if (!smaller)
            return nullptr;
        p_pixels = std::move(*smaller);
    }
    bool opaque = false;
    SDL_Texture* handle = CreateHandle(p_texture, p_pixels, opaque);
    if (handle == nullptr)
        return nullptr;
    CachedTexture& entry = p_slot();
    // The scales come from the pixels really uploaded, not from the scale asked for: a bitmap 8192
    // wide shrunk to 4096 is stored with scaleX 0.5.
    StoreEntry(entry, p_texture, handle, opaque,
               static_cast<float>(p_pixels.width) / static_cast<float>(p_texture.Width()),
               static_cast<float>(p_pixels.height) / static_cast<float>(p_texture.Height()));
    return &entry;
}

void Graphics::CollectRasters(bool p_collecting)
{
    m_collecting = p_collecting;
    // Cleared only at the start: turning collecting off must leave the list for
    // RasteriseCollected.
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
    // hardware_concurrency may return 0, hence the lower bound of 1. Three rasters on 16 cores get
    // three workers, and an empty list gets none beyond this thread, which finds nothing to do.
    size_t workers =
        std::min<size_t>(pending.size(), std::clamp(std::thread::hardware_concurrency(), 1u, 8u));
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    workers = 1; // a page without shared memory has no threads: all on this one
#endif
    // The shared counter gives each index to a single worker, so no two threads write the same
    // request and no lock is needed.
    std::atomic<size_t> next{0};
    auto work = [&]
    {
        for (size_t i = next++; i < pending.size(); i = next++)
        {
            // An exception leaving a thread's function would end the program, so it has to stop
            // here.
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
    // Starts at 1 because the calling thread is itself a worker.
    for (size_t i = 1; i < workers; ++i)
        threads.emplace_back(work);
    work();
    // The threads use this function's locals by reference, so they must finish before it returns.
    for (std::thread& thread : threads)
        thread.join();
}

void Graphics::DropCollected()
{
    // Releases the hold on the queued art, along with rasters nobody took.
    m_requests.clear();
}

void Graphics::StoreEntry(CachedTexture& p_entry, const Texture& p_texture, SDL_Texture* p_handle,
                          bool p_opaque, float p_scaleX, float p_scaleY)
{
    if (p_entry.handle != nullptr)
        SDL_DestroyTexture(p_entry.handle); // a stale entry of a texture id that died
    p_entry.handle = p_handle;
    p_entry.opaque = p_opaque;
    // A weak reference: the cache does not keep art alive, and its expiry marks the entry as stale
    // for lookups and eviction.
    p_entry.owner = p_texture.weak_from_this();
    p_entry.scaleX = p_scaleX;
    p_entry.scaleY = p_scaleY;
    p_entry.lastUsed = m_frame;
}

SDL_Texture* Graphics::CreateHandle(const Texture& p_texture, const Image& p_pixels, bool& p_opaque)
{
    p_opaque = true;
    // Looks at the alpha bytes only and stops at the first that is not 255.
    for (size_t i = 3; i < p_pixels.rgba.size() && p_opaque; i += 4)
        p_opaque = p_pixels.rgba[i] == 255;
    SDL_Texture* handle = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                                            p_pixels.width, p_pixels.height);
    if (handle == nullptr)
    {
        Log::WarningOnce("upload:" + p_texture.Name(), "cannot upload texture ", p_texture.Name(), ": ",
                         SDL_GetError());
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
    // Width and height share one 64-bit word, 2 x 3 becoming 0x0000000200000003. Going through 32
    // bits unsigned first keeps a negative height from spilling into the width's half.
    h ^= (static_cast<std::uint64_t>(static_cast<std::uint32_t>(p_key.width)) << 32 |
          static_cast<std::uint32_t>(p_key.height)) +
         0x7F4A7C159E3779B9ull + (h << 6) + (h >> 2);
    h ^= p_key.tint + 0x9E3779B9ull + (h << 6) + (h >> 2);
    return static_cast<size_t>(h);
}

Graphics::CachedTexture* Graphics::ExactEntry(const Texture& p_texture, int p_width, int p_height,
                                              std::uint32_t p_tint)
{
    // The tint is part of the key because it is multiplied into the pixels: the same art in two
    // tints needs two rasters.
    ExactKey key{p_texture.Id(), p_width, p_height, p_tint};
    if (auto it = m_exactTextures.find(key); it != m_exactTextures.end() && !it->second.owner.expired())
    {
        it->second.lastUsed = m_frame;
        return &it->second;
    }
    // Only a size that holds: art whose size is animated would rasterise every frame.
    Sighting& seen = m_exactSightings[key];
    // Counts once per frame, however many sprites share the size. Asked for in frames 10, 11 and
    // 12 it reaches 3; a skipped frame starts it at 1 again.
    if (seen.lastFrame != m_frame)
    {
        seen.frames = seen.lastFrame == m_frame - 1 ? seen.frames + 1 : 1;
        seen.lastFrame = m_frame;
    }
    // Kept per art rather than per size, so that it sees one size follow another. Sizes found in
    // the cache return above and do not touch it.
    SizeHistory& history = m_sizeHistory[p_texture.Id()];
    if (m_frame - history.lastAsked > CHANGING_FORGOTTEN_FRAMES)
        history.replacements = 0;
    history.lastAsked = m_frame;
    bool changing = history.replacements >= CHANGING_AFTER_REPLACEMENTS;
    if (seen.frames < (changing ? EXACT_AFTER_FRAMES_CHANGING : EXACT_AFTER_FRAMES))
        return nullptr;
    auto last = history.hasLast ? m_exactTextures.find(history.lastKey) : m_exactTextures.end();
    // Worked out before the new raster is stored, since an insertion may invalidate the iterator.
    // In frame 100 a last raster used in frame 99 is still drawn and does not count; one used in
    // frame 98, or already evicted, was replaced.
    bool replaces = history.hasLast && (last == m_exactTextures.end() || m_frame - last->second.lastUsed > 1);
    std::optional<Image> pixels =
        TryRaster(p_texture, [&] { return ExactRaster(p_texture, p_width, p_height, p_tint); });
    if (!pixels)
        return nullptr;
    CachedTexture* entry =
        StoreUpload(p_texture, std::move(*pixels), [&]() -> CachedTexture& { return m_exactTextures[key]; });
    if (entry != nullptr)
    {
        // The count has done its work. This ends the life of seen, which must not be used after
        // it.
        m_exactSightings.erase(key);
        history.replacements += replaces ? 1 : 0;
        history.lastKey = key;
        history.hasLast = true;
    }
    return entry;
}

size_t Graphics::TurnedKeyHash::operator()(const TurnedKey& p_key) const
{
    size_t h = ExactKeyHash{}(p_key.raster);
    // The two flips fill the low two bits below the step: step 3 with only flipX gives 14.
    for (int part : {p_key.left, p_key.top, p_key.width, p_key.height,
                     p_key.step * 4 + (p_key.flipX ? 2 : 0) + (p_key.flipY ? 1 : 0)})
        h ^= static_cast<size_t>(static_cast<std::uint32_t>(part)) + 0x9E3779B97F4A7C15ull + (h << 6) +
             (h >> 2);
    return h;
}

// Textures are raw SDL handles, so each is destroyed before its entry is erased. An entry goes
// when its art has died or it has been idle for more than p_maxIdleFrames: with 60, one last used
// in frame 40 survives frame 100 and goes in frame 101. Pointers got earlier from UploadEntry or
// ExactEntry may dangle afterwards.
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
    // A sighting with a gap behind it would restart at 1 anyway, so dropping it loses nothing and
    // keeps animated sizes from piling up.
    std::erase_if(m_exactSightings,
                  [&](const auto& p_entry) { return m_frame - p_entry.second.lastFrame > 1; });
    std::erase_if(m_sizeHistory, [&](const auto& p_entry)
                  { return m_frame - p_entry.second.lastAsked > CHANGING_FORGOTTEN_FRAMES; });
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
    std::erase_if(
        m_turnBases, [&](const auto& p_entry)
        { return p_entry.second.owner.expired() || m_frame - p_entry.second.lastUsed > p_maxIdleFrames; });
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

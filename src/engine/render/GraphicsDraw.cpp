/*
 * Turns drawing requests in y-up target pixels into SDL calls, which count y downwards. A textured
 * rect tries the cheaper routes first: a fill for art of one colour, then in software a prepared
 * raster copied pixel for pixel, and last a scaled copy of the general upload. The helpers for
 * prepared rasters return false before they draw anything, so the caller can simply go on to the
 * next route. Triangles are converted in one batch, with large textured ones cut smaller in
 * software, while translucent strips are gathered in a layer and blended once. The routes share
 * the texture caches and the scratch vectors, which each batch overwrites.
 */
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

// Drawing textures, sprites and geometry.

namespace engine
{

using namespace graphics;

// Finds the size the whole texture must have for the source rect to come out at the quad's pixel
// size, asks ExactEntry for that raster and copies the part. The source sides must be positive
// because they are divisors; DrawTexture checks them beforehand.
bool Graphics::DrawExact(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    // The quad in whole target pixels, top-down as SDL counts them.
    float left = std::round(p_dest.x), right = std::round(p_dest.XMax());
    float top = std::round(static_cast<float>(m_height) - p_dest.YMax()),
          bottom = std::round(static_cast<float>(m_height) - p_dest.y);
    // Sizes come from rounded edges, so quads that share an edge also meet on screen: x from 10.4
    // to 20.6 gives left 10, right 21 and width 11.
    int width = static_cast<int>(right - left), height = static_cast<int>(bottom - top);
    if (width <= 0 || height <= 0)
        return false;
    // The raster of the whole texture on which the source rect is exactly width x height.
    int rasterWidth =
        static_cast<int>(std::lround(static_cast<double>(p_texture.Width()) * width / p_source.width));
    // Each axis has its own scale, so a stretched quad gets a stretched raster. A texture 64 high
    // whose 32-high source is drawn 48 high needs 64 * 48 / 32 = 96 rows.
    int rasterHeight =
        static_cast<int>(std::lround(static_cast<double>(p_texture.Height()) * height / p_source.height));
    // Zero stands for no limit and must stay out of the min, or no raster would pass the test
    // below.
    int limit = m_maxTextureSize > 0 ? std::min(MAX_RASTER_SIZE, m_maxTextureSize) : MAX_RASTER_SIZE;
    // A tiny source drawn large asks for a huge raster: 1 pixel of a 1000-pixel texture drawn 100
    // wide would need 100000 columns. Such quads go the general way.
    if (rasterWidth < 1 || rasterHeight < 1 || rasterWidth > limit || rasterHeight > limit ||
        static_cast<long>(rasterWidth) * rasterHeight > MAX_EXACT_PIXELS)
        return false;
    CachedTexture* entry = ExactEntry(p_texture, rasterWidth, rasterHeight, PackedTint(p_options.color));
    if (entry == nullptr)
        return false;
    // The source rect counts y from the texture's bottom, the raster's rows from its top: in a
    // texture 64 high, a source from y 0 to 16 starts at row 48.
    float sourceTop = static_cast<float>(p_texture.Height()) - p_source.YMax();
    SDL_Rect source{static_cast<int>(std::lround(p_source.x * entry->scaleX)),
                    static_cast<int>(std::lround(sourceTop * entry->scaleY)), width, height};
    source.x = std::clamp(source.x, 0, rasterWidth - 1);
    source.y = std::clamp(source.y, 0, rasterHeight - 1);
    // Position and size are rounded separately, so together they could reach past the raster. The
    // destination keeps its full size when the source is trimmed here.
    source.w = std::min(source.w, rasterWidth - source.x);
    source.h = std::min(source.h, rasterHeight - source.y);
    SDL_FRect dest{left, top, static_cast<float>(width), static_cast<float>(height)};
    PrepareDraw(*entry, Color::White()); // the tint is in the raster
    SDL_RenderCopyF(m_renderer, entry->handle, &source, &dest);
    return true;
}

// Runs when DrawTurned finds no usable entry for the key, whose cut must already lie inside the
// raster. The cache entry is made only after the upload has worked, so a failure leaves no entry
// without a handle.
Graphics::CachedTexture* Graphics::MakeTurned(const Texture& p_texture, const TurnedKey& p_key)
{
    // The upright raster is made once per size and tint and kept while turns are cut from it.
    TurnBase& base = m_turnBases[p_key.raster];
    // A base just created by the lookup has no owner and no pixels, so it is filled here. One
    // whose texture has died is made anew as well.
    if (base.owner.expired() || base.pixels.Empty())
    {
        std::optional<Image> pixels = TryRaster(
            p_texture, [&]
            { return ExactRaster(p_texture, p_key.raster.width, p_key.raster.height, p_key.raster.tint); });
        if (!pixels)
        {
            // The lookup above inserted an empty base, which is taken out again. The reference is
            // dead from here on.
            m_turnBases.erase(p_key.raster);
            return nullptr;
        }
        base.pixels = std::move(*pixels);
        // A weak reference, so the cached pixels do not keep the texture alive.
        base.owner = p_texture.weak_from_this();
    }
    base.lastUsed = m_frame;
    // Step 64 of 256 is 90 degrees. The cut and the mirroring go into the pixels too, so the draw
    // itself is a plain copy.
    Image turned = TurnImage(base.pixels, p_key.left, p_key.top, p_key.width, p_key.height,
                             p_key.step * 360.0 / TURN_STEPS, p_key.flipX, p_key.flipY);
    bool opaque = false;
    SDL_Texture* handle = CreateHandle(p_texture, turned, opaque);
    if (handle == nullptr)
        return nullptr;
    CachedTexture& stored = m_turnedTextures[p_key];
    // The scale fields hold the turned image's full size in pixels here, not a ratio; DrawTurned
    // reads them back as width and height.
    StoreEntry(stored, p_texture, handle, opaque, static_cast<float>(turned.width),
               static_cast<float>(turned.height));
    return &stored;
}

// Rounds the size and angle to build a key, finds or makes the turned raster, then places its
// centre where turning the quad about the pivot would put it. A quad that is only mirrored takes
// the same path with step 0.
bool Graphics::DrawTurned(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    int width = static_cast<int>(std::lround(p_dest.width)),
        height = static_cast<int>(std::lround(p_dest.height));
    if (width <= 0 || height <= 0 || width > MAX_TURNED_SIDE || height > MAX_TURNED_SIDE)
        return false;
    // The whole texture at the scale on which the source rect is width x height, as DrawExact.
    int rasterWidth =
        static_cast<int>(std::lround(static_cast<double>(p_texture.Width()) * width / p_source.width));
    int rasterHeight =
        static_cast<int>(std::lround(static_cast<double>(p_texture.Height()) * height / p_source.height));
    if (rasterWidth < 1 || rasterHeight < 1 ||
        static_cast<long>(rasterWidth) * rasterHeight > MAX_EXACT_PIXELS || rasterWidth > MAX_RASTER_SIZE ||
        rasterHeight > MAX_RASTER_SIZE)
        return false;
    // Options count counter-clockwise and steps clockwise, hence the minus. fmod keeps the sign,
    // so negative results are lifted into range: a rotation of 90 becomes -90, then 270, which is
    // step 192.
    double turn = std::fmod(-static_cast<double>(p_options.rotation), 360.0);
    if (turn < 0.0)
        turn += 360.0;
    // The modulo folds the top back to zero: 359.5 degrees rounds to step 256, which is step 0.
    // Rounding moves the angle by at most about 0.7 degrees.
    int step = static_cast<int>(std::lround(turn / 360.0 * TURN_STEPS)) % TURN_STEPS;
    TurnedKey key;
    key.raster = {p_texture.Id(), rasterWidth, rasterHeight, PackedTint(p_options.color)};
    float scaleX = static_cast<float>(rasterWidth) / static_cast<float>(p_texture.Width());
    float scaleY = static_cast<float>(rasterHeight) / static_cast<float>(p_texture.Height());
    // The cut is held in whole raster pixels, and the clamp leaves at least one column for the
    // width below.
    key.left = std::clamp(static_cast<int>(std::lround(p_source.x * scaleX)), 0, rasterWidth - 1);
    key.top = std::clamp(
        static_cast<int>(std::lround((static_cast<float>(p_texture.Height()) - p_source.YMax()) * scaleY)), 0,
        rasterHeight - 1);
    key.width = std::min(width, rasterWidth - key.left);
    key.height = std::min(height, rasterHeight - key.top);
    key.step = step;
    key.flipX = p_options.flipX;
    key.flipY = p_options.flipY;

    CachedTexture* entry = nullptr;
    // An entry whose texture has died counts as missing and is made again under the same key.
    if (auto it = m_turnedTextures.find(key); it != m_turnedTextures.end() && !it->second.owner.expired())
        entry = &it->second;
    else if ((entry = MakeTurned(p_texture, key)) == nullptr)
        return false;
    entry->lastUsed = m_frame;
    // The upright raster is marked used even when only the turned copy is drawn, so it does not
    // look idle while its turns are on screen and the next new angle can be cut from it.
    if (auto base = m_turnBases.find(key.raster); base != m_turnBases.end())
        base->second.lastUsed = m_frame;
    // The quad's centre turned about the pivot, as SDL turns the quad itself (y down).
    float top = static_cast<float>(m_height) - p_dest.YMax();
    // The pivot fraction counts from the bottom while y runs down here, hence 1 minus it.
    Vec2 pivot{p_dest.x + p_options.pivot.x * p_dest.width, top + (1.0f - p_options.pivot.y) * p_dest.height};
    Vec2 centre{p_dest.x + p_dest.width * 0.5f, top + p_dest.height * 0.5f};
    // Uses the rounded step, not the requested angle, so the position matches the pixels in the
    // raster.
    double radians = step * 2.0 * std::numbers::pi / TURN_STEPS;
    double dx = centre.x - pivot.x, dy = centre.y - pivot.y;
    // With y down this turns clockwise on screen: at step 64 a centre 10 pixels right of the pivot
    // ends up 10 pixels below it.
    double cx = pivot.x + dx * std::cos(radians) - dy * std::sin(radians);
    double cy = pivot.y + dx * std::sin(radians) + dy * std::cos(radians);
    int turnedWidth = static_cast<int>(entry->scaleX), turnedHeight = static_cast<int>(entry->scaleY);
    // The turned image has its own size, so it is placed by its centre rather than by p_dest.
    // Whole-pixel positions keep the copy free of resampling.
    SDL_FRect dest{std::round(static_cast<float>(cx - turnedWidth * 0.5)),
                   std::round(static_cast<float>(cy - turnedHeight * 0.5)), static_cast<float>(turnedWidth),
                   static_cast<float>(turnedHeight)};
    PrepareDraw(*entry, Color::White()); // the tint is in the raster
    SDL_RenderCopyF(m_renderer, entry->handle, nullptr, &dest);
    return true;
}

// Tint, alpha and blend mode stay on an SDL texture between draws, so all three are set every
// time. Blending is off only if both the pixels and the tint are fully opaque; a tint alpha of 254
// already needs it.
void Graphics::PrepareDraw(const CachedTexture& p_entry, Color p_color)
{
    SDL_Color c = ToSdl(p_color);
    SDL_SetTextureColorMod(p_entry.handle, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(p_entry.handle, c.a);
    SDL_SetTextureBlendMode(p_entry.handle,
                            p_entry.opaque && c.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
}

void Graphics::DrawTexture(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options)
{
    // The divisions by the source sides below and in both software routes rely on this check.
    if (p_source.width <= 0.0f || p_source.height <= 0.0f || p_dest.width <= 0.0f || p_dest.height <= 0.0f)
        return;
    // Art of one colour (a full-screen dimmer) is a fill: blending a stretched raster of it costs
    // milliseconds a frame in software.
    if (p_options.rotation == 0.0f)
        if (std::optional<Color> solid = p_texture.SolidColor())
        {
            // Rounding the edges rather than the size lets neighbouring fills meet. Mirroring can
            // be ignored because one colour looks the same either way.
            float left = std::round(p_dest.x), bottom = std::round(p_dest.y);
            FillRect({left, bottom, std::round(p_dest.XMax()) - left, std::round(p_dest.YMax()) - bottom},
                     *solid * p_options.color);
            return;
        }
    if (m_software && p_texture.IsVector() && p_options.rotation == 0.0f && !p_options.flipX &&
        !p_options.flipY && DrawExact(p_texture, p_source, p_dest, p_options))
        return;
    if (m_software && p_texture.IsVector() &&
        (p_options.rotation != 0.0f || p_options.flipX || p_options.flipY) &&
        DrawTurned(p_texture, p_source, p_dest, p_options))
        return;
    // The larger ratio wins, so neither axis is enlarged from too few pixels: a 100x50 source
    // drawn at 200x200 asks for scale 4, not 2.
    float wanted = std::max(p_dest.width / p_source.width, p_dest.height / p_source.height);
    CachedTexture* entry = UploadEntry(p_texture, wanted);
    if (entry == nullptr)
        return;
    SDL_Texture* handle = entry->handle;
    float scaleX = entry->scaleX, scaleY = entry->scaleY;
    float top = static_cast<float>(p_texture.Height()) - p_source.YMax();
    // Uses the scales the copy really has, which can differ from the wanted one. The small
    // addition keeps a product such as 47.9999 from dropping to 47.
    SDL_Rect source{static_cast<int>(std::floor(p_source.x * scaleX + 1e-3f)),
                    static_cast<int>(std::floor(top * scaleY + 1e-3f)), 0, 0};
    // A region thinner than one uploaded pixel still needs a source: x 10 with width 0.3 at scale
    // 1 would give 10 - 10 = 0, so it takes one column.
    source.w = std::max(1, static_cast<int>(std::lround(p_source.XMax() * scaleX)) - source.x);
    source.h = std::max(1, static_cast<int>(std::lround((top + p_source.height) * scaleY)) - source.y);
    SDL_FRect dest{p_dest.x, m_height - p_dest.YMax(), p_dest.width, p_dest.height};
    PrepareDraw(*entry, p_options.color);
    int flip = (p_options.flipX ? SDL_FLIP_HORIZONTAL : 0) | (p_options.flipY ? SDL_FLIP_VERTICAL : 0);
    if (p_options.rotation == 0.0f && flip == 0)
        SDL_RenderCopyF(m_renderer, handle, &source, &dest);
    else
    {
        // SDL measures the centre from the destination's top-left corner and turns clockwise, so
        // both the pivot's height and the angle are reversed.
        SDL_FPoint center{p_options.pivot.x * p_dest.width, (1.0f - p_options.pivot.y) * p_dest.height};
        SDL_RenderCopyExF(m_renderer, handle, &source, &dest, -static_cast<double>(p_options.rotation),
                          &center, static_cast<SDL_RendererFlip>(flip));
    }
}

void Graphics::DrawSprite(const Sprite& p_sprite, Rect p_dest, const DrawOptions& p_options)
{
    DrawTexture(*p_sprite.GetTexture(), p_sprite.GetRect(), p_dest, p_options);
}

void Graphics::DrawSpriteRegion(const Sprite& p_sprite, Rect p_region, Rect p_dest,
                                const DrawOptions& p_options)
{
    Rect rect = p_sprite.GetRect();
    Rect source{rect.x + p_region.x, rect.y + p_region.y, p_region.width, p_region.height};
    // Trims the region where it passes the sprite's right or top edge, keeping out neighbours on
    // the same texture: a rect at x 32, 64 wide, with a region at 48, 32 wide, leaves 96 - 80 =
    // 16. A region wholly beyond the edge gets no positive size and DrawTexture drops it. The
    // start is not clamped, so offsets should not be negative.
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
        // The copy is shared with DrawTexture, which leaves its last tint on it; here the colour
        // comes from the vertices alone.
        SDL_SetTextureColorMod(handle, 255, 255, 255);
        SDL_SetTextureAlphaMod(handle, 255);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND); // vertex colours may carry alpha
    }
    m_vertexScratch.resize(p_vertices.size());
    float height = static_cast<float>(m_height);
    for (size_t i = 0; i < p_vertices.size(); ++i)
    {
        const Vertex& v = p_vertices[i];
        // Both the position and the texture coordinate are flipped: v 0 is the texture's bottom
        // for callers and its top row for SDL.
        m_vertexScratch[i] =
            SDL_Vertex{{v.position.x, height - v.position.y}, ToSdl(v.color), {v.uv.x, 1.0f - v.uv.y}};
    }
    // Only this exact index order is recognised as a quad; the same shape indexed otherwise is
    // drawn as triangles.
    if (entry != nullptr && m_software && p_vertices.size() == 4 &&
        p_indices == std::vector<int>{0, 1, 2, 0, 2, 3} &&
        DrawTurnedQuad(*entry, *p_texture, m_vertexScratch.data()))
        return;
    const SDL_Vertex* vertices = m_vertexScratch.data();
    int vertexCount = static_cast<int>(m_vertexScratch.size());
    const int* indices = p_indices.data();
    // Leftover indices that make no full triangle are dropped: 8 become 6.
    int indexCount = static_cast<int>(p_indices.size() - p_indices.size() % 3);
    if (handle != nullptr && m_software)
    {
        int textureWidth = 0, textureHeight = 0;
        SDL_QueryTexture(handle, nullptr, nullptr, &textureWidth, &textureHeight);
        float reach = 1.0f;
        // Coordinates beyond 1 cover more texels: reaching 3 on a 512-pixel texture counts as
        // 1536.
        for (const SDL_Vertex& v : m_vertexScratch)
            reach = std::max({reach, std::fabs(v.tex_coord.x), std::fabs(v.tex_coord.y)});
        double texels = static_cast<double>(std::max(textureWidth, textureHeight)) * reach;
        double largest = 0.0;
        for (int i = 0; i < indexCount; i += 3)
        {
            // The area below reads the vertices directly, so indices must be checked before SDL
            // gets to see them.
            if (indices[i] < 0 || indices[i + 1] < 0 || indices[i + 2] < 0 || indices[i] >= vertexCount ||
                indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount)
                return; // SDL refuses the whole call then too
            largest = std::max(largest, TriangleArea(vertices[indices[i]], vertices[indices[i + 1]],
                                                     vertices[indices[i + 2]]));
        }
        // One depth for the whole batch: triangles sharing an edge split it at the same points.
        int depth = 0;
        // Each level quarters the area: a product 4.5 times the limit falls to 1.125 and then 0.28
        // times it, giving depth 2. At the depth cap, triangles may stay above the limit.
        for (double area = largest; area * texels > SOFTWARE_TEXEL_AREA_LIMIT && depth < MAX_SPLIT_DEPTH;
             area /= 4.0)
            ++depth;
        if (depth > 0)
        {
            m_splitVertices.clear();
            for (int i = 0; i < indexCount; i += 3)
                AppendSplitTriangle(vertices[indices[i]], vertices[indices[i + 1]], vertices[indices[i + 2]],
                                    depth);
            m_splitIndices.resize(m_splitVertices.size());
            // Split triangles share no vertices, so the indices simply count up.
            for (size_t i = 0; i < m_splitIndices.size(); ++i)
                m_splitIndices[i] = static_cast<int>(i);
            // The pointers are switched only once both vectors are full, since growing them moves
            // their storage. Until then they point to the unsplit vertices.
            vertices = m_splitVertices.data();
            vertexCount = static_cast<int>(m_splitVertices.size());
            indices = m_splitIndices.data();
            indexCount = static_cast<int>(m_splitIndices.size());
        }
    }
    // Opaque untextured geometry needs no blending; SDL's software triangles are much cheaper then.
    bool opaque = handle == nullptr && std::all_of(m_vertexScratch.begin(), m_vertexScratch.end(),
                                                   [](const SDL_Vertex& v) { return v.color.a == 255; });
    // Without a texture SDL takes the blend mode from the renderer's draw state, so it is changed
    // there. Afterwards it is set to blending rather than to a saved value, so blending must be
    // the usual state between draws.
    if (opaque)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_NONE);
    SDL_RenderGeometry(m_renderer, handle, vertices, vertexCount, indices, indexCount);
    if (opaque)
        SDL_SetRenderDrawBlendMode(m_renderer, SDL_BLENDMODE_BLEND);
}

void Graphics::DrawFlatGeometry(const std::vector<Vertex>& p_vertices, const std::vector<int>& p_indices)
{
    // Tested on the 8-bit colour SDL receives, so an alpha that converts to 255 counts as opaque.
    bool translucent = std::any_of(p_vertices.begin(), p_vertices.end(),
                                   [](const Vertex& v) { return ToSdl(v.color).a < 255; });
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
    // The limits start inverted, so the first vertex sets all four.
    float minX = std::numeric_limits<float>::max(), minY = minX, maxX = -minX, maxY = -minX;
    for (const Vertex& v : p_vertices)
    {
        // NaN or infinity gives no usable pixel bounds, so such a batch skips the layer.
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
    SDL_Rect reach{static_cast<int>(std::max(std::floor(minX), -1e6f)) - 1,
                   static_cast<int>(std::max(std::floor(minY), -1e6f)) - 1, 0, 0};
    // Leaves a margin around the shape: x from 10.2 to 20.7 starts at 9 and is 21 + 2 - 9 = 14
    // wide.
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
        m_vertexScratch[i] = SDL_Vertex{
            {v.position.x - static_cast<float>(area.x), height - v.position.y - static_cast<float>(area.y)},
            ToSdl(v.color),
            {0.0f, 0.0f}};
    }
    // The layer may be larger than this stroke and still hold an earlier one, so clearing, drawing
    // and copying all keep to this rect.
    SDL_Rect layer{0, 0, area.w, area.h};
    // The layer renderer leaves its last clip on the surface, which would keep FillRect from
    // clearing all of the stroke before.
    SDL_SetClipRect(m_layerSurface, nullptr);
    SDL_FillRect(m_layerSurface, &layer, 0);
    SDL_RenderSetClipRect(m_layerRenderer, &layer);
    SDL_RenderGeometry(m_layerRenderer, nullptr, m_vertexScratch.data(), vertexCount, p_indices.data(),
                       indexCount);
    // SDL may queue draws, so they are flushed before the surface's pixels are read directly.
    SDL_RenderFlush(m_layerRenderer);
    SDL_UpdateTexture(m_layerTexture, &layer, m_layerSurface->pixels, m_layerSurface->pitch);
    // Source and target have the same size, so nothing is scaled, and the main renderer's clip
    // applies here.
    SDL_RenderCopy(m_renderer, m_layerTexture, &layer, &area);
}

// Cuts at the edge midpoints into three corner triangles and a middle one, all with the winding of
// the original; depth 2 appends 16 triangles, or 48 vertices. The arguments must not refer to
// elements of m_splitVertices, because appending can move them.
void Graphics::AppendSplitTriangle(const SDL_Vertex& p_a, const SDL_Vertex& p_b, const SDL_Vertex& p_c,
                                   int p_depth)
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

} // namespace engine

#pragma once
// The drawing API over one SDL renderer: textured quads, filled geometry, clipping and
// read-back. World renderers and UI canvases both draw through it. Every coordinate here is in
// target pixels with the origin at the bottom left and y up, like screen input positions.
//
// Graphics keeps the GPU copies of textures (vector art rasterised at the size it is drawn at)
// and drops them when their Texture is gone or unused for a while.
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

struct SDL_FRect;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace engine
{

/// How a quad is drawn: tint, rotation about a pivot, mirroring.
struct DrawOptions
{
    Color color = Color::White();
    /// Degrees counter-clockwise about the pivot.
    float rotation = 0.0f;
    /// Rotation origin as a fraction of the destination rect from its lower-left corner; it may
    /// lie outside the rect (tiles rotate about their renderer's pivot).
    Vec2 pivot{0.5f, 0.5f};
    bool flipX = false;
    bool flipY = false;
};

/// A vertex of DrawGeometry: position in target pixels, colour, and texture coordinates as
/// fractions of the texture with (0, 0) at its lower-left corner.
struct Vertex
{
    Vec2 position;
    Color color = Color::White();
    Vec2 uv;
};

class Graphics
{
  public:
    /// Vector art is never rasterised larger than this on either side.
    static constexpr int MAX_RASTER_SIZE = 4096;
    /// Textured quads turned in software are sampled by the engine from this many pixels up.
    static constexpr long MIN_SAMPLED_QUAD_PIXELS = 256L * 256L;
    /// Turned art in software is drawn at the nearest of this many angles.
    static constexpr int TURN_STEPS = 256;
    /// ... when neither side of its quad is longer than this many pixels.
    static constexpr int MAX_TURNED_SIDE = 256;

    /// p_renderer is not owned; it must outlive this object.
    /// p_targetFormat: the SDL pixel format of a software renderer's target surface (0: the
    /// window's). p_targetSurface: that surface, when it is not a window's (not owned).
    explicit Graphics(SDL_Renderer* p_renderer, std::uint32_t p_targetFormat = 0,
                      SDL_Surface* p_targetSurface = nullptr);
    ~Graphics();
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;

    SDL_Renderer* Handle() const { return m_renderer; }
    /// Size of the render target in pixels (the window's drawable size on high-DPI screens).
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    Vec2 Size() const { return {static_cast<float>(m_width), static_cast<float>(m_height)}; }

    /// Starts a frame: re-reads the target size and clears the clip rect.
    void BeginFrame();
    /// Fills the whole target (or the clip rect) with p_color.
    void Clear(Color p_color);
    void FillRect(Rect p_rect, Color p_color);
    /// p_source is in the texture's nominal pixels from its lower-left corner.
    void DrawTexture(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options = {});
    void DrawSprite(const Sprite& p_sprite, Rect p_dest, const DrawOptions& p_options = {});
    /// Part of a sprite: p_region is in the sprite's pixels from the lower-left of its rect
    /// (a horizontally filled bar draws the left part of its sprite this way).
    void DrawSpriteRegion(const Sprite& p_sprite, Rect p_region, Rect p_dest,
                          const DrawOptions& p_options = {});
    /// Triangles (three indices each). With a texture, p_pixelsPerTexel is how many target pixels
    /// one nominal texel covers, which picks the raster size of vector art.
    void DrawGeometry(const std::vector<Vertex>& p_vertices, const std::vector<int>& p_indices,
                      const Texture* p_texture = nullptr, float p_pixelsPerTexel = 1.0f);
    /// Untextured triangles that do not overlap one another (a stroke's strip). The software
    /// renderer fills them into one layer and blends that once: SDL would otherwise make, blend
    /// and free a layer for every translucent triangle. The pixels are the same as those of
    /// DrawGeometry wherever the triangles do not overlap.
    void DrawFlatGeometry(const std::vector<Vertex>& p_vertices, const std::vector<int>& p_indices);
    /// Restricts drawing to p_rect (nullopt: the whole target).
    void SetClipRect(std::optional<Rect> p_rect);
    std::optional<Rect> ClipRect() const { return m_clip; }

    /// The pixels drawn so far this frame. Throws std::runtime_error when the renderer cannot
    /// read back.
    Image ReadPixels() const;

    /// Frees GPU copies whose texture is gone or that went unused for p_maxIdleFrames frames.
    void EvictTextures(long p_maxIdleFrames);
    size_t CachedTextureCount() const { return m_textures.size(); }
    /// The GPU copy of p_texture rasterised for about p_scale target pixels per nominal pixel.
    /// p_actualScale receives the horizontal scale it was rasterised at (below 1 for a bitmap
    /// larger than the renderer's maximum texture size). nullptr if it cannot be made.
    SDL_Texture* Upload(const Texture& p_texture, float p_scale, float& p_actualScale);
    /// While collecting, draws of vector art not uploaded yet draw nothing and note the raster
    /// they need instead (a pass over a frame that learns its art). Turning it on forgets what
    /// an earlier pass noted.
    void CollectRasters(bool p_collecting);
    /// Makes the noted rasters, on several threads; the next draws upload them.
    void RasteriseCollected();
    /// Forgets the noted rasters (made or not).
    void DropCollected();

    /// The renderer's largest texture side in pixels (0: no limit).
    int MaxTextureSize() const { return m_maxTextureSize; }

  private:
    struct CachedTexture
    {
        SDL_Texture* handle = nullptr;
        std::weak_ptr<const Texture> owner;
        float scaleX = 1.0f; // uploaded pixels per nominal pixel
        float scaleY = 1.0f;
        long lastUsed = 0;
        bool opaque = false;                 // every pixel fully opaque: drawn untinted, it needs no blending
        std::shared_ptr<const Image> pixels; // kept only once DrawTurnedQuad samples it
    };
    /// Software renderer: a translucent fill blended here, row by row, with the arithmetic of
    /// SDL's own blended fill, which goes through its general per-pixel path (a full-screen
    /// dimmer costs milliseconds that way). False when the target's pixels are not at hand.
    bool BlendFillSoftware(const SDL_FRect& p_rect, std::uint8_t p_r, std::uint8_t p_g, std::uint8_t p_b,
                           std::uint8_t p_a);
    /// The surface a software renderer draws into, or nullptr.
    SDL_Surface* TargetSurface() const;

    /// Sets the tint of p_entry for one draw, blending only where it is needed.
    void PrepareDraw(const CachedTexture& p_entry, Color p_color);

    CachedTexture* UploadEntry(const Texture& p_texture, float p_scale);
    /// Uploads p_pixels as the copy of p_texture under p_key; nullptr (logged) on failure.
    CachedTexture* StoreUpload(const Texture& p_texture, std::uint64_t p_key, Image p_pixels);
    /// Uploads p_pixels into the entry p_slot gives (made only once the upload worked).
    CachedTexture* StoreUpload(const Texture& p_texture, Image p_pixels,
                               const std::function<CachedTexture&()>& p_slot);
    /// Makes a GPU copy from pixels; nullptr (logged) when the renderer refuses.
    SDL_Texture* CreateHandle(const Texture& p_texture, const Image& p_pixels, bool& p_opaque);
    /// Puts a fresh GPU copy into p_entry (dropping a stale one of a texture id that died) and marks
    /// it used this frame.
    void StoreEntry(CachedTexture& p_entry, const Texture& p_texture, SDL_Texture* p_handle, bool p_opaque,
                    float p_scaleX, float p_scaleY);
    /// Software renderer: vector art drawn upright at one pixel size frame after frame gets a
    /// raster of exactly that size, so that SDL copies it pixel for pixel instead of scaling
    /// it (several times cheaper). False when the quad goes the general way.
    bool DrawExact(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options);
    /// The exact raster of p_texture at p_width x p_height with p_tint multiplied in (SDL's
    /// software blits are much slower with a colour modulation than without).
    CachedTexture* ExactEntry(const Texture& p_texture, int p_width, int p_height, std::uint32_t p_tint);
    /// Software renderer: small vector art that is turned or mirrored is drawn from a raster
    /// turned by the nearest of TURN_STEPS angles (or mirrored) beforehand, copied pixel for
    /// pixel; SDL would otherwise turn the pixels again on every draw. False when the quad goes
    /// the general way.
    bool DrawTurned(const Texture& p_texture, Rect p_source, Rect p_dest, const DrawOptions& p_options);
    /// Software renderer: a big textured parallelogram of one colour (a turned panel or logo) is
    /// sampled into a layer here and copied once, as SDL's blits copy upright art; SDL's own
    /// textured triangles go pixel by pixel through their general path (several milliseconds for
    /// a logo across a 1080p screen). False when the quad goes the general way.
    bool DrawTurnedQuad(CachedTexture& p_entry, const Texture& p_texture, const SDL_Vertex* p_vertices);
    /// Appends p_a, p_b, p_c to the scratch buffers, split into 4^p_depth smaller triangles.
    void AppendSplitTriangle(const SDL_Vertex& p_a, const SDL_Vertex& p_b, const SDL_Vertex& p_c,
                             int p_depth);

    /// Makes the layer of DrawFlatGeometry at least p_width x p_height; false when SDL cannot.
    bool ReserveLayer(int p_width, int p_height);
    void FreeLayer();

    SDL_Renderer* m_renderer;
    SDL_Surface* m_targetSurface = nullptr;
    bool m_software = false;
    // The layer of DrawFlatGeometry in software, in the format SDL's own per-triangle layers take
    // on this target, so that blending it gives the pixels they would.
    std::uint32_t m_layerFormat = 0;
    SDL_Surface* m_layerSurface = nullptr;
    SDL_Renderer* m_layerRenderer = nullptr;
    SDL_Texture* m_layerTexture = nullptr;
    int m_maxTextureSize = 0;
    int m_width = 0;
    int m_height = 0;
    long m_frame = 0;
    std::optional<Rect> m_clip;
    std::unordered_map<std::uint64_t, CachedTexture> m_textures;
    struct Sighting
    {
        long lastFrame = 0;
        int frames = 0; // consecutive frames the size was asked for
    };
    struct ExactKey
    {
        std::uint64_t id = 0;
        int width = 0;
        int height = 0;
        std::uint32_t tint = 0xFFFFFFFFu; // RGBA, 8 bits each
        bool operator==(const ExactKey&) const = default;
    };
    struct ExactKeyHash
    {
        size_t operator()(const ExactKey& p_key) const;
    };
    std::unordered_map<ExactKey, CachedTexture, ExactKeyHash> m_exactTextures;
    std::unordered_map<ExactKey, Sighting, ExactKeyHash> m_exactSightings;
    struct SizeHistory
    {
        long lastAsked = 0;   // the frame a size without an exact raster was last asked for
        int replacements = 0; // exact rasters made while the one before had gone undrawn
        ExactKey lastKey;     // the exact raster made last
        bool hasLast = false;
    };
    std::unordered_map<std::uint64_t, SizeHistory> m_sizeHistory; // by texture id
    struct TurnedKey
    {
        ExactKey raster;       // the upright raster the quad is cut from
        int left = 0, top = 0; // the quad's part of it, in its pixels
        int width = 0, height = 0;
        int step = 0; // of TURN_STEPS, clockwise on screen
        bool flipX = false, flipY = false;
        bool operator==(const TurnedKey&) const = default;
    };
    struct TurnedKeyHash
    {
        size_t operator()(const TurnedKey& p_key) const;
    };
    struct TurnBase
    {
        Image pixels;
        std::weak_ptr<const Texture> owner;
        long lastUsed = 0;
    };
    std::unordered_map<TurnedKey, CachedTexture, TurnedKeyHash> m_turnedTextures;
    std::unordered_map<ExactKey, TurnBase, ExactKeyHash> m_turnBases;
    // The turned quad of p_key cut from its upright raster (made first when missing) and cached;
    // nullptr when the art cannot be rasterised or uploaded.
    CachedTexture* MakeTurned(const Texture& p_texture, const TurnedKey& p_key);
    struct RasterRequest
    {
        std::uint64_t key = 0; // of m_textures
        std::shared_ptr<const Texture> texture;
        float scale = 1.0f;
        Image pixels; // empty until made
    };
    bool m_collecting = false;
    std::vector<RasterRequest> m_requests;
    std::vector<SDL_Vertex> m_vertexScratch;
    std::vector<SDL_Vertex> m_splitVertices;
    std::vector<int> m_splitIndices;
};

} // namespace engine

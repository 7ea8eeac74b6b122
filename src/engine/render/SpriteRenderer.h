#pragma once
// Draws a sprite at its object's transform: simple (the sprite at its own size) or tiled (the
// sprite repeated over a set size, centred on the pivot, cut at the edges).
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <optional>
#include <vector>

namespace engine
{

enum class SpriteDrawMode
{
    Simple,
    Tiled
};

class SpriteRenderer final : public Renderer
{
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(SpritePtr p_sprite) : m_sprite(std::move(p_sprite)) {}

    const SpritePtr& GetSprite() const { return m_sprite; }
    /// A null sprite draws nothing (its bounds are a point at the object's position).
    void SetSprite(SpritePtr p_sprite);
    Color GetColor() const { return m_color; }
    void SetColor(Color p_color) { m_color = p_color; }
    /// Mirrors about the pivot, like a negative scale.
    bool FlipX() const { return m_flipX; }
    void SetFlipX(bool p_flip) { m_flipX = p_flip; }
    bool FlipY() const { return m_flipY; }
    void SetFlipY(bool p_flip) { m_flipY = p_flip; }

    SpriteDrawMode DrawMode() const { return m_drawMode; }
    /// Switching to tiled keeps the current size (the sprite's size when none was set).
    void SetDrawMode(SpriteDrawMode p_mode);
    /// World size before the transform's scale: the sprite's size in simple mode, the tiled area
    /// in tiled mode.
    Vec2 Size() const;
    /// Sets the tiled area (kept, and used once the draw mode is tiled). Negative parts count as 0.
    void SetSize(Vec2 p_size);

    /// World-space box of the drawn rectangle, with the object's rotation and scale.
    Bounds GetBounds() const override { return BoundsIn(nullptr); }
    /// The box of the drawn rectangle in p_space's local space (world space for nullptr): the
    /// figure as its owner sees it, whatever the owner's own rotation.
    Bounds BoundsIn(const Transform* p_space) const;
    void Draw(const RenderContext& p_context) override;

  private:
    struct Placement;
    struct TileRange;
    /// The drawn rectangle in local units, relative to the pivot (flips applied).
    Rect LocalRect() const;
    void DrawTiled(const RenderContext& p_context, const Placement& p_place, DrawOptions& p_options);
    void DrawTileRange(const RenderContext& p_context, const Placement& p_place, DrawOptions& p_options,
                       const TileRange& p_range);
    // One tile: its edges around the pivot (mirrored already) and the part of the sprite it shows.
    struct TileCut
    {
        float ex0, ex1, ey0, ey1; // edges, in the sprite's units from the pivot
        float rx0, rx1, ry0, ry1; // the sprite's pixels, before mirroring
    };
    // An upright tile drawn on its own, its edges snapped to whole pixels.
    void DrawUprightTile(Graphics& p_graphics, DrawOptions& p_options, const Placement& p_place,
                         const TileCut& p_cut) const;
    // A turned tile's two triangles added to the geometry drawn at the end.
    void AddTurnedTile(const Placement& p_place, const TileCut& p_cut, bool p_quarterTurns);

    SpritePtr m_sprite;
    Color m_color = Color::White();
    bool m_flipX = false;
    bool m_flipY = false;
    SpriteDrawMode m_drawMode = SpriteDrawMode::Simple;
    std::optional<Vec2> m_size;
    std::vector<Vertex> m_tileVertices; // rotated tiles, rebuilt every draw
    std::vector<int> m_tileIndices;
};

} // namespace engine

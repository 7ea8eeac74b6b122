#include "engine/render/SpriteRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"

#include <cmath>

namespace engine
{

/// The tiles worth walking: whole tiles from (startX, startY), in local units.
struct SpriteRenderer::TileRange
{
    float startX, startY;
    Vec2 tile;
    long firstColumn, lastColumn, firstRow, lastRow;
};

/// Where and how the sprite lands on the target this frame.
struct SpriteRenderer::Placement
{
    Vec3 scale;
    float rotation;
    Vec2 pivotPoint;    // the transform's position on the target
    float unitX, unitY; // target pixels per local unit
    bool flipX, flipY;
    Vec2 size;
    float x0, y0; // the unmirrored lower-left corner, relative to the pivot
};

namespace
{
// A tiny sprite over a huge area would stall the frame; past this many tiles the rest is skipped.
constexpr long MAX_TILES_PER_DRAW = 20000;

// Narrows the local range [p_x0, p_x1] x [p_y0, p_y1] to what p_view shows: the view's corners
// in the renderer's unrotated, unscaled frame give the range worth walking. False when none of
// it is in view.
bool ClipToView(Rect p_view, Vec2 p_origin, float p_rotation, Vec3 p_scale, bool p_flipX, bool p_flipY,
                float& p_x0, float& p_x1, float& p_y0, float& p_y1)
{
    float lo[2] = {1e30f, 1e30f}, hi[2] = {-1e30f, -1e30f};
    Vec2 corners[4] = {{p_view.x, p_view.y},
                       {p_view.XMax(), p_view.y},
                       {p_view.x, p_view.YMax()},
                       {p_view.XMax(), p_view.YMax()}};
    for (Vec2 corner : corners)
    {
        Vec2 local = (corner - p_origin).Rotated(-p_rotation);
        local.x /= std::fabs(p_scale.x);
        local.y /= std::fabs(p_scale.y);
        if (p_flipX)
            local.x = -local.x;
        if (p_flipY)
            local.y = -local.y;
        lo[0] = std::min(lo[0], local.x), hi[0] = std::max(hi[0], local.x);
        lo[1] = std::min(lo[1], local.y), hi[1] = std::max(hi[1], local.y);
    }
    p_x0 = std::max(p_x0, lo[0]), p_x1 = std::min(p_x1, hi[0]);
    p_y0 = std::max(p_y0, lo[1]), p_y1 = std::min(p_y1, hi[1]);
    return !(p_x0 >= p_x1 || p_y0 >= p_y1);
}
} // namespace

void SpriteRenderer::SetSprite(SpritePtr p_sprite)
{
    m_sprite = std::move(p_sprite);
}

void SpriteRenderer::SetDrawMode(SpriteDrawMode p_mode)
{
    if (p_mode == SpriteDrawMode::Tiled && !m_size && m_sprite)
        m_size = m_sprite->Size();
    m_drawMode = p_mode;
}

Vec2 SpriteRenderer::Size() const
{
    if (m_drawMode == SpriteDrawMode::Tiled && m_size)
        return *m_size;
    if (m_sprite)
        return m_sprite->Size();
    return m_size.value_or(Vec2{});
}

void SpriteRenderer::SetSize(Vec2 p_size)
{
    m_size = Vec2{std::max(p_size.x, 0.0f), std::max(p_size.y, 0.0f)};
}

Rect SpriteRenderer::LocalRect() const
{
    if (!m_sprite)
        return {};
    Vec2 size = Size();
    Vec2 pivot = m_sprite->Pivot();
    float x0 = m_flipX ? -(1.0f - pivot.x) * size.x : -pivot.x * size.x;
    float y0 = m_flipY ? -(1.0f - pivot.y) * size.y : -pivot.y * size.y;
    return {x0, y0, size.x, size.y};
}

Bounds SpriteRenderer::BoundsIn(const Transform* p_space) const
{
    const Transform& transform = GetTransform();
    auto place = [&](Vec3 p_local)
    {
        Vec3 world = transform.TransformPoint(p_local);
        return p_space != nullptr ? p_space->InverseTransformPoint(world) : world;
    };
    if (!m_sprite)
        return {place({}), {}};
    Rect local = LocalRect();
    Vec3 corners[4] = {{local.x, local.y, 0.0f},
                       {local.XMax(), local.y, 0.0f},
                       {local.x, local.YMax(), 0.0f},
                       {local.XMax(), local.YMax(), 0.0f}};
    Bounds bounds{place(corners[0]), {0.0f, 0.0f, 0.0f}};
    for (int i = 1; i < 4; ++i)
        bounds.Encapsulate(place(corners[i]));
    return bounds;
}

void SpriteRenderer::Draw(const RenderContext& p_context)
{
    if (!m_sprite)
        return;
    const Transform& transform = GetTransform();
    Vec3 scale = transform.LossyScale();
    if (scale.x == 0.0f || scale.y == 0.0f)
        return;
    float rotation = transform.Rotation();
    Vec2 pivotPoint = p_context.WorldToTarget(transform.Position().XY());
    float unitX = std::fabs(scale.x) * p_context.pixelsPerUnit;
    float unitY = std::fabs(scale.y) * p_context.pixelsPerUnit;
    // A negative scale mirrors like a flip; the local rect is then taken on the mirrored axis.
    bool flipX = m_flipX != (scale.x < 0.0f);
    bool flipY = m_flipY != (scale.y < 0.0f);
    Vec2 size = Size();
    Vec2 pivot = m_sprite->Pivot();
    // Layout happens unmirrored (x0, y0 is the lower-left relative to the pivot); a mirrored piece
    // then sits on the other side of the pivot and SDL mirrors its pixels.
    float x0 = -pivot.x * size.x;
    float y0 = -pivot.y * size.y;

    DrawOptions options;
    options.color = m_color;
    options.rotation = rotation;
    options.flipX = flipX;
    options.flipY = flipY;
    Graphics& graphics = p_context.graphics;

    // Draws the unmirrored local rectangle [lx, lx + lw] x [ly, ly + lh] with a part of the sprite.
    auto drawPiece = [&](float p_lx, float p_ly, float p_lw, float p_lh, Rect p_region)
    {
        float lx = flipX ? -(p_lx + p_lw) : p_lx;
        float ly = flipY ? -(p_ly + p_lh) : p_ly;
        Rect dest{pivotPoint.x + lx * unitX, pivotPoint.y + ly * unitY, p_lw * unitX, p_lh * unitY};
        options.pivot = {(pivotPoint.x - dest.x) / dest.width, (pivotPoint.y - dest.y) / dest.height};
        graphics.DrawSpriteRegion(*m_sprite, p_region, dest, options);
    };

    Rect spriteRect = m_sprite->GetRect();
    if (m_drawMode == SpriteDrawMode::Simple || !m_size)
    {
        drawPiece(x0, y0, size.x, size.y, {0.0f, 0.0f, spriteRect.width, spriteRect.height});
        return;
    }
    DrawTiled(p_context, {scale, rotation, pivotPoint, unitX, unitY, flipX, flipY, size, x0, y0}, options);
}

// Tiled: the tiles in the camera's view, each cut where the area ends.
void SpriteRenderer::DrawTiled(const RenderContext& p_context, const Placement& p_place,
                               DrawOptions& p_options)
{
    const Transform& transform = GetTransform();
    const Vec3 scale = p_place.scale;
    const float rotation = p_place.rotation;
    const bool flipX = p_place.flipX, flipY = p_place.flipY;
    const Vec2 size = p_place.size;
    const float x0 = p_place.x0, y0 = p_place.y0;

    // Whole tiles centred on the middle of the area.
    Vec2 tile = m_sprite->Size();
    if (size.x <= 0.0f || size.y <= 0.0f || tile.x <= 0.0f || tile.y <= 0.0f)
        return;
    float centerX = x0 + size.x * 0.5f, centerY = y0 + size.y * 0.5f;
    float startX = centerX - tile.x * 0.5f - std::ceil((size.x * 0.5f - tile.x * 0.5f) / tile.x) * tile.x;
    float startY = centerY - tile.y * 0.5f - std::ceil((size.y * 0.5f - tile.y * 0.5f) / tile.y) * tile.y;

    // Only the tiles inside the camera's view.
    float visX0 = x0, visX1 = x0 + size.x, visY0 = y0, visY1 = y0 + size.y;
    if (!ClipToView(p_context.view, transform.Position().XY(), rotation, scale, flipX, flipY, visX0, visX1,
                    visY0, visY1))
        return;
    long firstColumn = static_cast<long>(std::floor((visX0 - startX) / tile.x));
    long lastColumn = static_cast<long>(std::floor((visX1 - startX) / tile.x));
    long firstRow = static_cast<long>(std::floor((visY0 - startY) / tile.y));
    long lastRow = static_cast<long>(std::floor((visY1 - startY) / tile.y));
    long count = (lastColumn - firstColumn + 1) * (lastRow - firstRow + 1);
    if (count > MAX_TILES_PER_DRAW)
    {
        Log::WarningOnce("tiles:" + m_sprite->Name(), "sprite ", m_sprite->Name(), " tiled ", count,
                         " times in view; drawing the first ", MAX_TILES_PER_DRAW);
    }
    DrawTileRange(p_context, p_place, p_options,
                  {startX, startY, tile, firstColumn, lastColumn, firstRow, lastRow});
}

// The tiles of p_range, cut where the area ends.
void SpriteRenderer::DrawTileRange(const RenderContext& p_context, const Placement& p_place,
                                   DrawOptions& p_options, const TileRange& p_range)
{
    const float y0 = p_place.y0, x0 = p_place.x0;
    const Vec2 size = p_place.size;
    Graphics& graphics = p_context.graphics;
    Rect spriteRect = m_sprite->GetRect();
    const float startX = p_range.startX, startY = p_range.startY;
    const Vec2 tile = p_range.tile;
    long drawn = 0;
    float pixelsX = spriteRect.width / tile.x, pixelsY = spriteRect.height / tile.y;
    // Each tile drawn on its own would be rounded to pixels on its own, leaving 1-pixel seams at
    // fractional edges. Unrotated, every tile edge is snapped to whole target pixels, and
    // neighbours share the snapped edge; rotated, the tiles form one geometry whose neighbouring
    // corners are the same points.
    bool rotated = std::fmod(p_place.rotation, 360.0f) != 0.0f;
    // Turned by whole quarter turns the tiles are upright again, and the software renderer then
    // draws each of them as a rectangle of its own: their corners are snapped to pixels too.
    bool quarterTurns = std::fmod(p_place.rotation, 90.0f) == 0.0f;
    m_tileVertices.clear();
    m_tileIndices.clear();
    for (long row = p_range.firstRow; row <= p_range.lastRow; ++row)
    {
        float ty0 = std::max(startY + row * tile.y, y0);
        float ty1 = std::min(startY + (row + 1) * tile.y, y0 + size.y);
        if (ty1 <= ty0)
            continue;
        for (long column = p_range.firstColumn; column <= p_range.lastColumn && drawn < MAX_TILES_PER_DRAW;
             ++column)
        {
            float tx0 = std::max(startX + column * tile.x, x0);
            float tx1 = std::min(startX + (column + 1) * tile.x, x0 + size.x);
            if (tx1 <= tx0)
                continue;
            float tileX = startX + column * tile.x, tileY = startY + row * tile.y;
            ++drawn;
            // Mirrored, the tile's edges swap sides of the pivot.
            TileCut cut{p_place.flipX ? -tx1 : tx0, p_place.flipX ? -tx0 : tx1, p_place.flipY ? -ty1 : ty0,
                        p_place.flipY ? -ty0 : ty1, (tx0 - tileX) * pixelsX,    (tx1 - tileX) * pixelsX,
                        (ty0 - tileY) * pixelsY,    (ty1 - tileY) * pixelsY};
            if (!rotated)
                DrawUprightTile(graphics, p_options, p_place, cut);
            else
                AddTurnedTile(p_place, cut, quarterTurns);
        }
    }
    if (!m_tileIndices.empty())
        graphics.DrawGeometry(m_tileVertices, m_tileIndices, m_sprite->GetTexture().get(),
                              std::max(p_place.unitX / pixelsX, p_place.unitY / pixelsY));
}

void SpriteRenderer::DrawUprightTile(Graphics& p_graphics, DrawOptions& p_options, const Placement& p_place,
                                     const TileCut& p_cut) const
{
    float left = std::round(p_place.pivotPoint.x + p_cut.ex0 * p_place.unitX),
          right = std::round(p_place.pivotPoint.x + p_cut.ex1 * p_place.unitX);
    float bottom = std::round(p_place.pivotPoint.y + p_cut.ey0 * p_place.unitY),
          top = std::round(p_place.pivotPoint.y + p_cut.ey1 * p_place.unitY);
    if (right <= left || top <= bottom)
        return; // thinner than half a pixel: its neighbours cover it
    p_options.pivot = {0.5f, 0.5f};
    p_graphics.DrawSpriteRegion(*m_sprite,
                                {p_cut.rx0, p_cut.ry0, p_cut.rx1 - p_cut.rx0, p_cut.ry1 - p_cut.ry0},
                                {left, bottom, right - left, top - bottom}, p_options);
}

void SpriteRenderer::AddTurnedTile(const Placement& p_place, const TileCut& p_cut, bool p_quarterTurns)
{
    Rect spriteRect = m_sprite->GetRect();
    const Texture& texture = *m_sprite->GetTexture();
    float textureWidth = static_cast<float>(texture.Width()),
          textureHeight = static_cast<float>(texture.Height());
    Vec2 axisX = Vec2{p_place.unitX, 0.0f}.Rotated(p_place.rotation);
    Vec2 axisY = Vec2{0.0f, p_place.unitY}.Rotated(p_place.rotation);
    int first = static_cast<int>(m_tileVertices.size());
    auto corner = [&](float p_ex, float p_ey, float p_rx, float p_ry)
    {
        Vec2 position = p_place.pivotPoint + axisX * p_ex + axisY * p_ey;
        if (p_quarterTurns)
            position = {std::round(position.x), std::round(position.y)};
        Vec2 uv{(spriteRect.x + p_rx) / textureWidth, (spriteRect.y + p_ry) / textureHeight};
        m_tileVertices.push_back(Vertex{position, m_color, uv});
    };
    // The texel at rx0 lies at ex0 unless mirrored, when it lies at ex1.
    float ux0 = p_place.flipX ? p_cut.rx1 : p_cut.rx0, ux1 = p_place.flipX ? p_cut.rx0 : p_cut.rx1;
    float uy0 = p_place.flipY ? p_cut.ry1 : p_cut.ry0, uy1 = p_place.flipY ? p_cut.ry0 : p_cut.ry1;
    corner(p_cut.ex0, p_cut.ey0, ux0, uy0);
    corner(p_cut.ex0, p_cut.ey1, ux0, uy1);
    corner(p_cut.ex1, p_cut.ey1, ux1, uy1);
    corner(p_cut.ex1, p_cut.ey0, ux1, uy0);
    for (int index : {0, 1, 2, 0, 2, 3})
        m_tileIndices.push_back(first + index);
}

} // namespace engine

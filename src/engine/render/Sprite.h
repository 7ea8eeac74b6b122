#pragma once
// A rectangle of a texture with a pivot and a pixels-per-unit scale: what sprite renderers,
// UI images and particles draw. Sprites are shared, immutable assets (hold them by shared_ptr).
#include "engine/core/Math.h"
#include "engine/render/Image.h"
#include "engine/render/Texture.h"

#include <memory>
#include <string>

namespace engine
{

class Sprite
{
  public:
    static constexpr float DEFAULT_PIXELS_PER_UNIT = 100.0f;

    /// p_rect is in the texture's nominal pixels from its lower-left corner; p_pivot is a
    /// fraction of the rect (0.5, 0.5 is the centre). Throws std::invalid_argument for a rect
    /// outside the texture or a non-positive pixels per unit.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> p_texture, Rect p_rect,
                                                Vec2 p_pivot = {0.5f, 0.5f},
                                                float p_pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                                std::string p_name = {});
    /// The whole texture as one sprite.
    static std::shared_ptr<const Sprite> Create(std::shared_ptr<Texture> p_texture,
                                                Vec2 p_pivot = {0.5f, 0.5f},
                                                float p_pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT,
                                                std::string p_name = {});

    const std::string& Name() const { return m_name; }
    const std::shared_ptr<Texture>& GetTexture() const { return m_texture; }
    /// Rectangle inside the texture, in nominal pixels from the texture's lower-left corner.
    Rect GetRect() const { return m_rect; }
    /// Pivot as a fraction of the rect.
    Vec2 Pivot() const { return m_pivot; }
    float PixelsPerUnit() const { return m_pixelsPerUnit; }
    /// Size in world units (rect size / pixels per unit).
    Vec2 Size() const { return {m_rect.width / m_pixelsPerUnit, m_rect.height / m_pixelsPerUnit}; }
    /// Pixels of the sprite's rect (truncated to whole pixels). Needs a readable texture.
    Image ReadPixels() const;

  private:
    Sprite() = default;

    std::shared_ptr<Texture> m_texture;
    Rect m_rect;
    Vec2 m_pivot{0.5f, 0.5f};
    float m_pixelsPerUnit = DEFAULT_PIXELS_PER_UNIT;
    std::string m_name;
};

using SpritePtr = std::shared_ptr<const Sprite>;

} // namespace engine

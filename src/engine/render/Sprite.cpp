/*
 * Checks a texture, rect and scale, then builds an immutable sprite from them; the whole-texture
 * overload only works out the rect and hands on to the other. Reading pixels is passed to the
 * texture, whose own checks then apply.
 */
#include "engine/render/Sprite.h"

#include <stdexcept>

namespace engine
{

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture> p_texture, Rect p_rect, Vec2 p_pivot,
                                             float p_pixelsPerUnit, std::string p_name)
{
    if (!p_texture)
        throw std::invalid_argument("a sprite needs a texture");
    // Written as a negated test so that NaN is refused too.
    if (!(p_pixelsPerUnit > 0.0f))
        throw std::invalid_argument("pixels per unit must be positive");
    // The slack forgives float rounding at the far edges: on a 64-pixel-wide texture an XMax of
    // 64.0005 passes, 64.01 does not.
    if (p_rect.width <= 0.0f || p_rect.height <= 0.0f || p_rect.x < 0.0f || p_rect.y < 0.0f ||
        p_rect.XMax() > static_cast<float>(p_texture->Width()) + 1e-3f ||
        p_rect.YMax() > static_cast<float>(p_texture->Height()) + 1e-3f)
        throw std::invalid_argument("sprite rect lies outside texture " + p_texture->Name());
    std::shared_ptr<Sprite> sprite(new Sprite());
    // Must come before the texture is moved from on the next line.
    sprite->m_name = p_name.empty() ? p_texture->Name() : std::move(p_name);
    sprite->m_texture = std::move(p_texture);
    sprite->m_rect = p_rect;
    sprite->m_pivot = p_pivot;
    sprite->m_pixelsPerUnit = p_pixelsPerUnit;
    return sprite;
}

std::shared_ptr<const Sprite> Sprite::Create(std::shared_ptr<Texture> p_texture, Vec2 p_pivot,
                                             float p_pixelsPerUnit, std::string p_name)
{
    if (!p_texture)
        throw std::invalid_argument("a sprite needs a texture");
    Rect whole{0.0f, 0.0f, static_cast<float>(p_texture->Width()), static_cast<float>(p_texture->Height())};
    return Create(std::move(p_texture), whole, p_pivot, p_pixelsPerUnit, std::move(p_name));
}

Image Sprite::ReadPixels() const
{
    // The casts drop fractions, so a rect less than one pixel wide asks for width 0, which the
    // texture rejects with std::out_of_range.
    return m_texture->ReadPixels(static_cast<int>(m_rect.x), static_cast<int>(m_rect.y),
                                 static_cast<int>(m_rect.width), static_cast<int>(m_rect.height));
}

} // namespace engine

/*
 * Draws a sprite, or a plain coloured rectangle when there is no texture. Draw takes its area from
 * DrawnRect, which starts from AspectRect and then applies the fill, and it cuts the texture
 * coordinates by the same fraction.
 */
#include "engine/ui/Image.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

namespace engine::ui
{

void Image::SetNativeSize()
{
    if (!m_sprite)
        return;
    RectTransform& rect = GetRectTransform();
    Rect pixels = m_sprite->GetRect();
    // Bringing the anchors together removes any stretch with the parent, so the size delta alone
    // gives the size.
    rect.SetAnchorMax(rect.AnchorMin());
    rect.SetSizeDelta({pixels.width, pixels.height});
}

Rect Image::AspectRect() const
{
    Rect rect = GetRectTransform().GetRect();
    // Zero sizes are turned away here because the ratios below divide by them.
    if (!m_preserveAspect || !m_sprite || m_sprite->GetRect().width <= 0.0f ||
        m_sprite->GetRect().height <= 0.0f || rect.width <= 0.0f || rect.height <= 0.0f)
        return rect;
    float spriteRatio = m_sprite->GetRect().width / m_sprite->GetRect().height;
    float rectRatio = rect.width / rect.height;
    if (spriteRatio > rectRatio)
    {
        // The sprite is wider in shape than the rect: keep the width and centre vertically. A
        // 200x100 sprite in a 100x100 rect gets height 50, moved up by 25.
        float height = rect.width / spriteRatio;
        return {rect.x, rect.y + (rect.height - height) * 0.5f, rect.width, height};
    }
    float width = rect.height * spriteRatio;
    return {rect.x + (rect.width - width) * 0.5f, rect.y, width, rect.height};
}

Rect Image::DrawnRect() const
{
    Rect rect = AspectRect();
    if (m_type == ImageType::Filled)
    {
        // A fill of 0.25 on a width of 200 leaves 50; with the right origin x moves by 150, so the
        // right edge stays put.
        float width = rect.width * m_fillAmount;
        if (m_fillOrigin == FillOrigin::Right)
            rect.x += rect.width - width;
        rect.width = width;
    }
    return rect;
}

void Image::Draw(UiRenderer& p_renderer)
{
    Rect drawn = DrawnRect();
    if (drawn.width <= 0.0f || drawn.height <= 0.0f)
        return;
    Color color = GetColor() * GetTint();
    if (!m_sprite || !m_sprite->GetTexture())
    {
        // The fill still shows without a texture, as drawn is already cut.
        p_renderer.DrawRect(GetRectTransform(), drawn, nullptr, {}, color);
        return;
    }
    const Texture& texture = *m_sprite->GetTexture();
    Rect source = m_sprite->GetRect();
    // At least 1, to keep the divisions below valid.
    float textureWidth = static_cast<float>(std::max(1, texture.Width()));
    float textureHeight = static_cast<float>(std::max(1, texture.Height()));
    Rect uv{source.x / textureWidth, source.y / textureHeight, source.width / textureWidth,
            source.height / textureHeight};
    if (m_type == ImageType::Filled)
    {
        // Cutting the source like the target crops the sprite instead of squeezing it.
        float cut = uv.width * m_fillAmount;
        if (m_fillOrigin == FillOrigin::Right)
            uv.x += uv.width - cut;
        uv.width = cut;
    }
    p_renderer.DrawRect(GetRectTransform(), drawn, &texture, uv, color);
}

} // namespace engine::ui

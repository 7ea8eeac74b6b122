/*
 * Scales the border's insets from art pixels to the panel's drawn size and trims them off its
 * rectangle.
 */
#include "content/kit/InnerBorder.h"

namespace content
{

engine::Rect InnerBorder::Inside(engine::Rect p_rect) const
{
    // Art 400 wide drawn 200 wide gives 0.5, so a 52 pixel inset becomes 26.
    float sx = m_artSize.x > 0.0f ? p_rect.width / m_artSize.x : 1.0f;
    float sy = m_artSize.y > 0.0f ? p_rect.height / m_artSize.y : 1.0f;
    float left = m_insets.left * sx, right = m_insets.right * sx;
    float top = m_insets.top * sy, bottom = m_insets.bottom * sy;
    return {p_rect.x + left, p_rect.y + bottom, std::max(0.0f, p_rect.width - left - right),
            std::max(0.0f, p_rect.height - top - bottom)};
}

} // namespace content

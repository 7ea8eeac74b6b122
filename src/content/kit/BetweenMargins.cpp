/*
 * Re-fits the component's own rectangle to the current heights of two bars, on Start and again in
 * each LateUpdate, writing only when something changed.
 */
#include "content/kit/BetweenMargins.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace content
{

void BetweenMargins::SetBars(engine::ui::RectTransform* p_top, engine::ui::RectTransform* p_bottom)
{
    m_top = p_top;
    m_bottom = p_bottom;
}

void BetweenMargins::Follow()
{
    auto* rect = GetComponent<engine::ui::RectTransform>();
    if (rect == nullptr)
        return;
    float top = m_top ? m_top->Size().y : 0.0f;
    float bottom = m_bottom ? m_bottom->Size().y : 0.0f;
    // Stretched over the parent: the size delta shrinks the rect, the position centres it.
    engine::Vec2 size{0.0f, -(top + bottom)};
    // With bars of 100 and 60 the rect is 160 shorter and moves down 20, which clears both given a
    // centred pivot.
    engine::Vec2 position{0.0f, 0.5f * (bottom - top)};
    if (!(rect->SizeDelta() == size) || !(rect->AnchoredPosition() == position))
    {
        rect->SetSizeDelta(size);
        rect->SetAnchoredPosition(position);
    }
}

} // namespace content

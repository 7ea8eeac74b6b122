/*
 * Compares the height-to-width ratios of a picture and its parent area to decide which axis is
 * fitted exactly and which gets an oversized rect. Start computes both ratios, turns on aspect
 * keeping and then calls SizeImage, which reads them. A ratio left at 0 marks a missing or empty
 * input, and SizeImage then leaves the rect as it was.
 */
#include "game/scenery/BackgroundScaler.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace game
{

namespace
{
engine::ui::RectTransform* ParentArea(const engine::ui::Image& p_image)
{
    engine::ui::RectTransform* own = p_image.GetComponent<engine::ui::RectTransform>();
    return own != nullptr ? own->ParentRectTransform() : nullptr;
}
} // namespace

void BackgroundScaler::Start()
{
    engine::ui::Image* image = m_image.Get();
    const engine::SpritePtr* sprite = image != nullptr ? &image->GetSprite() : nullptr;
    m_imageRatio = 0.0f;
    if (sprite != nullptr && *sprite != nullptr && (*sprite)->GetRect().width > 0.0f)
        m_imageRatio = (*sprite)->GetRect().height / (*sprite)->GetRect().width;

    // The parent's actual rect size: equal to its size delta when its anchors meet, and still
    // right when it is stretched over its own parent.
    m_parentRatio = 0.0f;
    engine::ui::RectTransform* parent = image != nullptr ? ParentArea(*image) : nullptr;
    if (parent != nullptr && parent->Size().x > 0.0f && parent->Size().y > 0.0f)
        m_parentRatio = parent->Size().y / parent->Size().x;

    // Needed because SizeImage makes the rect larger than the picture on one axis; without it the
    // picture would be stretched to that rect.
    if (image != nullptr)
        image->SetPreserveAspect(true);
    SizeImage();
}

void BackgroundScaler::SizeImage()
{
    engine::ui::Image* image = m_image.Get();
    if (image == nullptr || image->GetSprite() == nullptr || m_imageRatio <= 0.0f || m_parentRatio <= 0.0f)
        return;
    engine::ui::RectTransform* rect = image->GetComponent<engine::ui::RectTransform>();
    engine::ui::RectTransform* parent = ParentArea(*image);
    if (rect == nullptr || parent == nullptr)
        return;

    engine::Vec2 parentSize = parent->Size();
    engine::Rect spriteRect = image->GetSprite()->GetRect();
    // A 2000 by 1000 picture (0.5) in a 1000 by 1500 parent (1.5) goes here: the rect becomes 4000
    // by 1500 and the picture is drawn 3000 by 1500.
    if (m_imageRatio < m_parentRatio)
    {
        // Wider picture: full parent height, centred; the doubled width leaves height as the limit.
        rect->SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        // The size is set against the current anchors, so the anchors have to be in place first.
        rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Horizontal,
                                        2.0f * std::max(spriteRect.width, parentSize.x));
        rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Vertical, parentSize.y);
    }
    else
    {
        // Equal ratios also come here. A 1000 by 1000 picture in a 2000 by 1000 parent gets a 2000
        // by 2000 rect, 500 over at top and bottom.
        rect->SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
        rect->SetAnchoredPosition({0.0f, 0.0f});
        rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Horizontal, parentSize.x);
        rect->SetSizeWithCurrentAnchors(engine::ui::RectAxis::Vertical,
                                        2.0f * std::max(spriteRect.height, parentSize.y));
    }
}

} // namespace game

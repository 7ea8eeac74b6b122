/*
 * Switches a thumbnail from its locked look to its picture. SetSprite decides from the viewed flag
 * whether the new-banner shows, and SetViewed later hides it without touching the picture.
 */
#include "game/screens/CollectionThumbnail.h"

#include "engine/core/GameObject.h"

namespace game
{

void CollectionThumbnail::SetSprite(engine::SpritePtr p_newSprite, bool p_isViewed)
{
    if (engine::ui::Image* image = m_thumbnailImage.Get())
        image->SetSprite(std::move(p_newSprite));
    if (engine::GameObject* lock = m_lockImage.Get())
        lock->SetActive(false);
    if (engine::GameObject* banner = m_newBanner.Get())
        banner->SetActive(!p_isViewed);
}

void CollectionThumbnail::SetViewed()
{
    if (engine::GameObject* banner = m_newBanner.Get())
        banner->SetActive(false);
}

} // namespace game

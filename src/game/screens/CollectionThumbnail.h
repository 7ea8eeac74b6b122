#pragma once
// One gallery thumbnail: locked look until the gallery gives it its picture, with a new-banner
// until the image has been opened once.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

namespace game
{

class CollectionThumbnail : public engine::Component
{
  public:
    // Content.
    void SetThumbnailImage(engine::ui::Image* p_image) { m_thumbnailImage = p_image; }
    void SetLockImage(engine::GameObject* p_lock) { m_lockImage = p_lock; }
    void SetNewBanner(engine::GameObject* p_banner) { m_newBanner = p_banner; }

    engine::ui::Image* ThumbnailImage() const { return m_thumbnailImage.Get(); }
    engine::GameObject* LockImage() const { return m_lockImage.Get(); }
    engine::GameObject* NewBanner() const { return m_newBanner.Get(); }

    /// Shows the picture, drops the lock, and the banner unless the image was viewed.
    void SetSprite(engine::SpritePtr p_newSprite, bool p_isViewed);
    /// The banner goes.
    void SetViewed();

  private:
    engine::Ref<engine::ui::Image> m_thumbnailImage;
    engine::Ref<engine::GameObject> m_lockImage;
    engine::Ref<engine::GameObject> m_newBanner;
};

} // namespace game

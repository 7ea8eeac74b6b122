#pragma once
// Sizes a full-screen background picture so that it covers its parent area whatever the
// parent's shape: drawn with its aspect kept, as high as the parent when the picture is wider
// than the parent (relatively), else as wide, centred, overflowing equally on the other axis.
// Sized once, at start; later changes of the parent are not followed.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine::ui
{
class Image;
}

namespace game
{

class BackgroundScaler : public engine::Component
{
  public:
    /// Content: the picture (an Image whose object's parent rect is the area to fill). Not owned.
    void SetImage(engine::ui::Image* p_image) { m_image = p_image; }
    engine::ui::Image* GetImage() const { return m_image.Get(); }

    /// Height over width of the picture; 0 without an image or a sprite.
    float ImageRatio() const { return m_imageRatio; }
    /// Height over width of the parent area; 0 when there is no parent area to fill.
    float ParentRatio() const { return m_parentRatio; }

    void Start() override;

  private:
    void SizeImage();

    engine::Ref<engine::ui::Image> m_image;
    float m_imageRatio = 0.0f;
    float m_parentRatio = 0.0f;
};

} // namespace game

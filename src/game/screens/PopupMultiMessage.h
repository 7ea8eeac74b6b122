#pragma once
// A popup that shows one of several message sprites, chosen by index when it is shown.
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/screens/Popup.h"

#include <vector>

namespace game
{

class PopupMultiMessage : public Popup
{
public:
    // Content.
    void SetMessageImage(engine::ui::Image* p_image) { m_messageImage = p_image; }
    void SetMessageSprites(std::vector<engine::SpritePtr> p_sprites) { m_messageSprites = std::move(p_sprites); }
    engine::ui::Image* MessageImage() const { return m_messageImage.Get(); }

    using Popup::Show;
    /// Shows message p_messageId (an index outside the sprites keeps the previous message),
    /// then the popup.
    void Show(int p_messageId);

private:
    engine::Ref<engine::ui::Image> m_messageImage;
    std::vector<engine::SpritePtr> m_messageSprites;
};

} // namespace game

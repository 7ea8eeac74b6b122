#pragma once
// A popup that shows one of several message sprites, chosen by index when it is shown, and
// under it an optional line of text (a detail such as where a file went).
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/screens/Popup.h"

#include <vector>

namespace game
{

class PopupMultiMessage : public Popup
{
  public:
    // Content.
    void SetMessageImage(engine::ui::Image* p_image) { m_messageImage = p_image; }
    void SetMessageSprites(std::vector<engine::SpritePtr> p_sprites)
    {
        m_messageSprites = std::move(p_sprites);
    }
    engine::ui::Image* MessageImage() const { return m_messageImage.Get(); }
    void SetDetailText(engine::ui::Text* p_text) { m_detailText = p_text; }
    engine::ui::Text* DetailText() const { return m_detailText.Get(); }

    using Popup::Show;
    /// Shows message p_messageId (an index outside the sprites keeps the previous message)
    /// with p_detail under it (none when empty), then the popup.
    void Show(int p_messageId, std::string p_detail = {});

  private:
    engine::Ref<engine::ui::Image> m_messageImage;
    engine::Ref<engine::ui::Text> m_detailText;
    std::vector<engine::SpritePtr> m_messageSprites;
};

} // namespace game

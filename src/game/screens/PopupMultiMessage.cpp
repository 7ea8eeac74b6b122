/*
 * The detail line and the sprite are set before the base Show, so they are in place when the
 * object turns active.
 */
#include "game/screens/PopupMultiMessage.h"

#include "engine/core/GameObject.h"

namespace game
{

void PopupMultiMessage::Show(int p_messageId, std::string p_detail)
{
    if (engine::ui::Text* detail = m_detailText.Get())
    {
        // Tested here because the move on the next line leaves p_detail's value unspecified.
        detail->GetGameObject().SetActive(!p_detail.empty());
        detail->SetText(std::move(p_detail));
    }
    engine::ui::Image* image = m_messageImage.Get();
    if (image != nullptr && p_messageId >= 0 && p_messageId < static_cast<int>(m_messageSprites.size()))
    {
        image->SetSprite(m_messageSprites[static_cast<size_t>(p_messageId)]);
        image->SetNativeSize();
    }
    Popup::Show();
}

} // namespace game

/*
 * Sets the chosen sprite and fits the image to its size before the base shows the popup, which
 * appears even without an image.
 */
#include "game/screens/PopupMultiMessage.h"

namespace game
{

void PopupMultiMessage::Show(int p_messageId)
{
    engine::ui::Image* image = m_messageImage.Get();
    if (image != nullptr && p_messageId >= 0 && p_messageId < static_cast<int>(m_messageSprites.size()))
    {
        image->SetSprite(m_messageSprites[static_cast<size_t>(p_messageId)]);
        image->SetNativeSize();
    }
    Popup::Show();
}

} // namespace game

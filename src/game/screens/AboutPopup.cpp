/*
 * Loads the text once in Start, padded with line breaks, while every enabling sets the scrollbar
 * to 1, its top end.
 */
#include "game/screens/AboutPopup.h"

#include "engine/core/Engine.h"

namespace game
{

void AboutPopup::Start()
{
    std::string text = GetEngine().GetResources().LoadText(LICENSE_TEXT);
    if (engine::ui::Text* label = m_text.Get())
        label->SetText("\n" + text + "\n\n");
}

void AboutPopup::OnEnable()
{
    if (engine::ui::Scrollbar* scrollbar = m_scrollbar.Get())
        scrollbar->SetValue(1.0f);
}

} // namespace game

#pragma once
// The about popup: the licence texts of the libraries and fonts the game ships with, in a
// scroll view that opens at its top.
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/screens/Popup.h"

namespace game
{

class AboutPopup : public Popup
{
public:
    static constexpr const char* LICENSE_TEXT = "Text/LicenseText"; // assets/Text/LicenseText.txt

    // Content.
    void SetText(engine::ui::Text* p_text) { m_text = p_text; }
    void SetScrollbar(engine::ui::Scrollbar* p_scrollbar) { m_scrollbar = p_scrollbar; }

    /// Reads the licence text resource into the text.
    void Start() override;
    /// Scrolls back to the top.
    void OnEnable() override;

private:
    engine::Ref<engine::ui::Text> m_text;
    engine::Ref<engine::ui::Scrollbar> m_scrollbar;
};

} // namespace game

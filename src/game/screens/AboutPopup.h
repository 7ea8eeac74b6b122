#pragma once
// The about popup: the game's name, version and credits, then the licence texts of the
// libraries and fonts the game ships with, in a scroll view that opens at its top.
//
// Rasterising the whole text at once takes long enough to leave the popup blank when it
// first opens, so the text is laid out as one text per paragraph, and the title screen has
// them rasterised a few a frame while the popup is closed; whatever is left is done when it
// opens, so the text is there in its first frame.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Text.h"
#include "game/screens/Popup.h"

#include <string>
#include <vector>

namespace game
{

class AboutPopup : public Popup
{
  public:
    static constexpr const char* LICENSE_TEXT = "Text/LicenseText"; // assets/Text/LicenseText.txt
    static constexpr const char* CREDITS_TEXT = "Text/Credits";     // assets/Text/Credits.txt
    /// The game's version, as the build names it.
    static const char* Version();

    // Content. The column is the scroll view's content; the two texts give the style of the
    // heading (the credits' first line) and of every other paragraph, and are not shown.
    void SetColumn(engine::ui::RectTransform* p_column) { m_column = p_column; }
    void SetHeadingStyle(engine::ui::Text* p_text) { m_headingStyle = p_text; }
    void SetParagraphStyle(engine::ui::Text* p_text) { m_paragraphStyle = p_text; }
    void SetScrollbar(engine::ui::Scrollbar* p_scrollbar) { m_scrollbar = p_scrollbar; }

    /// Rasterises up to p_count more paragraphs (building them first); true once all are ready.
    bool PrepareSome(int p_count);
    bool IsPrepared() const { return m_built && m_prepared == m_paragraphs.size(); }
    std::size_t ParagraphCount() const { return m_paragraphs.size(); }

    /// Scrolls back to the top, with every paragraph ready.
    void OnEnable() override;
    /// Stacks the paragraphs (their heights follow the canvas's scale).
    void LateUpdate() override;

  private:
    void Build();
    void Layout();

    engine::Ref<engine::ui::RectTransform> m_column;
    engine::Ref<engine::ui::Text> m_headingStyle;
    engine::Ref<engine::ui::Text> m_paragraphStyle;
    engine::Ref<engine::ui::Scrollbar> m_scrollbar;
    std::vector<engine::Ref<engine::ui::Text>> m_paragraphs;
    std::size_t m_prepared = 0;
    bool m_built = false;
};

} // namespace game

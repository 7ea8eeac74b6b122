#include "game/screens/AboutPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/social/ShareMessage.h"

#include <optional>

#ifndef CHALKDASH_VERSION
#define CHALKDASH_VERSION "unknown"
#endif

namespace game
{

namespace
{
// A long paragraph is cut into pieces of this many lines, each a small share of a frame.
constexpr int MAX_LINES = 6;

// Paragraphs at blank lines (and long ones every MAX_LINES lines); each keeps its trailing blank
// line, so the stacked texts read as the one text did.
std::vector<std::string> Paragraphs(const std::string& p_text)
{
    std::vector<std::string> paragraphs;
    std::string current;
    int lines = 0;
    std::size_t start = 0;
    while (start <= p_text.size())
    {
        std::size_t end = p_text.find('\n', start);
        std::string line = p_text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        current += line;
        if (end == std::string::npos)
            break;
        current += '\n';
        start = end + 1;
        bool blank = line.find_first_not_of(" \t\r") == std::string::npos;
        bool full = ++lines >= MAX_LINES && p_text.find_first_not_of(" \t\r\n", start) != std::string::npos &&
                    p_text.compare(start, 1, "\n") != 0; // not when a blank line follows: it ends this one
        if ((blank || full) && current.find_first_not_of(" \t\r\n") != std::string::npos)
        {
            paragraphs.push_back(current);
            current.clear();
            lines = 0;
        }
    }
    if (current.find_first_not_of(" \t\r\n") != std::string::npos)
        paragraphs.push_back(current);
    else if (!paragraphs.empty())
        paragraphs.back() += current; // trailing blank lines end the last paragraph
    return paragraphs;
}

// A new text under p_parent in p_style's font, size, colour and alignment.
engine::ui::Text& StyledText(engine::GameObject& p_parent, const engine::ui::Text& p_style,
                             std::string p_text,
                             std::optional<engine::ui::HorizontalAlignment> p_alignment = std::nullopt)
{
    engine::GameObject& object = p_parent.GetEngine().CreateObject("Paragraph", &p_parent.GetTransform());
    object.SetLayer(p_parent.GetLayer());
    auto& rect = object.AddComponent<engine::ui::RectTransform>();
    const engine::ui::RectTransform& model = p_style.GetRectTransform();
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetPivot({0.5f, 1.0f});
    rect.SetSizeDelta({model.SizeDelta().x, 0.0f});
    auto& text = object.AddComponent<engine::ui::Text>();
    text.SetFont(p_style.GetFont());
    text.SetFontSize(p_style.GetFontSize());
    text.SetColor(p_style.GetColor());
    text.SetAlignment(p_alignment.value_or(p_style.GetHorizontalAlignment()),
                      engine::ui::VerticalAlignment::Top);
    text.SetWrap(p_style.GetWrap());
    text.SetRaycastTarget(false);
    text.SetText(std::move(p_text));
    object.SetActive(false); // shown once rasterised, so that drawing never does it
    return text;
}
} // namespace

const char* AboutPopup::Version()
{
    return CHALKDASH_VERSION;
}

void AboutPopup::Build()
{
    m_built = true;
    engine::ui::RectTransform* column = m_column.Get();
    engine::ui::Text* heading = m_headingStyle.Get();
    engine::ui::Text* body = m_paragraphStyle.Get();
    if (column == nullptr || body == nullptr)
        return;
    if (heading != nullptr)
        heading->GetGameObject().SetActive(false);
    body->GetGameObject().SetActive(false);

    engine::Resources& resources = GetEngine().GetResources();
    std::string credits = ShareMessage::Format(resources.LoadText(CREDITS_TEXT), Version());
    // The credits' first line is the heading: the game's name.
    std::size_t firstLine = credits.find('\n');
    std::string name = credits.substr(0, firstLine);
    std::string rest = firstLine == std::string::npos ? std::string() : credits.substr(firstLine + 1);
    engine::GameObject& parent = column->GetGameObject();
    m_paragraphs.emplace_back(&StyledText(parent, heading != nullptr ? *heading : *body, name));
    // Then the rest of the credits, centred under it, and the licences, as "\n{0}\n\n" has them.
    for (std::string& paragraph : Paragraphs(rest + "\n"))
        m_paragraphs.emplace_back(
            &StyledText(parent, *body, std::move(paragraph), engine::ui::HorizontalAlignment::Center));
    for (std::string& paragraph : Paragraphs(resources.LoadText(LICENSE_TEXT) + "\n\n"))
        m_paragraphs.emplace_back(&StyledText(parent, *body, std::move(paragraph)));
}

bool AboutPopup::PrepareSome(int p_count)
{
    if (!m_built)
        Build();
    for (; p_count > 0 && m_prepared < m_paragraphs.size(); --p_count, ++m_prepared)
        if (engine::ui::Text* text = m_paragraphs[m_prepared].Get())
        {
            text->PreferredSize(); // rasterises it at the canvas's scale
            text->GetGameObject().SetActive(true);
        }
    Layout();
    return IsPrepared();
}

void AboutPopup::Layout()
{
    float y = 0.0f;
    for (std::size_t i = 0; i < m_prepared && i < m_paragraphs.size(); ++i)
    {
        engine::ui::Text* text = m_paragraphs[i].Get();
        if (text == nullptr)
            continue;
        float height = text->PreferredSize().y;
        engine::ui::RectTransform& rect = text->GetRectTransform();
        if (rect.SizeDelta().y != height)
            rect.SetSizeDelta({rect.SizeDelta().x, height});
        if (rect.AnchoredPosition().y != -y)
            rect.SetAnchoredPosition({0.0f, -y});
        y += height; // the blank line that split two paragraphs stays in the first
    }
    if (engine::ui::RectTransform* column = m_column.Get(); column != nullptr && column->SizeDelta().y != y)
        column->SetSizeDelta({column->SizeDelta().x, y});
}

void AboutPopup::OnEnable()
{
    PrepareSome(static_cast<int>(m_paragraphs.size()) + 1000);
    if (engine::ui::Scrollbar* scrollbar = m_scrollbar.Get())
        scrollbar->SetValue(1.0f);
}

void AboutPopup::LateUpdate()
{
    Layout();
}

} // namespace game

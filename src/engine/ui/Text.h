#pragma once
// A UI text drawn with SDL_ttf: UTF-8, a font file and size (canvas units), colour,
// horizontal and vertical alignment in its rect, and optional wrapping at the rect's width.
// The rendered lines are cached as a texture and made again only when the text, font, size,
// wrap width or alignment changes; colour and alpha changes reuse it.
#include "engine/ui/Graphic.h"

#include <filesystem>
#include <memory>
#include <string>

namespace engine
{
class Texture;
} // namespace engine

namespace engine::ui
{

enum class HorizontalAlignment
{
    Left,
    Center,
    Right
};

enum class VerticalAlignment
{
    Top,
    Middle,
    Bottom
};

class Text : public Graphic
{
  public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string p_utf8) { m_text = std::move(p_utf8); }
    const std::filesystem::path& GetFont() const { return m_font; }
    /// A TrueType or OpenType file.
    void SetFont(std::filesystem::path p_file) { m_font = std::move(p_file); }
    float GetFontSize() const { return m_fontSize; }
    /// Canvas units (rendered at this times the canvas scale, in whole pixels).
    void SetFontSize(float p_size) { m_fontSize = p_size; }
    void SetAlignment(HorizontalAlignment p_horizontal, VerticalAlignment p_vertical);
    HorizontalAlignment GetHorizontalAlignment() const { return m_horizontal; }
    VerticalAlignment GetVerticalAlignment() const { return m_vertical; }
    /// Break lines at the rect's width (line breaks in the text always break).
    bool GetWrap() const { return m_wrap; }
    void SetWrap(bool p_wrap) { m_wrap = p_wrap; }

    /// Size of the laid-out text in canvas units at the canvas's current scale.
    Vec2 PreferredSize();
    void Draw(UiRenderer& p_renderer) override;

  private:
    struct Cache
    {
        std::string text;
        std::string font;
        int pixelSize = 0;
        int wrapPixels = 0;
        HorizontalAlignment alignment = HorizontalAlignment::Left;
        std::shared_ptr<Texture> texture;
        Vec2 pixels;
        bool valid = false;
    };
    float CanvasScale() const;
    /// Brings the cached texture up to date for p_scale; false when there is nothing to draw.
    bool Prepare(float p_scale);

    std::string m_text;
    std::filesystem::path m_font;
    float m_fontSize = 40.0f;
    HorizontalAlignment m_horizontal = HorizontalAlignment::Left;
    VerticalAlignment m_vertical = VerticalAlignment::Top;
    bool m_wrap = true;
    Cache m_cache;
};

} // namespace engine::ui

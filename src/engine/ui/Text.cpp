/*
 * Renders a string to a white texture through SDL_ttf and draws it aligned in the object's rect.
 * Both PreferredSize and Draw go through Prepare, which compares the inputs with the cache key and
 * renders only on a difference, so setters need no dirty flag. Rendering works in target pixels
 * and layout in canvas units; dividing the cached pixel size by the scale converts between them.
 */
#include "engine/ui/Text.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cmath>
#include <cstring>

namespace engine::ui
{

namespace
{
int WrapAlign(HorizontalAlignment p_alignment)
{
    switch (p_alignment)
    {
    case HorizontalAlignment::Left:
        return TTF_WRAPPED_ALIGN_LEFT;
    case HorizontalAlignment::Center:
        return TTF_WRAPPED_ALIGN_CENTER;
    case HorizontalAlignment::Right:
        return TTF_WRAPPED_ALIGN_RIGHT;
    }
    return TTF_WRAPPED_ALIGN_LEFT;
}

// White glyphs with alpha; the colour is applied when drawing, so recolouring is free.
engine::Image ToImage(SDL_Surface* p_surface)
{
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(p_surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr)
        throw std::runtime_error(std::string("cannot convert text surface: ") + SDL_GetError());
    engine::Image image(rgba->w, rgba->h);
    SDL_LockSurface(rgba);
    // Copied row by row because a surface's pitch may exceed width * 4 bytes, while the image rows
    // are written without that padding.
    for (int row = 0; row < rgba->h; ++row)
        std::memcpy(image.At(0, row), static_cast<const Uint8*>(rgba->pixels) + row * rgba->pitch,
                    static_cast<size_t>(rgba->w) * 4);
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    return image;
}
} // namespace

void Text::SetAlignment(HorizontalAlignment p_horizontal, VerticalAlignment p_vertical)
{
    m_horizontal = p_horizontal;
    m_vertical = p_vertical;
}

float Text::CanvasScale() const
{
    Canvas* canvas = GetCanvas();
    // Without a canvas, one unit counts as one pixel.
    return canvas != nullptr ? canvas->RootCanvas().ScaleFactor() : 1.0f;
}

bool Text::Prepare(float p_scale)
{
    if (m_text.empty())
        return false;
    if (m_font.empty())
    {
        Log::WarningOnce("text-font:" + GetGameObject().GetName(), "text on \"", GetGameObject().GetName(),
                         "\" has no font");
        return false;
    }
    // Size 40 at scale 1.5 renders at 60 pixels; the lower bound keeps a tiny size or scale from
    // reaching 0.
    int pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * p_scale)));
    // With wrapping off the width is 0, which makes SDL_ttf break only at newlines. A very narrow
    // rect must therefore not round down to 0, hence the minimum of 1.
    int wrapPixels =
        m_wrap ? std::max(1, static_cast<int>(std::floor(GetRectTransform().GetRect().width * p_scale))) : 0;
    std::string font = m_font.string();
    if (m_cache.valid && m_cache.text == m_text && m_cache.font == font && m_cache.pixelSize == pixelSize &&
        m_cache.wrapPixels == wrapPixels && m_cache.alignment == m_horizontal)
        return m_cache.texture != nullptr;

    // The key is stored as valid, with no texture, before rendering. A failed render is thus
    // remembered and not tried again each frame until an input changes.
    m_cache = Cache{m_text, font, pixelSize, wrapPixels, m_horizontal, nullptr, {}, true};
    TTF_Font* handle = GetEngine().GetSubsystem<UiSystem>().Fonts().Get(m_font, pixelSize);
    // Alignment is state of the font handle, not an argument of the render call, so it is set
    // before each render.
    TTF_SetFontWrappedAlign(handle, WrapAlign(m_horizontal));
    SDL_Surface* surface = TTF_RenderUTF8_Blended_Wrapped(
        handle, m_text.c_str(), SDL_Color{255, 255, 255, 255}, static_cast<Uint32>(wrapPixels));
    if (surface == nullptr)
    {
        Log::WarningOnce("text-render:" + GetGameObject().GetName(), "text on \"", GetGameObject().GetName(),
                         "\" cannot be rendered: ", TTF_GetError());
        return false;
    }
    m_cache.pixels = {static_cast<float>(surface->w), static_cast<float>(surface->h)};
    try
    {
        m_cache.texture = Texture::FromImage(ToImage(surface), "text:" + GetGameObject().GetName());
    }
    catch (...)
    {
        // ToImage leaves the surface to its caller, so it must be freed on this path too.
        SDL_FreeSurface(surface);
        throw;
    }
    SDL_FreeSurface(surface);
    return true;
}

Vec2 Text::PreferredSize()
{
    float scale = CanvasScale();
    if (!Prepare(scale))
        return {};
    return m_cache.pixels / scale;
}

void Text::Draw(UiRenderer& p_renderer)
{
    float scale = p_renderer.Scale();
    if (!Prepare(scale))
        return;
    Rect rect = GetRectTransform().GetRect();
    Vec2 size = m_cache.pixels / scale;
    float x = rect.x;
    if (m_horizontal == HorizontalAlignment::Center)
        x = rect.x + (rect.width - size.x) * 0.5f;
    else if (m_horizontal == HorizontalAlignment::Right)
        x = rect.XMax() - size.x;
    // Y grows upwards, so top alignment subtracts the text height from YMax. Text larger than the
    // rect is not shrunk: centred, 120 units in a rect of 100 start 10 before its edge.
    float y = rect.YMax() - size.y;
    if (m_vertical == VerticalAlignment::Middle)
        y = rect.y + (rect.height - size.y) * 0.5f;
    else if (m_vertical == VerticalAlignment::Bottom)
        y = rect.y;
    p_renderer.DrawRect(GetRectTransform(), {x, y, size.x, size.y}, m_cache.texture.get(),
                        {0.0f, 0.0f, 1.0f, 1.0f}, GetColor() * GetTint());
}

} // namespace engine::ui

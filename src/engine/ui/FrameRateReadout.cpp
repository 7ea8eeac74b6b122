/*
 * Sums frame timings, turns them into a line of text once per period and draws that line over a
 * dark box. Record fills the running totals and replaces m_text through Format; DrawOverlay
 * compares m_text with the text it last rasterised and builds a new texture only when the text or
 * the pixel size differs.
 */
#include "engine/ui/FrameRateReadout.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace engine::ui
{

FrameRateReadout::FrameRateReadout(Engine& p_engine, std::filesystem::path p_font)
    : m_engine(p_engine), m_font(std::move(p_font))
{
    // The render system is handed this very object, so the destructor has to take it out again.
    m_engine.GetSubsystem<RenderSystem>().AddOverlay(*this);
}

FrameRateReadout::~FrameRateReadout()
{
    m_engine.GetSubsystem<RenderSystem>().RemoveOverlay(*this);
}

std::string FrameRateReadout::Format(int p_frames, double p_seconds, double p_slowest, double p_tickSeconds)
{
    // Both values are divisors below.
    if (p_frames <= 0 || p_seconds <= 0.0)
        return {};
    char text[128];
    // Tick time is a sum over the frames and is averaged here, while the slowest frame is shown as
    // it is. 30 frames in 0.5 s, slowest 0.018 s, tick sum 0.126 s give 60 fps, 16.7 ms, 18.0 ms
    // and 4.2 ms.
    std::snprintf(text, sizeof text, "%.0f fps  %.1f ms  slowest %.1f ms  tick %.1f ms", p_frames / p_seconds,
                  1000.0 * p_seconds / p_frames, 1000.0 * p_slowest, 1000.0 * p_tickSeconds / p_frames);
    return text;
}

void FrameRateReadout::Record(const FrameTiming& p_timing)
{
    ++m_frames;
    m_seconds += p_timing.interval;
    m_slowest = std::max(m_slowest, p_timing.interval);
    m_tick += p_timing.costs.physics + p_timing.costs.update + p_timing.costs.draw;
    // Until the period is full the previous text stays on show.
    if (m_seconds < PERIOD_SECONDS)
        return;
    m_text = Format(m_frames, m_seconds, m_slowest, m_tick);
    m_frames = 0;
    m_seconds = m_slowest = m_tick = 0.0;
}

void FrameRateReadout::DrawOverlay(Graphics& p_graphics)
{
    if (m_text.empty())
        return;
    // 18 pixels on a 720-pixel screen, in proportion on others.
    int pixels = std::max(10, static_cast<int>(std::lround(p_graphics.Height() / 40.0)));
    if (m_texture == nullptr || m_textureText != m_text || m_texturePixels != pixels)
    {
        m_textureText = m_text;
        m_texturePixels = pixels;
        // Dropping the old texture first means a failure below leaves null, so nothing outdated is
        // drawn and the next draw tries again.
        m_texture.reset();
        TTF_Font* font = m_engine.GetSubsystem<UiSystem>().Fonts().Get(m_font, pixels);
        SDL_Surface* surface = TTF_RenderUTF8_Blended(font, m_text.c_str(), SDL_Color{255, 255, 255, 255});
        if (surface == nullptr)
        {
            Log::WarningOnce("frame-rate-readout", "the frame rate cannot be shown: ", TTF_GetError());
            return;
        }
        // The surface is ours to free, also when making the texture throws.
        try
        {
            m_texture = Texture::FromSurface(surface, "frame rate");
        }
        catch (...)
        {
            SDL_FreeSurface(surface);
            throw;
        }
        SDL_FreeSurface(surface);
    }
    if (m_texture == nullptr)
        return;
    float margin = static_cast<float>(pixels) * 0.4f;
    float width = static_cast<float>(m_texture->Width()), height = static_cast<float>(m_texture->Height());
    float top = static_cast<float>(p_graphics.Height());
    // The y axis points up, so the box hangs down from the top edge. At height 720 with 18-pixel
    // text the margin is 7.2; a 20-pixel-high texture gets a box from 685.6 to 720.
    p_graphics.FillRect({0.0f, top - height - 2.0f * margin, width + 2.0f * margin, height + 2.0f * margin},
                        Color{0.0f, 0.0f, 0.0f, 0.6f});
    p_graphics.DrawTexture(*m_texture, {0.0f, 0.0f, width, height},
                           {margin, top - height - margin, width, height});
}

} // namespace engine::ui

#pragma once
// The frame rate and frame time in the top-left corner, over everything else a frame draws:
// what the window's frames take, at a glance. The figures are of the last half second, so the
// text changes (and is rasterised again) twice a second and no more often.
#include "engine/render/ScreenOverlay.h"
#include "engine/render/WindowedLoop.h"

#include <filesystem>
#include <limits>
#include <memory>
#include <string>

namespace engine
{
class Engine;
class Texture;
} // namespace engine

namespace engine::ui
{

class FrameRateReadout final : public ScreenOverlay
{
  public:
    /// How long the figures shown are gathered over.
    static constexpr double PERIOD_SECONDS = 0.5;

    /// Draws over p_engine's render target from now until destroyed; p_font is a TTF file.
    /// p_engine must outlive it.
    FrameRateReadout(Engine& p_engine, std::filesystem::path p_font);
    ~FrameRateReadout() override;
    FrameRateReadout(const FrameRateReadout&) = delete;
    FrameRateReadout& operator=(const FrameRateReadout&) = delete;

    /// Counts one frame the window has presented.
    void Record(const FrameTiming& p_timing);
    /// What the readout shows ("60 fps  16.7 ms  slowest 18.0 ms  tick 4.2 ms"); empty until
    /// the first half second has passed.
    const std::string& Text() const { return m_text; }

    /// The figures as shown, of p_frames frames that took p_seconds, the slowest p_slowest, with
    /// p_tickSeconds of the engine's work in all.
    static std::string Format(int p_frames, double p_seconds, double p_slowest, double p_tickSeconds);

    int OverlaySortOrder() const override { return std::numeric_limits<int>::max(); }
    void DrawOverlay(Graphics& p_graphics) override;

  private:
    Engine& m_engine;
    std::filesystem::path m_font;
    int m_frames = 0;
    double m_seconds = 0.0;
    double m_slowest = 0.0;
    double m_tick = 0.0;
    std::string m_text;
    // The text as last rasterised.
    std::shared_ptr<Texture> m_texture;
    std::string m_textureText;
    int m_texturePixels = 0;
};

} // namespace engine::ui

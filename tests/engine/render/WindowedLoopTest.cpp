/*
 * Runs the windowed loop with a real engine and window, and checks what it shows, saves and
 * reports. Components drive the runs from inside: one quits at a chosen frame, another spends a
 * known time so that the reported costs have a lower bound. Results come back through callbacks,
 * which have to be set before RunWindowed is called. The last tests cover how Window recognises
 * and reports software rendering.
 */
#include "engine/render/WindowedLoop.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <SDL.h>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using namespace engine;

namespace
{
// Ends the loop from within an update. The match is exact and frames count from 1, so 5 gives five
// updates, the quitting frame included.
class QuitOnFrame : public Component
{
  public:
    explicit QuitOnFrame(long p_frame) : m_frame(p_frame) {}
    void Update() override
    {
        ++updates;
        if (GetTime().FrameCount() == m_frame)
            GetEngine().Quit();
    }
    long updates = 0;

  private:
    long m_frame;
};

// Spends a known time in each fixed step and in each frame's update.
class Busy : public Component
{
  public:
    // SDL_Delay waits at least the time given, which lets the timing test use 3 ms and 5 ms as
    // lower bounds.
    void FixedUpdate() override { SDL_Delay(3); }
    void Update() override { SDL_Delay(5); }
};
} // namespace

// Runs under SDL's dummy video driver: a real window and renderer, nothing on a screen.
TEST(WindowedLoop, DrawsIntoTheWindowTakesAScreenshotAndStopsOnQuit)
{
    WindowSettings settings;
    settings.width = 320;
    settings.height = 180;
    // Declared before the engine, so it is destroyed after it.
    Window window(settings);
    Engine engine;
    Camera& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(Color::Hex(0x2266AA));
    auto& quitter = engine.CreateObject("Quitter").AddComponent<QuitOnFrame>(5);

    auto file = std::filesystem::temp_directory_path() / "chalkdash_window_shot.png";
    // A picture left by an earlier run would otherwise pass for this one's.
    std::filesystem::remove(file);
    WindowedLoopSettings loop;
    loop.screenshotFile = file;
    loop.screenshotFrame = 2;
    loop.frameRateLimit = 0;
    // The window stays off the screen until its first frame is there to show, never black.
    EXPECT_TRUE(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_HIDDEN);
    // A list rather than a flag, so that the check also shows the callback ran exactly once.
    std::vector<bool> hiddenAtPresent;
    loop.afterFirstPresent = [&]
    { hiddenAtPresent.push_back((SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_HIDDEN) != 0); };
    long frames = RunWindowed(engine, window, loop);
    EXPECT_EQ(hiddenAtPresent, std::vector<bool>{false});
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(quitter.updates, 5);
    EXPECT_FALSE(engine.GetSubsystem<RenderSystem>().HasTarget())
        << "the window's renderer is let go afterwards";

    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image shot = DecodeImage(bytes);
    // The pixel size can differ from the 320 x 180 asked for on a high-density display, so the
    // picture is compared with what the window reports.
    int width = 0, height = 0;
    window.GetPixelSize(width, height);
    EXPECT_EQ(shot.width, width);
    EXPECT_EQ(shot.height, height);
    // Nothing but the background is drawn, so the blue byte is that of 0x2266AA.
    EXPECT_EQ(shot.At(10, 10)[2], 0xAA);
    std::filesystem::remove(file);
}

TEST(WindowedLoop, ReportsEachPresentedFrameWithWhatItsTickSpent)
{
    WindowSettings settings;
    settings.width = 320;
    settings.height = 180;
    Window window(settings);
    Engine engine;
    engine.CreateObject("Main Camera").AddComponent<Camera>();
    engine.CreateObject("Busy").AddComponent<Busy>();
    std::vector<FrameTiming> timings;
    WindowedLoopSettings loop;
    // No component quits here; this limit ends the loop.
    loop.maxFrames = 4;
    loop.fixedFrameSeconds = 0.02; // one fixed step a frame
    loop.afterPresent = [&](const FrameTiming& p_timing) { timings.push_back(p_timing); };
    RunWindowed(engine, window, loop);
    ASSERT_EQ(timings.size(), 4u);
    for (size_t i = 0; i < timings.size(); ++i)
    {
        const FrameTiming& timing = timings[i];
        EXPECT_EQ(timing.frame, static_cast<long>(i) + 1);
        // Only lower bounds are checked, since a busy machine can make any step take longer.
        EXPECT_GE(timing.costs.physics, 0.003) << "frame " << timing.frame;
        EXPECT_GE(timing.costs.update, 0.005) << "frame " << timing.frame;
        EXPECT_GE(timing.costs.draw, 0.0);
        EXPECT_GE(timing.present, 0.0);
        // The first frame has no earlier one to measure from. Later intervals span at least 3 + 5
        // = 8 ms.
        if (i > 0)
        {
            EXPECT_GE(timing.interval, 0.008) << "the frame before took its fixed step and update";
        }
    }
}

TEST(Window, TellsSoftwareRasterisersFromGraphicsCards)
{
    // One graphics card's name also contains LLVM, so that word alone must not decide; the
    // upper-case entry shows that case is ignored, and an empty name counts as hardware.
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa DRI swrast", true},
        {"Software Rasterizer", true},
        {"LLVMPIPE", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"AMD Radeon RX 6600 (navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"", false},
    };
    for (const auto& [name, software] : cases)
        EXPECT_EQ(Window::IsSoftwareRasteriser(name), software) << name;
}

TEST(Window, DrawsWithTheSoftwareRendererWhenAskedAndSaysWhy)
{
    WindowSettings settings;
    settings.width = 320;
    settings.height = 180;
    settings.renderer = RendererChoice::Software;
    Window window(settings);
    EXPECT_FALSE(window.IsAccelerated());
    // rfind from position 0 can only match at the start, so this asks whether the report begins
    // with the word.
    EXPECT_EQ(window.RendererReport().rfind("software", 0), 0u) << window.RendererReport();
    EXPECT_NE(window.RendererReport().find("as asked"), std::string::npos) << window.RendererReport();
}

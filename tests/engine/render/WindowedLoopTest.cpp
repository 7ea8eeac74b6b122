#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

using namespace engine;

namespace
{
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
} // namespace

// Runs under SDL's dummy video driver: a real window and renderer, nothing on a screen.
TEST(WindowedLoop, DrawsIntoTheWindowTakesAScreenshotAndStopsOnQuit)
{
    WindowSettings settings;
    settings.width = 320;
    settings.height = 180;
    Window window(settings);
    Engine engine;
    Camera& camera = engine.CreateObject("Main Camera").AddComponent<Camera>();
    camera.SetBackgroundColor(Color::Hex(0x2266AA));
    auto& quitter = engine.CreateObject("Quitter").AddComponent<QuitOnFrame>(5);

    auto file = std::filesystem::temp_directory_path() / "chalkdash_window_shot.png";
    std::filesystem::remove(file);
    WindowedLoopSettings loop;
    loop.screenshotFile = file;
    loop.screenshotFrame = 2;
    loop.frameRateLimit = 0;
    // The window stays off the screen until its first frame is there to show, never black.
    EXPECT_TRUE(SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_HIDDEN);
    std::vector<bool> hiddenAtPresent;
    loop.afterFirstPresent = [&] { hiddenAtPresent.push_back((SDL_GetWindowFlags(window.Handle()) & SDL_WINDOW_HIDDEN) != 0); };
    long frames = RunWindowed(engine, window, loop);
    EXPECT_EQ(hiddenAtPresent, std::vector<bool>{false});
    EXPECT_TRUE(window.IsShown());
    EXPECT_EQ(frames, 5);
    EXPECT_EQ(quitter.updates, 5);
    EXPECT_FALSE(engine.GetSubsystem<RenderSystem>().HasTarget()) << "the window's renderer is let go afterwards";

    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image shot = DecodeImage(bytes);
    int width = 0, height = 0;
    window.GetPixelSize(width, height);
    EXPECT_EQ(shot.width, width);
    EXPECT_EQ(shot.height, height);
    EXPECT_EQ(shot.At(10, 10)[2], 0xAA);
    std::filesystem::remove(file);
}

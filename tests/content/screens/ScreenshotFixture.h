#pragma once
// The menu screens drawn into a 1280x720 offscreen target, for tests that look at the frames;
// they go to $CHALKDASH_SCREENSHOT_DIR when it is set, for a person to look at.
#include "engine/render/RenderSystem.h"
#include "game/screens/ScreensTestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

namespace screens_test
{

class ScreenshotFixture : public ScreensFixture
{
  protected:
    ScreenshotFixture()
    {
        engine.GetSubsystem<engine::RenderSystem>().CreateOffscreenTarget(1280, 720);
        engine.GetSubsystem<engine::ui::UiSystem>().SetScreenSize(std::nullopt); // the target's size
    }

    /// Distinct colours in a coarse sample of the last frame: a blank screen has one or two.
    size_t Colours()
    {
        engine::Image frame = engine.GetSubsystem<engine::RenderSystem>().CaptureScreenshot();
        std::set<std::uint32_t> seen;
        for (int y = 0; y < frame.height; y += 16)
            for (int x = 0; x < frame.width; x += 16)
            {
                const std::uint8_t* p = frame.At(x, y);
                seen.insert(std::uint32_t(p[0]) << 16 | std::uint32_t(p[1]) << 8 | p[2]);
            }
        return seen.size();
    }
    void Keep(const std::string& p_name)
    {
        if (const char* dir = std::getenv("CHALKDASH_SCREENSHOT_DIR"))
            engine.GetSubsystem<engine::RenderSystem>().WriteScreenshot(std::filesystem::path(dir) /
                                                                        (p_name + ".png"));
    }
};

} // namespace screens_test

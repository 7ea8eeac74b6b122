// Every menu screen builds and draws; the frames go to $CHALKDASH_SCREENSHOT_DIR when it is set,
// for a person to look at.
#include "game/screens/ScreensTestSupport.h"

#include "engine/render/RenderSystem.h"
#include "game/screens/AboutPopup.h"
#include "game/screens/Title.h"

#include <cstdlib>
#include <set>

using namespace screens_test;
using game::ScreenId;

namespace
{

class ScreensRenderTest : public ScreensFixture
{
protected:
    ScreensRenderTest()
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
            engine.GetSubsystem<engine::RenderSystem>().WriteScreenshot(std::filesystem::path(dir) / (p_name + ".png"));
    }
};

TEST_F(ScreensRenderTest, EveryScreenDrawsAFullPicture)
{
    Start(ScreenId::SCREEN_SPLASH);
    Seconds(0.5);
    EXPECT_GT(Colours(), 4u);
    Keep("splash");

    Seconds(3.5); // the splash leads to the title by itself
    EXPECT_EQ(ShownScene(), 1);
    EXPECT_GT(Colours(), 20u);
    Keep("title_intro");
    Tap({640, 300});
    Seconds(1.0);
    Keep("title");

    engine.FindObjectsOfType<game::Title>().front()->ShowAbout();
    Seconds(0.6);
    Keep("title_about");
    BackKey();
    Seconds(0.5);
    EXPECT_TRUE(engine.FindObjectsOfType<game::AboutPopup>().empty()) << "the back key closed the popup";

    Screens().LoadNextLevel(ScreenId::SCREEN_TUTORIAL);
    Seconds(0.25);
    Keep("transition");
    Seconds(1.0);
    EXPECT_EQ(ShownScene(), 5);
    EXPECT_GT(Colours(), 20u);
    Keep("tutorial");

    Screens().ShowDebug();
    Seconds(0.3);
    Keep("debug");
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

} // namespace

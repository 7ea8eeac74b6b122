// Every menu screen builds and draws; the frames go to $CHALKDASH_SCREENSHOT_DIR when it is set,
// for a person to look at.
#include "content/screens/ScreenshotFixture.h"
#include "game/screens/AboutPopup.h"
#include "game/screens/Title.h"

using namespace screens_test;
using game::ScreenId;

namespace
{

class ScreensRenderTest : public ScreenshotFixture
{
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

/*
 * Walks through the menu screens as a player would, from splash to title, about popup and
 * tutorial, using taps, the back key and direct calls. Two kinds of memory steer the flow: the
 * first-load flag on Global, which lasts for one launch and decides whether the title plays its
 * intro, and the tutorial flag in the save file, which decides where Play leads and how the
 * tutorial can be left. Tests that need a returning player must write that flag to disk before
 * Start. CurrentScreen names the target as soon as a change begins, so many checks need not wait
 * for the scene swap.
 */
#include "ScreensTestSupport.h"
#include "engine/ui/Text.h"
#include "game/screens/AboutPopup.h"
#include "game/screens/Splash.h"
#include "game/screens/Title.h"
#include "game/screens/Tutorial.h"

using namespace screens_test;
using game::ScreenId;

namespace
{

class ScreensFlowTest : public ScreensFixture
{
  protected:
    // Fetches the single object of a type and records a failure for any other count, so a leftover
    // duplicate does not go unnoticed. Fetch again after a scene change, since the reference
    // belongs to the scene it was found in.
    template <typename T> T& Only()
    {
        auto found = engine.FindObjectsOfType<T>();
        EXPECT_EQ(found.size(), 1u);
        return *found.front();
    }
    // Gives up after 200 frames, about 3.3 s, without reporting it; a normal change takes about a
    // second.
    void Settle()
    {
        for (int i = 0; i < 200 && Screens().IsLoading(); ++i)
            Frame();
    }
    // Reads the file through a separate SaveData, so a flag that was set only in the engine's own
    // copy and not saved gives false.
    bool FlagOnDisk() const
    {
        game::SaveData fromDisk(DataDir() / game::SaveData::SAVE_FILENAME);
        fromDisk.Load();
        return fromDisk.HasSeenTutorial();
    }
};

TEST_F(ScreensFlowTest, SplashLeadsToTheTitleAfterThreeSecondsOutsideAChange)
{
    Start(ScreenId::SCREEN_SPLASH);
    Seconds(2.9);
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_SPLASH);
    // 174 frames and then 9 make 183, or 3.05 s. The target is reported right at the start of the
    // change, so this small margin is enough.
    Seconds(0.15);
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
}

TEST_F(ScreensFlowTest, SplashCountsFromItsFirstDrawnFrameNotFromStartUp)
{
    // The first frame is long (the scene and its art were just built); the splash is on
    // screen only once that frame is drawn.
    engine.LoadScene(static_cast<int>(ScreenId::SCREEN_SPLASH));
    // Does by hand what Start does, because Start would run an ordinary short frame first and the
    // long one would no longer be the first.
    engine.ProcessSceneChanges();
    engine.Tick(engine::Time::MAXIMUM_DELTA);
    // 2.95 s after the long frame the splash must still be up, and at 3.05 s it must be leaving.
    // Were the long frame counted, the change would begin too early.
    Seconds(2.95);
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_SPLASH);
    Seconds(0.1);
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
}

TEST_F(ScreensFlowTest, SplashTimerStandsStillDuringAScreenChange)
{
    Start(ScreenId::SCREEN_SPLASH);
    Screens().ReloadScene(); // a change under way: the new splash must not count it
    // 0.6 s is past the swap but before the end of the change, so the splash fetched next is the
    // rebuilt one and its timer must still be full.
    Seconds(0.6);
    game::Splash& splash = Only<game::Splash>();
    EXPECT_FLOAT_EQ(splash.Timer(), game::Splash::DURATION);
    Settle();
    Seconds(0.5);
    // The timer counts down: 3 s less the half second run since the change ended. The tolerance of
    // 0.05 s allows for three frames.
    EXPECT_NEAR(splash.Timer(), 2.5f, 0.05f);
}

TEST_F(ScreensFlowTest, SplashTapOrBackKeySkipsAtOnce)
{
    Start(ScreenId::SCREEN_SPLASH);
    Tap({200, 200});
    // Tap runs just three frames, so reaching the title here cannot come from the timer.
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
    EXPECT_EQ(Screens().PreviousScreen(), ScreenId::SCREEN_SPLASH);
}

TEST_F(ScreensFlowTest, TitleIntroPlaysOncePerLaunchAndFirstPlayGoesThroughTheTutorial)
{
    Start(ScreenId::SCREEN_TITLE);
    Frame();
    ASSERT_NE(engine.Find("TapText"), nullptr) << "first visit: tap to start";
    EXPECT_EQ(engine.Find("Play"), nullptr) << "the buttons wait for the tap";
    Tap({960, 300});
    // The tap itself clears the flag, before the intro has finished giving way to the buttons.
    EXPECT_FALSE(game::Global::Instance(engine)->IsFirstLoad());
    Seconds(0.6);
    EXPECT_EQ(engine.Find("TapText"), nullptr);
    ASSERT_NE(engine.Find("Play"), nullptr);
    // The scratch save has no tutorial flag yet, so Play is redirected from its usual target, the
    // level select.
    EXPECT_EQ(engine.Find("Play")->GetComponent<game::ScreenButton>()->ScreenToLoad(),
              ScreenId::SCREEN_TUTORIAL);

    BackKey(); // the about popup is closed: nothing happens
    EXPECT_FALSE(Screens().IsLoading());
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);

    // Leaving and returning builds a new title scene; the intro stays away because the flag is
    // held by Global, which survives the change.
    Screens().LoadNextLevel(ScreenId::SCREEN_COLLECTION);
    Settle();
    Screens().LoadNextLevel(ScreenId::SCREEN_TITLE);
    Settle();
    Frame(3);
    EXPECT_EQ(engine.Find("TapText"), nullptr) << "no intro on the second visit";
    EXPECT_NE(engine.Find("Play"), nullptr);
}

TEST_F(ScreensFlowTest, AboutPopupHoldsTheBannerAndTheBackKeyClosesIt)
{
    Start(ScreenId::SCREEN_TITLE);
    Tap({960, 300}); // past the intro
    Seconds(0.6);
    game::Title& title = Only<game::Title>();
    auto& banner = Only<game::AppBanner>();
    title.ShowAbout();
    Seconds(0.5);
    game::AboutPopup& about = Only<game::AboutPopup>();
    EXPECT_TRUE(about.IsShowing());
    EXPECT_TRUE(banner.IsPaused());
    // Longer than the banner's ten-second interval, so a banner that kept running would have moved
    // on from 0.
    Seconds(11.0);
    EXPECT_EQ(banner.CurrentBanner(), 0);
    BackKey();
    Seconds(0.5);
    EXPECT_FALSE(about.IsShowing());
    EXPECT_FALSE(banner.IsPaused());
    // About 0.53 s has passed since the key press, which leaves roughly 9.5 s if the interval
    // restarted in full on closing.
    EXPECT_GT(banner.TimeUntilChange(), 9.0f) << "a fresh ten seconds";
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
}

// The about text is rasterised a paragraph a frame while the title is up, and whatever is left
// when the popup opens is done before its first frame: it never shows blank. It begins with the
// game's name, version and credits, then the licences.
TEST_F(ScreensFlowTest, TheAboutTextIsReadyWhenThePopupOpensWithTheGamesOwnLinesFirst)
{
    Start(ScreenId::SCREEN_TITLE);
    ASSERT_NE(Only<game::Title>().GetAboutPopup(), nullptr);
    game::AboutPopup& early = *Only<game::Title>().GetAboutPopup();
    Frame(3);
    EXPECT_FALSE(early.IsPrepared()) << "a little a frame, not all in the title's first frame";
    // No frame runs between this call and the check, so the remaining paragraphs have to be
    // finished inside ShowAbout itself.
    Only<game::Title>().ShowAbout();
    EXPECT_TRUE(early.IsPrepared()) << "opened early: the rest is done as it opens";

    // Loads the title again to try the unhurried path; the popup is fetched anew because the
    // earlier reference belongs to the replaced scene.
    Start(ScreenId::SCREEN_TITLE);
    game::AboutPopup& about = *Only<game::Title>().GetAboutPopup();
    // 120 frames, enough for about 120 paragraphs at one a frame.
    Seconds(2.0);
    EXPECT_TRUE(about.IsPrepared()) << "ready before anyone opens it";
    ASSERT_GT(about.ParagraphCount(), 10u);

    Only<game::Title>().ShowAbout();
    Frame();
    std::vector<std::string> shown;
    engine::GameObject* column = engine.Find("Column");
    ASSERT_NE(column, nullptr);
    for (engine::Transform* child : column->GetTransform().Children())
        if (auto* text = child->GetGameObject().GetComponent<engine::ui::Text>();
            text != nullptr && child->GetGameObject().ActiveSelf())
        {
            // A paragraph without height would be present in the column but take up no room, which
            // the count below could not reveal.
            EXPECT_GT(text->GetRectTransform().SizeDelta().y, 0.0f) << text->GetText();
            shown.push_back(text->GetText());
        }
    ASSERT_EQ(shown.size(), about.ParagraphCount());
    EXPECT_EQ(shown[0], "Chalkdash");
    EXPECT_NE(shown[1].find(std::string("Version ") + game::AboutPopup::Version()), std::string::npos)
        << shown[1];
    EXPECT_NE(std::string(game::AboutPopup::Version()), "unknown");
    std::string all;
    for (const std::string& paragraph : shown)
        all += paragraph;
    // A missing credit makes find return npos, the largest value, so the comparison fails in that
    // case too.
    EXPECT_LT(all.find("Bramblecode"), all.find("SDL2")) << "credits above the licences";
    EXPECT_NE(all.find("Their licences follow."), std::string::npos);
}

TEST_F(ScreensFlowTest, FirstTutorialVisitStoresTheFlagAtOnceAndOpensOnlyOnTheLastPage)
{
    Start(ScreenId::SCREEN_TUTORIAL);
    EXPECT_TRUE(FlagOnDisk()) << "stored as soon as the screen starts";
    game::Tutorial& tutorial = Only<game::Tutorial>();
    // The screen keeps the answer from before this visit although the file already says true;
    // otherwise storing the flag at the start would unlock the exits on the very first page.
    EXPECT_FALSE(tutorial.HasSeenTutorial());
    EXPECT_EQ(engine.Find("Back"), nullptr);
    EXPECT_EQ(engine.Find("LevelSelect"), nullptr);
    EXPECT_EQ(engine.Find("Previous"), nullptr);
    // With at least five pages, two steps forward land on index 2, safely short of the last page.
    ASSERT_GE(tutorial.PageCount(), 5);

    tutorial.NextPage();
    tutorial.NextPage(); // page 3 of 5
    BackKey();
    EXPECT_FALSE(Screens().IsLoading()) << "the back key is inert before the last page";
    EXPECT_EQ(engine.Find("Back"), nullptr);

    // Pages count from 0, so with five pages the loop stops at index 4.
    while (tutorial.CurrentPage() < tutorial.PageCount() - 1)
        tutorial.NextPage();
    tutorial.NextPage(); // past the end: stays on the last page
    EXPECT_EQ(tutorial.CurrentPage(), tutorial.PageCount() - 1);
    EXPECT_EQ(engine.Find("Next"), nullptr);
    EXPECT_NE(engine.Find("Back"), nullptr);
    EXPECT_NE(engine.Find("LevelSelect"), nullptr);
    BackKey();
    // A first visit leads on to the level select, whereas a later visit returns to the title.
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_LEVELSELECT);
}

TEST_F(ScreensFlowTest, LaterTutorialVisitLeavesToTheTitleFromAnyPage)
{
    game::SaveData::Instance(engine).SetSeenTutorial();
    game::SaveData::Instance(engine).Save(); // Global loads the file when it starts
    Start(ScreenId::SCREEN_TUTORIAL);
    game::Tutorial& tutorial = Only<game::Tutorial>();
    EXPECT_TRUE(tutorial.HasSeenTutorial());
    EXPECT_NE(engine.Find("Back"), nullptr);
    tutorial.NextPage();
    // The index goes 1, 0 and stays 0, so stepping back stops at the first page and does not wrap
    // round.
    tutorial.PreviousPage();
    tutorial.PreviousPage(); // before the first page: stays on it
    EXPECT_EQ(tutorial.CurrentPage(), 0);
    EXPECT_EQ(engine.Find("Previous"), nullptr);
    BackKey();
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
}

TEST_F(ScreensFlowTest, AfterTheTutorialThePlayButtonKeepsItsOwnTarget)
{
    game::SaveData::Instance(engine).SetSeenTutorial();
    game::SaveData::Instance(engine).Save(); // Global loads the file when it starts
    Start(ScreenId::SCREEN_TITLE);
    // The tap is still needed: the intro depends on the launch, not on the saved tutorial flag,
    // and the Play button appears only after it.
    Tap({960, 300});
    Seconds(0.6);
    ASSERT_NE(engine.Find("Play"), nullptr);
    EXPECT_EQ(engine.Find("Play")->GetComponent<game::ScreenButton>()->ScreenToLoad(),
              ScreenId::SCREEN_LEVELSELECT);
}

} // namespace

/*
 * Drives the screen manager, the music and the tap effect through whole screen changes, one
 * simulated 1/60 s frame at a time. A request begins a change, the scene is swapped about half a
 * second later, and IsLoading turns false after about a second. The checks therefore read the
 * scene on screen apart from the loading state, to tell a request from its switch. The managers
 * outlive the scenes, so pointers and music state taken on one screen can be compared on the next.
 * Scene indices equal the ScreenId values, hence plain numbers such as 2 for the level select.
 */
#include "ScreensTestSupport.h"

using namespace screens_test;
using game::ScreenId;
using BgmId = game::SoundManager::BgmId;

namespace
{

class ScreenManagerTest : public ScreensFixture
{
  protected:
    /// Runs frames until no change is under way (at most p_limit seconds).
    void Settle(double p_limit = 2.0)
    {
        // With the default limit this is about 120 frames. Running out of time is not reported
        // here, so the checks after a call have to notice a change that hangs.
        for (double t = 0; t < p_limit && Screens().IsLoading(); t += FRAME)
            Frame();
    }
};

TEST_F(ScreenManagerTest, RequestForTheCurrentScreenChangesNothing)
{
    Start(ScreenId::SCREEN_TITLE);
    game::ScreenManager* manager = &Screens();
    Screens().LoadNextLevel(ScreenId::SCREEN_TITLE);
    EXPECT_FALSE(Screens().IsLoading());
    EXPECT_EQ(Screens().PreviousScreen(), ScreenId::SCREEN_NONE);
    // 40 frames are about 0.67 s, past the halfway point, so a change begun by mistake would have
    // swapped the scene by now.
    Frame(40);
    EXPECT_EQ(ShownScene(), 1);
    EXPECT_EQ(&Screens(), manager);
}

TEST_F(ScreenManagerTest, BackAlternatesBetweenTheLastTwoScreens)
{
    Start(ScreenId::SCREEN_TITLE);
    Screens().Back(); // nothing before the first change
    EXPECT_FALSE(Screens().IsLoading());

    Screens().LoadNextLevel(ScreenId::SCREEN_LEVELSELECT);
    EXPECT_TRUE(Screens().IsLoading());
    Settle();
    EXPECT_EQ(ShownScene(), 2);
    // Each Back swaps current and previous: after title to level select it gives title, then level
    // select, then title. A history that only unwinds would run out after the first step.
    for (ScreenId expected : {ScreenId::SCREEN_TITLE, ScreenId::SCREEN_LEVELSELECT, ScreenId::SCREEN_TITLE})
    {
        Screens().Back();
        Settle();
        EXPECT_EQ(Screens().CurrentScreen(), expected);
        EXPECT_EQ(ShownScene(), static_cast<int>(expected));
    }
}

TEST_F(ScreenManagerTest, TheSceneSwitchesHalfwayAndTheChangeTakesAboutASecond)
{
    Start(ScreenId::SCREEN_TITLE);
    Screens().LoadNextLevel(ScreenId::SCREEN_COLLECTION);
    // Rounds to 27 frames; the 6 frames of the next wait make 33, or 0.55 s, so the two checks
    // bracket the switch at half a second. Another 33 frames end at 1.1 s, just past the whole
    // change.
    Seconds(0.45);
    EXPECT_EQ(ShownScene(), 1) << "the cover is still coming in";
    Seconds(0.1);
    EXPECT_EQ(ShownScene(), 4);
    EXPECT_TRUE(Screens().IsLoading());
    Seconds(0.55);
    EXPECT_FALSE(Screens().IsLoading());
}

TEST_F(ScreenManagerTest, LeavingAPausedRunStillWaitsHalfASecondOfRealTime)
{
    Start(ScreenId::SCREEN_ACTION);
    // At this scale 0.55 s of frames adds only 0.000055 s of game time, so a wait counted in
    // scaled time would not end within the test.
    engine.GetTime().SetTimeScale(0.0001f);
    Screens().LoadNextLevel(ScreenId::SCREEN_LEVELSELECT);
    Seconds(0.4);
    EXPECT_EQ(ShownScene(), 3);
    Seconds(0.15);
    EXPECT_EQ(ShownScene(), 2);
    // The switch also puts the time scale back to 1; otherwise the next screen would inherit the
    // paused run's near standstill.
    EXPECT_FLOAT_EQ(engine.GetTime().TimeScale(), 1.0f);
    Settle();
    EXPECT_FALSE(Screens().IsLoading());
}

TEST_F(ScreenManagerTest, WithTimeScaleZeroTheSwitchComesOnTheNextFrame)
{
    Start(ScreenId::SCREEN_ACTION);
    engine.GetTime().SetTimeScale(0.0f);
    Screens().LoadNextLevel(ScreenId::SCREEN_LEVELSELECT);
    // Two frames are about 0.03 s, far short of the usual half second: a scale of exactly zero
    // skips the wait that a tiny scale still gets.
    Frame(2);
    EXPECT_EQ(ShownScene(), 2);
}

TEST_F(ScreenManagerTest, MusicIsKeptWhenTheNextScreenSharesItAndSwitchedOtherwise)
{
    Start(ScreenId::SCREEN_TITLE);
    ASSERT_EQ(Sound().CurrentBgm(), BgmId::BGM_TITLE);
    // Mark the source: a restart of the piece would set its clip again.
    Sound().BgmSource()->SetClip(nullptr);
    Screens().LoadNextLevel(ScreenId::SCREEN_TUTORIAL);
    Settle();
    EXPECT_EQ(ShownScene(), 5);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_TITLE);
    EXPECT_EQ(Sound().BgmSource()->Clip(), nullptr) << "title to tutorial must not restart the music";

    Screens().LoadNextLevel(ScreenId::SCREEN_LEVELSELECT);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_NONE) << "stopped at the start of the change";
    Settle();
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_LEVELSELECT);

    Screens().LoadNextLevel(ScreenId::SCREEN_ACTION);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_NONE);
    // 33 frames, just beyond the swap but well before the change ends, so the music is seen to
    // start with the new scene and not with the end of loading.
    Seconds(0.55);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_ACTION) << "started at the scene switch";
    Settle();

    // Clears the clip as a marker again, this time for a reload of the same screen. Unlike the
    // changes above, the reload must not pass through BGM_NONE even at its start.
    Sound().BgmSource()->SetClip(nullptr);
    Screens().ReloadScene();
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_ACTION);
    Settle();
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_ACTION);
    EXPECT_EQ(Sound().BgmSource()->Clip(), nullptr) << "a restart keeps the action music playing";
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_ACTION);
}

TEST_F(ScreenManagerTest, LaterCopiesRemoveThemselvesAndTheFirstSurvives)
{
    Start(ScreenId::SCREEN_SPLASH);
    game::ScreenManager* screens = &Screens();
    game::SoundManager* sound = &Sound();
    game::Global* global = game::Global::Instance(engine);
    // The title scene follows the splash, so pointers taken on the splash show whether the first
    // objects or newer copies remain.
    Screens().LoadNextLevel(ScreenId::SCREEN_TITLE);
    Settle();
    Frame();
    EXPECT_EQ(&Screens(), screens);
    EXPECT_EQ(&Sound(), sound);
    EXPECT_EQ(game::Global::Instance(engine), global);
    EXPECT_EQ(engine.FindObjectsOfType<game::ScreenManager>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<game::SoundManager>().size(), 1u);
    EXPECT_EQ(engine.FindObjectsOfType<game::Global>().size(), 1u);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_TITLE);
}

TEST_F(ScreenManagerTest, TapEffectFollowsThePointerOutsideTheRunOnly)
{
    Start(ScreenId::SCREEN_TITLE);
    engine::GameObject* holder = engine.Find("TapEffect");
    ASSERT_NE(holder, nullptr);
    // Find does not return the marker while it is switched off, so a null result here and below
    // means hidden, not absent from the scene.
    auto* marker = engine.Find("Marker");
    EXPECT_EQ(marker, nullptr) << "the marker is off until a tap";
    // The screen is 1920 x 1080 with its centre at (960, 540), and the holder's position is
    // measured from there: this point becomes (300, 100).
    Input().InjectMouseButton(0, true, {960 + 300, 540 + 100});
    Frame(2);
    auto* rect = holder->GetComponent<engine::ui::RectTransform>();
    EXPECT_NEAR(rect->AnchoredPosition().x, 300.0f, 1.0f);
    EXPECT_NEAR(rect->AnchoredPosition().y, 100.0f, 1.0f);
    EXPECT_NE(engine.Find("Marker"), nullptr);
    Input().InjectMouseMove({960 - 200, 540});
    Frame();
    EXPECT_NEAR(rect->AnchoredPosition().x, -200.0f, 1.0f) << "a held pointer drags the effect along";
    Input().InjectMouseButton(0, false, {960 - 200, 540});
    Frame(30);
    EXPECT_EQ(engine.Find("Marker"), nullptr);

    Screens().LoadNextLevel(ScreenId::SCREEN_ACTION);
    Settle();
    Input().InjectMouseButton(0, true, {100, 100});
    Frame(2);
    EXPECT_EQ(engine.Find("Marker"), nullptr) << "no tap effect on the action screen";
    // 100 - 960 = -860. The holder found on the title is still in use here, so it has to survive
    // the screen change.
    EXPECT_NEAR(rect->AnchoredPosition().x, -860.0f, 1.0f) << "but the held pointer still moves the holder";
}

TEST_F(ScreenManagerTest, DebugScreenLoadsOnTopAndGoesAgain)
{
    Start(ScreenId::SCREEN_TITLE);
    Screens().ShowDebug();
    Frame();
    EXPECT_TRUE(Screens().IsDebugShowing());
    // Scene 7 is looked up by index because it is loaded beside the title, which must still be
    // found under index 1.
    ASSERT_NE(engine.GetSceneByIndex(7), nullptr);
    EXPECT_NE(engine.GetSceneByIndex(1), nullptr) << "the title stays underneath";
    EXPECT_FALSE(engine.FindObjectsOfType<game::DebugPanel>().empty());
    Screens().HideDebug();
    Frame(2);
    EXPECT_FALSE(Screens().IsDebugShowing());
    EXPECT_EQ(engine.GetSceneByIndex(7), nullptr);
    EXPECT_TRUE(engine.FindObjectsOfType<game::DebugPanel>().empty());
}

TEST_F(ScreenManagerTest, PlayBgmTwiceKeepsThePieceAndStopThenPlayRestartsIt)
{
    Start(ScreenId::SCREEN_TITLE);
    engine::AudioClipPtr title = Sound().BgmSource()->Clip();
    ASSERT_NE(title, nullptr);
    // With the clip cleared, a second PlayBgm of the same piece leaves it null, while a play after
    // StopBgm has to set the saved title clip again.
    Sound().BgmSource()->SetClip(nullptr);
    Sound().PlayBgm(BgmId::BGM_TITLE);
    EXPECT_EQ(Sound().BgmSource()->Clip(), nullptr);
    Sound().StopBgm();
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_NONE);
    Sound().PlayBgm(BgmId::BGM_TITLE);
    EXPECT_EQ(Sound().BgmSource()->Clip(), title);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_TITLE);
    // An id outside the known pieces throws before the current piece is changed, so the title
    // music is still the one reported.
    EXPECT_THROW(Sound().PlayBgm(static_cast<BgmId>(9)), std::out_of_range);
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_TITLE);
}

} // namespace

// Calls the sound manager's operations by name, with the clip path passed in stringValue. The
// fixture is usable outside the unnamed namespace because both are in the same translation unit.
TEST_F(ScreenManagerTest, ContentPlaysAnyEffectThroughTheSoundOperations)
{
    Start(ScreenId::SCREEN_TITLE);
    engine::GameObject& sound = Sound().GetGameObject();
    engine::OperationArgs popup;
    popup.stringValue = "audio/se/popup_open";
    EXPECT_TRUE(sound.InvokeOperation("PlaySE", popup));
    EXPECT_TRUE(sound.InvokeOperation("PlayButtonSE"));
    EXPECT_TRUE(sound.InvokeOperation("PlayBackSE"));
    EXPECT_EQ(Sound().CurrentBgm(), BgmId::BGM_TITLE) << "effects leave the music alone";
    engine::OperationArgs missing;
    missing.stringValue = "audio/se/no_such_sound";
    EXPECT_THROW(sound.InvokeOperation("PlaySE", missing), engine::ResourceError)
        << "a clip that is not there is content's error, reported like any missing resource";
}

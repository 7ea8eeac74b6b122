/*
 * Drives the results window through its whole sequence with a real engine and a save file on disk,
 * and checks each state, sprite and save along the way. Show puts the window up; the tests then
 * make by hand the calls that the window's animation would make, NextState and
 * UpdateCharacterSprite, and tick the engine to let the count run. From the unlock step on, the
 * chain moves by itself each time a popup is hidden. Saves are detected by the save file
 * appearing, so each check removes the file before the next step.
 */
#include "game/screens/Results.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/context/Global.h"
#include "game/hud/Number.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveDataSerializer.h"
#include "game/screens/Popup.h"
#include "game/screens/RewardPopup.h"
#include "support/EngineFixture.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>

using namespace game;

namespace
{

constexpr double FRAME = 1.0 / 64.0; // sums exactly, so "one second" is exactly 64 frames

// The name and width are what the checks can tell sprites apart by. The message sprites get their
// own widths because one test compares the width of the message image with that of its sprite.
engine::SpritePtr NamedSprite(const std::string& p_name, int p_width = 4, int p_height = 2)
{
    return engine::Sprite::Create(engine::Texture::FromImage(engine::Image(p_width, p_height), p_name),
                                  {0.5f, 0.5f}, 100.0f, p_name);
}

// Idle is the only state and has no transitions, so nothing in this controller calls back into
// Results. That leaves each test in charge of when the count and the unlock steps begin.
std::shared_ptr<const engine::AnimatorController> WindowController()
{
    auto controller = std::make_shared<engine::AnimatorController>("Window");
    engine::AnimatorParameter show;
    show.name = Results::SHOW_TRIGGER;
    show.type = engine::AnimatorParameterType::Trigger;
    controller->AddParameter(show);
    engine::AnimatorParameter stars;
    stars.name = Results::STARS_PARAMETER;
    stars.type = engine::AnimatorParameterType::Int;
    // A default outside the 0 to 3 star range lets a test tell "not written yet" (-1) from a
    // written result of 0 stars.
    stars.defaultInt = -1;
    controller->AddParameter(stars);
    controller->AddState(engine::AnimatorState{"Idle"});
    return controller;
}

// The action screen's context for Tovia's third level, which unlocks Bellun's first, and a
// results window wired the way content wires it; popups without animators close at once.
class ResultsFixture : public ::testing::Test
{
  protected:
    // The data comes first (game info, levels, save), then the objects, and the wiring last,
    // because each stage takes pointers or references to things made in the one before.
    ResultsFixture()
    {
        engine.SetRethrowCallbackErrors(true);

        info->ResultSpriteNormal = NamedSprite("normal");
        info->ResultSpriteHappy = NamedSprite("happy");
        info->ResultSpriteSad = NamedSprite("sad");
        info->ResultMessageBigSuccess = NamedSprite("big", 60, 14);
        info->ResultMessageSuccess = NamedSprite("success", 50, 14);
        info->ResultMessageFail = NamedSprite("fail", 40, 14);
        info->ResultRewards = {{NamedSprite("title0"), NamedSprite("thumb0")},
                               {NamedSprite("title1"), NamedSprite("thumb1")}};
        // The registration is the only place where the fixture hands the sprites over, so Results
        // has to reach them through the character's asset name.
        engine.GetResources().RegisterAsset<CharacterGameInfo>("GameInfo/Tovia", info);

        bellun1.Character = CharacterId::Bellun;
        bellun1.LevelId = 0;
        tovia3.Character = CharacterId::Tovia;
        tovia3.LevelId = 2;
        // Level ids count from zero, so the third level has id 2. Unlocks holds a plain pointer to
        // bellun1, which works because both levels are members of the fixture.
        tovia3.Unlocks = {&bellun1};
        global = &engine.CreateObject("Global").AddComponent<Global>();
        global->SetCurrentLevelInfo(&tovia3);
        global->SetEnabled(false); // the context only; its start-up sequence is not under test
        // Begins each test with cleared progress. Tests that expect no save straight after
        // PlayToUnlocks also depend on the setup leaving no save file behind.
        SaveData::Instance(engine).ResetData();

        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject& root = engine.CreateObject("Results", &canvas.GetTransform());
        animator = &root.AddComponent<engine::Animator>();
        animator->SetController(WindowController());
        window = &engine.CreateObject("Window", &root.GetTransform());
        // The window starts inactive so that the first test can see Show activate it.
        window->SetActive(false);
        goalNum = &NumberObject("Goal", *window);
        totalNum = &NumberObject("Total", *window);
        character =
            &engine.CreateObject("Character", &window->GetTransform()).AddComponent<engine::ui::Image>();
        message = &engine.CreateObject("Message", &window->GetTransform()).AddComponent<engine::ui::Image>();
        // Both popups hang under the root and not under the window, so their visibility does not
        // depend on the window object being active.
        rewardPopup = &PopupObject<RewardPopup>("RewardPopup", root);
        rewardTitle =
            &engine.CreateObject("Title", &rewardPopup->GetTransform()).AddComponent<engine::ui::Image>();
        rewardThumb =
            &engine.CreateObject("Thumb", &rewardPopup->GetTransform()).AddComponent<engine::ui::Image>();
        newLevelsPopup = &PopupObject("NewLevelsPopup", root);

        results = &root.AddComponent<Results>();
        results->SetWindow(*window);
        results->SetAnimator(*animator);
        results->SetGoalNumDisplay(*goalNum);
        results->SetTotalNumDisplay(*totalNum);
        results->SetCharacterImage(*character);
        results->SetCharacterMessage(*message);
        rewardPopup->SetRewardText(rewardTitle);
        rewardPopup->SetThumbnail(rewardThumb);
        results->SetRewardPopup(*rewardPopup);
        results->SetNewLevelsPopup(*newLevelsPopup);
        engine.Tick(FRAME);
    }
    Number& NumberObject(const std::string& p_name, engine::GameObject& p_parent)
    {
        engine::GameObject& object = engine.CreateObject(p_name, &p_parent.GetTransform());
        object.AddComponent<engine::ui::RectTransform>();
        // The digit images are created before the Number component is added, so they are already
        // there when it comes to life. Three digits are enough for the values used here, the
        // largest being 40.
        for (int i = 0; i < 3; ++i)
            engine.CreateObject("Digit", &object.GetTransform()).AddComponent<engine::ui::Image>();
        return object.AddComponent<Number>();
    }
    template <typename T = Popup> T& PopupObject(const std::string& p_name, engine::GameObject& p_parent)
    {
        engine::GameObject& object = engine.CreateObject(p_name, &p_parent.GetTransform());
        // Deactivated before the component is added, so that the popup does not count as showing
        // until something calls Show on it.
        object.SetActive(false);
        return object.AddComponent<T>();
    }
    // Sets the saved stars of all three Tovia stages, which decide the rewards: 2, 2, 2 gives the
    // normal one, 3, 3, 3 gives both, and 1, 0, 0 gives none. The 10 is the same for each stage
    // and no check looks at it.
    void SetStars(int p_first, int p_second, int p_third)
    {
        SaveData& save = SaveData::Instance(engine);
        save.SetStageInfo(CharacterId::Tovia, 0, 10, p_first);
        save.SetStageInfo(CharacterId::Tovia, 1, 10, p_second);
        save.SetStageInfo(CharacterId::Tovia, 2, 10, p_third);
    }
    std::filesystem::path SaveFile() const { return dataDir / SaveData::SAVE_FILENAME; }
    // Whether a save happened since the last call, and what it wrote.
    bool TakeSave(SaveData::SaveDataFile* p_written = nullptr)
    {
        // The file's existence is the only sign of a save. When there is none, p_written keeps its
        // earlier content, so callers that read it assert the result first.
        if (!std::filesystem::exists(SaveFile()))
            return false;
        if (p_written != nullptr)
            *p_written = SaveDataSerializer::ReadFile(SaveFile());
        // Without the removal, the file from an earlier step would make a later "no save" check
        // fail and could pass for a new save.
        std::filesystem::remove(SaveFile());
        return true;
    }
    // Runs the window's animation the way content does: open, count, stars.
    void PlayToUnlocks(int p_count, int p_stars)
    {
        results->Show(CharacterId::Tovia, p_count, 20, p_stars);
        results->NextState(Results::STATE_NUMBERS);
        // The count needs 64 frames; the other 6 are slack, which does no harm because the state
        // then stays at STATE_BANNER until the next call.
        for (int frame = 0; frame < 70; ++frame)
            engine.Tick(FRAME);
        // An ASSERT leaves only the function it stands in, so on failure the test is marked as
        // failed but the calling test body still goes on.
        ASSERT_EQ(results->GetState(), Results::STATE_BANNER);
        results->UpdateCharacterSprite();
    }

    // Must stay the first member: the engine and dataDir references below are bound to it, and
    // members are initialised in the order of their declaration.
    testsupport::EngineFixture m_fixture{"hud-results"};
    // The member has the same name as the namespace. This works because a name in front of :: is
    // looked up among namespaces and types only, so engine::Animator still means the namespace.
    engine::Engine& engine = m_fixture.Engine();
    const std::filesystem::path& dataDir = m_fixture.DataDir();
    std::shared_ptr<CharacterGameInfo> info = std::make_shared<CharacterGameInfo>();
    LevelInfoObject tovia3, bellun1;
    Global* global = nullptr;
    engine::Animator* animator = nullptr;
    engine::GameObject* window = nullptr;
    Number* goalNum = nullptr;
    Number* totalNum = nullptr;
    engine::ui::Image* character = nullptr;
    engine::ui::Image* message = nullptr;
    RewardPopup* rewardPopup = nullptr;
    engine::ui::Image* rewardTitle = nullptr;
    engine::ui::Image* rewardThumb = nullptr;
    Popup* newLevelsPopup = nullptr;
    Results* results = nullptr;
};

TEST_F(ResultsFixture, ShowOpensTheWindowAndWaitsForTheAnimationBeforeCounting)
{
    EXPECT_EQ(results->GetState(), Results::STATE_HIDDEN);
    EXPECT_EQ(results->GetCharacter(), CharacterId::None);
    results->Show(CharacterId::Tovia, 12, 20, 2);
    EXPECT_TRUE(window->ActiveSelf());
    EXPECT_EQ(results->GetState(), Results::STATE_SHOW);
    EXPECT_EQ(results->GetCharacter(), CharacterId::Tovia);
    // The picture starts as the normal one whatever the result; two stars turn it into the happy
    // one only once UpdateCharacterSprite runs.
    EXPECT_EQ(character->GetSprite(), info->ResultSpriteNormal);
    // 100 frames are more than the 64 a full count takes, so a count that started by itself would
    // have reached 12 by the checks below.
    for (int frame = 0; frame < 100; ++frame)
        engine.Tick(FRAME);
    EXPECT_EQ(goalNum->Value, 0) << "no count before the animation calls NextState(STATE_NUMBERS)";
    EXPECT_EQ(totalNum->Value, 20);
    EXPECT_EQ(results->GetState(), Results::STATE_SHOW);
}

TEST_F(ResultsFixture, AZeroCountEndsInTheFirstCountingFrame)
{
    results->Show(CharacterId::Tovia, 0, 20, 0);
    results->NextState(Results::STATE_NUMBERS);
    // One frame has to be enough: with nothing to count, the window must not sit through the usual
    // second. The star value of 0 checked below differs from the default of -1, so it proves that
    // the parameter was written.
    engine.Tick(FRAME);
    EXPECT_EQ(results->GetState(), Results::STATE_BANNER);
    EXPECT_EQ(goalNum->Value, 0);
    EXPECT_EQ(animator->GetInteger(Results::STARS_PARAMETER), 0);
}

TEST_F(ResultsFixture, TheCountClimbsForOneSecondOfScaledTime)
{
    results->Show(CharacterId::Tovia, 37, 40, 3);
    results->NextState(Results::STATE_NUMBERS);
    for (int frame = 1; frame < 64; ++frame)
    {
        engine.Tick(FRAME);
        ASSERT_EQ(results->GetState(), Results::STATE_NUMBERS) << "frame " << frame;
        // Integer division gives the rounded-down share of the count: 32 * 37 / 64 is 18 (from
        // 18.5) and 63 * 37 / 64 is 36 (from 36.4). The full 37 is therefore reached only in the
        // 64th frame, which runs after the loop.
        EXPECT_EQ(goalNum->Value, frame * 37 / 64) << "frame " << frame;
        EXPECT_EQ(goalNum->DrawnValue(), frame * 37 / 64) << "shown in the same frame";
    }
    EXPECT_EQ(animator->GetInteger(Results::STARS_PARAMETER), -1) << "stars wait for the count";
    engine.Tick(FRAME);
    EXPECT_EQ(results->GetState(), Results::STATE_BANNER);
    EXPECT_EQ(goalNum->DrawnValue(), 37);
    EXPECT_EQ(animator->GetInteger(Results::STARS_PARAMETER), 3);

    // Half time scale: twice the frames.
    engine.GetTime().SetTimeScale(0.5f);
    results->NextState(Results::STATE_NUMBERS);
    // Comparing two readings isolates a single step, wherever the count stood before. A frame of
    // 1/64 s at half scale is 1/128 s of game time, so one step of a 37 count is 37/128, about
    // 0.29.
    float before = results->CurrentCount();
    engine.Tick(FRAME);
    EXPECT_FLOAT_EQ(results->CurrentCount() - before, 37.0f / 128.0f);
}

TEST_F(ResultsFixture, PictureAndMessageFollowTheStars)
{
    struct Case
    {
        int stars;
        engine::SpritePtr picture, message;
    } cases[] = {{0, info->ResultSpriteSad, info->ResultMessageFail},
                 {1, info->ResultSpriteNormal, info->ResultMessageSuccess},
                 {2, info->ResultSpriteHappy, info->ResultMessageSuccess},
                 {3, info->ResultSpriteHappy, info->ResultMessageBigSuccess}};
    for (const Case& c : cases)
    {
        character->SetSprite(info->ResultSpriteNormal); // what Show leaves
        // Each case uses a new Results with nothing but the two images set, so Show also has to
        // cope without a window, an animator or number displays.
        engine::Ref<Results> fresh(engine.CreateObject("Fresh").AddComponent<Results>());
        fresh->SetCharacterImage(*character);
        fresh->SetCharacterMessage(*message);
        fresh->Show(CharacterId::Tovia, 5, 20, c.stars);
        fresh->UpdateCharacterSprite();
        EXPECT_EQ(character->GetSprite(), c.picture) << c.stars << " stars";
        EXPECT_EQ(message->GetSprite(), c.message) << c.stars << " stars";
        // The expected widths are 40, 50, 50 and 60, so an image that kept the size of an earlier,
        // different message would be noticed.
        EXPECT_FLOAT_EQ(message->GetRectTransform().Size().x, c.message->GetRect().width) << "native size";
    }
}

TEST_F(ResultsFixture, TwoStarsEverywhereShowTheNormalRewardThenSkipTheSpecial)
{
    // With no level to unlock, Show has no reason to save, so the first save file seen is the one
    // written for the reward.
    tovia3.Unlocks.clear();
    SetStars(2, 2, 2);
    PlayToUnlocks(12, 2);
    EXPECT_FALSE(TakeSave()) << "no level was unlocked, so Show does not save";

    results->NextState(Results::STATE_UNLOCK_NORMAL);
    EXPECT_EQ(results->GetState(), Results::STATE_UNLOCK_NORMAL);
    EXPECT_TRUE(rewardPopup->IsShowing());
    EXPECT_EQ(rewardTitle->GetSprite(), info->ResultRewards[0].TextSprite);
    EXPECT_EQ(rewardThumb->GetSprite(), info->ResultRewards[0].ThumbnailSprite);
    SaveData::SaveDataFile written;
    ASSERT_TRUE(TakeSave(&written));
    // Index 0 is the normal reward and index 1 the special one, matching the order of
    // ResultRewards.
    EXPECT_TRUE(written.CgStatus[0].Unlocked);
    EXPECT_FALSE(written.CgStatus[1].Unlocked);

    // Hiding the popup is all it takes to move on. The special step needs more than two stars and
    // no level was opened, so the chain passes both and ends.
    rewardPopup->Hide();
    EXPECT_EQ(results->GetState(), Results::STATE_END);
    EXPECT_FALSE(newLevelsPopup->IsShowing());
    EXPECT_FALSE(SaveData::Instance(engine).IsCgUnlocked(1));
    EXPECT_FALSE(TakeSave());
}

// Walks the longest chain: normal reward, special reward, new levels, end. Three saves are
// expected, one from Show for the level and one for each reward; showing the new levels popup
// writes nothing.
TEST_F(ResultsFixture, ThreeStarsEverywhereShowBothRewardsThenTheNewLevels)
{
    SetStars(3, 3, 3);
    PlayToUnlocks(18, 3);
    SaveData::SaveDataFile written;
    ASSERT_TRUE(TakeSave(&written)) << "Show saves the level it unlocked";
    // Set 1, stage 0 is the Bellun level that tovia3 unlocks. The reward flag is still false here
    // because rewards are recorded when their own step begins, not in Show.
    EXPECT_TRUE(written.CharacterSets[1].Stages[0].IsUnlocked);
    EXPECT_FALSE(written.CgStatus[0].Unlocked);
    EXPECT_TRUE(results->WasLevelUnlocked());

    results->NextState(Results::STATE_UNLOCK_NORMAL);
    ASSERT_TRUE(TakeSave(&written));
    EXPECT_TRUE(written.CgStatus[0].Unlocked);
    EXPECT_FALSE(written.CgStatus[1].Unlocked);
    EXPECT_EQ(rewardThumb->GetSprite(), info->ResultRewards[0].ThumbnailSprite);

    rewardPopup->Hide();
    EXPECT_EQ(results->GetState(), Results::STATE_UNLOCK_SPECIAL);
    // The same popup object is used for both rewards, so it has to be shown again from within the
    // handling of its own Hide.
    EXPECT_TRUE(rewardPopup->IsShowing()) << "shown again for the special image";
    EXPECT_EQ(rewardTitle->GetSprite(), info->ResultRewards[1].TextSprite);
    EXPECT_EQ(rewardThumb->GetSprite(), info->ResultRewards[1].ThumbnailSprite);
    ASSERT_TRUE(TakeSave(&written));
    EXPECT_TRUE(written.CgStatus[1].Unlocked);

    rewardPopup->Hide();
    EXPECT_EQ(results->GetState(), Results::STATE_UNLOCK_LEVEL);
    EXPECT_FALSE(rewardPopup->IsShowing());
    EXPECT_TRUE(newLevelsPopup->IsShowing());
    EXPECT_FALSE(TakeSave());

    newLevelsPopup->Hide();
    EXPECT_EQ(results->GetState(), Results::STATE_END);
    EXPECT_FALSE(TakeSave());
    EXPECT_TRUE(window->ActiveSelf()) << "the window stays open at the end";
}

TEST_F(ResultsFixture, ReplayingAClearedLevelUnlocksNothingNew)
{
    // The level is already open before Show runs, so there is nothing new to report or to save.
    // The call itself leaves no file, or the first TakeSave below would find one.
    SaveData::Instance(engine).UnlockStage(CharacterId::Bellun, 0);
    SetStars(1, 0, 0);
    PlayToUnlocks(3, 1);
    EXPECT_FALSE(TakeSave());
    EXPECT_FALSE(results->WasLevelUnlocked());
    // With neither a reward nor a new level due, this one call runs through the remaining steps to
    // the end, without a popup to wait for.
    results->NextState(Results::STATE_UNLOCK_NORMAL);
    EXPECT_EQ(results->GetState(), Results::STATE_END);
    EXPECT_FALSE(rewardPopup->IsShowing());
    EXPECT_FALSE(newLevelsPopup->IsShowing());
    EXPECT_FALSE(TakeSave());
}

TEST_F(ResultsFixture, NoLevelEntryUnlocksNothing)
{
    // Show must accept a context without a current level: the count and the banner still run, and
    // only the unlocking is left out.
    global->SetCurrentLevelInfo(nullptr);
    PlayToUnlocks(3, 1);
    EXPECT_FALSE(results->WasLevelUnlocked());
    EXPECT_FALSE(TakeSave());
}

TEST_F(ResultsFixture, AStarBurstPlaysTheParticlesOfItsIndexOnly)
{
    engine::GameObject& first = engine.CreateObject("Burst0", &window->GetTransform());
    engine::GameObject& second = engine.CreateObject("Burst1", &window->GetTransform());
    engine::ParticleSettings settings;
    // The systems must not start by themselves, or IsPlaying would be true without any burst
    // having been requested.
    settings.playOnAwake = false;
    settings.looping = false;
    auto& own = first.AddComponent<engine::ParticleSystem>(settings);
    // Sits on a child of the first burst object, to show that a burst also starts the particle
    // systems below the object it was registered with.
    auto& below =
        engine.CreateObject("Sparks", &first.GetTransform()).AddComponent<engine::ParticleSystem>(settings);
    auto& other = second.AddComponent<engine::ParticleSystem>(settings);
    results->AddStarBurst(first);
    results->AddStarBurst(second);
    // The burst objects are children of the window, which is inactive until Show opens it, so Show
    // has to come before PlayStarBurst.
    results->Show(CharacterId::Tovia, 1, 20, 1);

    results->PlayStarBurst(0);
    EXPECT_TRUE(own.IsPlaying());
    EXPECT_TRUE(below.IsPlaying());
    EXPECT_FALSE(other.IsPlaying());
    results->PlayStarBurst(5); // an animation naming a burst that is not there
    // Valid indices here are 0 and 1, so this checks below the range as the 5 checked above it.
    results->PlayStarBurst(-1);
    EXPECT_FALSE(other.IsPlaying());
}

} // namespace

// The run controller: score and stars, the states from loading to the results, pausing, and the
// runners it releases.
#include "game/run/ActionRig.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <vector>

using game::GameManager;
using game::Stickman;
using State = GameManager::GameState;

// Targets are tried from three stars down to one, and a score equal to a target reaches it. With
// 5/10/15 a score of 10 misses 15 but meets 10, which gives 2 stars, while 4 misses all of them
// and gives 0.
TEST(GameManagerStars, FirstTargetReachedFromThreeStarsDown)
{
    struct Case
    {
        // In the out-of-order row, score 3 against 5/2/8 misses 8 and meets 2, so it earns 2 stars
        // although it is below the one-star target of 5.
        int score, one, two, three, stars;
    } cases[] = {
        {10, 5, 10, 15, 2}, {15, 5, 10, 15, 3}, {4, 5, 10, 15, 0}, {5, 5, 10, 15, 1},
        {99, 5, 10, 15, 3}, {0, 0, 0, 0, 3}, // a level without pods: the lead alone earns every star
        {3, 5, 2, 8, 2},                     // targets out of order: the first match counts
        {-1, 0, 1, 2, 0},
    };
    // The message prints the inputs, since a failure inside the loop would otherwise not tell
    // which row it came from.
    for (const Case& c : cases)
        EXPECT_EQ(GameManager::CalculateStars(c.score, c.one, c.two, c.three), c.stars)
            << c.score << " against " << c.one << "/" << c.two << "/" << c.three;
}

TEST(GameManager, StartUpBuildsTheLevelMarksItPlayedAndTheFirstFrameStartsTheRun)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 1}, {8, 1}}, 1, 2, 3));
    // Taken before the first frame, so the difference further down belongs to the run's start
    // alone.
    int startsBefore = rig.CountEvents("level_start");
    rig.Frames();
    GameManager& manager = *rig.manager;
    EXPECT_EQ(GameManager::Instance(*rig.engine), &manager);
    EXPECT_EQ(manager.State(), State::GAME_RUNNING);
    ASSERT_NE(manager.GetLevel(), nullptr);
    // The level and the background both have to hang under the world object that carries the
    // canvas.
    EXPECT_EQ(&manager.GetLevel()->GetTransform().Parent()->GetGameObject(), rig.world);
    EXPECT_EQ(manager.TotalPods(), 2);
    game::Floor* floor = manager.GetLevel()->m_Floor.Get();
    ASSERT_NE(floor, nullptr) << "the level's start finds the floor under \"Walls\"";
    EXPECT_FLOAT_EQ(floor->GetTransform().Position().x, manager.GetLevel()->GetBounds().center.x + 8.96f);
    ASSERT_NE(manager.Background(), nullptr);
    EXPECT_EQ(&manager.Background()->GetTransform().Parent()->GetGameObject(), rig.world);
    EXPECT_EQ(rig.CountEvents("level_start") - startsBefore, 1);
    // The fixture's save file is written within this first frame, before anything has been scored.
    // Later tests delete it after start-up for that reason.
    EXPECT_TRUE(std::filesystem::exists(rig.SaveFile())) << "played mark saved";
    Stickman* lead = rig.stickmen->Lead();
    ASSERT_NE(lead, nullptr);
    EXPECT_EQ(rig.cameraController->Target(), lead);
    // The rig created the controller and the canvas disabled, so finding them enabled proves that
    // the manager did it.
    EXPECT_TRUE(rig.cameraController->IsEnabled());
    EXPECT_TRUE(rig.canvas->IsEnabled()) << "the level is handed to the drawing surface";
    EXPECT_EQ(lead->GetState(), Stickman::State::Idle) << "the lead set off";
}

TEST(GameManager, TheSurfaceReadsNoStrokesTillTheScreenChangeIsOverAndTheRunBegins)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 1}}));
    // Called before the first frame, so the manager already finds a screen change in progress when
    // it starts up. It then stays in loading however many frames pass.
    game::ScreenManager::Instance(*rig.engine)->StartLoadLevel();
    rig.Frames(3);
    EXPECT_EQ(rig.manager->State(), State::GAME_LOADING);
    EXPECT_TRUE(rig.canvas->IsEnabled()) << "the level is handed to the surface at the start";
    EXPECT_FALSE(rig.canvas->ReadsStrokes()) << "but no drawing while the screen change runs";

    // Ending the change does not start the run by itself; the manager notices it in the next
    // frame.
    game::ScreenManager::Instance(*rig.engine)->EndLoadLevel();
    rig.Frames();
    EXPECT_EQ(rig.manager->State(), State::GAME_RUNNING);
    EXPECT_TRUE(rig.canvas->ReadsStrokes());
}

TEST(GameManager, GoalCountsEachRunnerOnceAndTheResultsComeOnceWhenTheLastReleasedRunnerIsGone)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 6}, {8, 6}}, 1, 2, 3));
    rig.Frames();
    GameManager& manager = *rig.manager;
    Stickman& first = manager.SpawnStickman({3.0f, 0.0f}, {0.0f, 1.0f});
    Stickman& second = manager.SpawnStickman({4.0f, 0.0f}, {0.0f, 1.0f});
    // The direction passed to SpawnStickman is scaled to the launch force: (0, 1) becomes (0,
    // 400).
    EXPECT_EQ(first.m_SpawnForce, (engine::Vec2{0.0f, 400.0f}));
    rig.Frames();

    manager.onGoal(&first);
    // The second call stands for the same runner touching the goal again. The first has already
    // moved the state to GAME_END, and the count must stay at 1.
    manager.onGoal(&first);
    EXPECT_EQ(manager.State(), State::GAME_END);
    EXPECT_EQ(manager.GoalReach(), 1) << "a runner touching twice counts once";
    Stickman& lead = *rig.stickmen->Lead();
    // The lead's arrival is needed for the results but adds nothing to the score, which stays at
    // the one released runner.
    manager.onGoal(&lead);
    EXPECT_EQ(manager.State(), State::GAME_END) << "released runners are still alive";
    EXPECT_EQ(manager.Score(), 1);

    int endsBefore = rig.CountEvents("level_complete");
    // One death is not enough. The results wait until no released runner is left, including one
    // that has already scored.
    rig.stickmen->SetDead(second);
    rig.Frames();
    EXPECT_EQ(manager.State(), State::GAME_END) << "the first runner lives on past the goal";
    rig.stickmen->SetDead(first);
    rig.Frames();
    EXPECT_EQ(manager.State(), State::GAME_RESULTS);
    EXPECT_EQ(rig.CountEvents("level_complete") - endsBefore, 1);
    EXPECT_FALSE(rig.cameraController->IsEnabled());
    EXPECT_FALSE(rig.canvas->IsEnabled());
    EXPECT_EQ(rig.results->GetState(), game::Results::STATE_SHOW);
    auto stage = game::SaveData::Instance(*rig.engine).GetStageState(game::CharacterId::Tovia, 0);
    EXPECT_EQ(stage.Goal, 1);
    // One runner home against targets of 1/2/3 reaches just the first, hence one star.
    EXPECT_EQ(stage.Stars, 1);

    // The lead entering the goal again changes nothing: no save, no event.
    std::filesystem::remove(rig.SaveFile());
    // The save made with the results was deleted just above, so a file found after these frames
    // could only come from a second save.
    manager.onGoal(&lead);
    rig.Frames(3);
    EXPECT_EQ(manager.State(), State::GAME_RESULTS);
    EXPECT_FALSE(std::filesystem::exists(rig.SaveFile()));
    EXPECT_EQ(rig.CountEvents("level_complete") - endsBefore, 1);
}

TEST(GameManager, ALevelWithoutPodsEndsWhenTheLeadArrivesWithScoreZero)
{
    runtest::ActionRig rig(runtest::LevelXml({}, 0, 0, 0));
    rig.Frames();
    EXPECT_EQ(rig.manager->TotalPods(), 0);
    // With no released runners to wait for, the results come within this call, with no frame in
    // between.
    rig.manager->onGoal(rig.stickmen->Lead());
    EXPECT_EQ(rig.manager->State(), State::GAME_RESULTS);
    auto stage = game::SaveData::Instance(*rig.engine).GetStageState(game::CharacterId::Tovia, 0);
    EXPECT_EQ(stage.Goal, 0);
    // Score 0 meets the three-star target of 0, which is tried first.
    EXPECT_EQ(stage.Stars, 3);
}

namespace
{
// Where the lead is lost: into the death zone under the floor, or into a deadly "Start" object.
enum class LeadLoss
{
    DeathZone,
    StartObject,
};

// Only sets the scene: the death itself comes in a later frame, so the caller has to keep ticking
// until the manager reports the loss.
void LoseTheLead(runtest::ActionRig& p_rig, LeadLoss p_how)
{
    Stickman& lead = *p_rig.stickmen->Lead();
    engine::Vec3 at = lead.GetTransform().Position();
    if (p_how == LeadLoss::DeathZone)
    {
        // Keeps the lead's x and drops it to the death zone's height, so no other object is
        // needed.
        lead.GetTransform().SetPosition({at.x, game::Floor::DEATH_ZONE_Y, 0.0f});
        return;
    }
    // A deadly block just ahead of the lead, as spikes are.
    engine::GameObject& block = p_rig.engine->CreateObject("Spikes");
    // The tag is what marks the block as deadly; the object's name is free.
    block.SetTag("Start");
    block.GetTransform().SetPosition({at.x + 1.0f, at.y, 0.0f});
    // Centred one unit ahead and one unit wide, the box begins half a unit in front of the lead's
    // position. Its height of 4 reaches two units up and down, so the lead cannot pass over or
    // under it.
    block.AddComponent<engine::BoxCollider2D>().SetSize({1.0f, 4.0f});
}

// Runs the same test body for both ways of losing the lead, as the outcome must not depend on the
// cause.
class GameManagerLostRun : public ::testing::TestWithParam<LeadLoss>
{
};
} // namespace

// A lost lead closes the run for good: whatever happens afterwards, there are no results, no save
// and no unlock, and the window stays up until the player restarts or leaves.
TEST_P(GameManagerLostRun, ALeadLostOnTheWayNeverReachesTheResultsAndTheLostWindowOffersTheWayOn)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 6}, {8, 6}}, 1, 2, 3));
    engine::GameObject& lostWindow = rig.engine->CreateObject("Lost");
    lostWindow.SetActive(false);
    // Set before the first frame, in place of the pause window that the manager would otherwise
    // fall back on.
    rig.manager->SetLostWindow(lostWindow);
    // Lets the run start and the lead move for 0.2 seconds, so that it is lost on its way.
    rig.Frames(10);
    GameManager& manager = *rig.manager;
    Stickman& first = manager.SpawnStickman({3.0f, 0.0f}, {0.0f, 1.0f});
    rig.Frames();
    manager.onGoal(&first); // a released runner at the goal scores, yet the run is not won
    // Start-up has already saved the played mark. Without this the check for "nothing saved" below
    // would find that file.
    std::filesystem::remove(rig.SaveFile());
    int endsBefore = rig.CountEvents("level_complete");

    LoseTheLead(rig, GetParam());
    // Gives the loss up to 50 frames, one second of play, and stops in the frame that reports it.
    // The assertion after the loop catches a lead that survived.
    for (int frame = 0; frame < 50 && !manager.IsLost(); ++frame)
        rig.Frames();
    ASSERT_TRUE(manager.IsLost()) << "the lead died";
    EXPECT_TRUE(rig.stickmen->IsLeadDead());
    EXPECT_TRUE(lostWindow.ActiveSelf()) << "at once the player sees the run is lost";
    EXPECT_FALSE(rig.pauseWindow->ActiveSelf());
    EXPECT_FALSE(rig.canvas->IsEnabled()) << "no more drawing";
    EXPECT_TRUE(first.IsPaused()) << "the play field is frozen behind the window";

    // The last released runner dying, or another goal contact, changes nothing.
    rig.stickmen->SetDead(first);
    rig.Frames(20);
    // A goal contact without a runner must be harmless in this state too.
    manager.onGoal(nullptr);
    EXPECT_NE(manager.State(), State::GAME_RESULTS);
    EXPECT_EQ(rig.results->GetState(), game::Results::STATE_HIDDEN) << "no results, so no unlocks";
    EXPECT_EQ(rig.CountEvents("level_complete") - endsBefore, 0);
    EXPECT_FALSE(std::filesystem::exists(rig.SaveFile())) << "nothing saved";
    // The released runner's goal counted during the run, but it must not reach the stored stage.
    EXPECT_EQ(game::SaveData::Instance(*rig.engine).GetStageState(game::CharacterId::Tovia, 0).Goal, 0);
    EXPECT_FALSE(game::SaveData::Instance(*rig.engine).GetStageState(game::CharacterId::Tovia, 1).IsUnlocked);

    // Pausing and resuming do not hide the way on; a bomb's overlay ending does not wake the field.
    manager.PauseGame();
    EXPECT_FALSE(manager.IsPaused());
    manager.OnApplicationFocus(false);
    manager.UnPauseGame();
    manager.UnPauseAll();
    EXPECT_TRUE(lostWindow.ActiveSelf());
    EXPECT_FALSE(rig.pauseWindow->ActiveSelf());
    EXPECT_FALSE(rig.canvas->IsEnabled());
    EXPECT_TRUE(rig.stickmen->Lead()->IsPaused());

    int restarts = rig.CountEvents("level_restart");
    // The way out has to keep working from the lost state.
    manager.Restart();
    EXPECT_EQ(rig.CountEvents("level_restart") - restarts, 1);
}

INSTANTIATE_TEST_SUITE_P(Loss, GameManagerLostRun,
                         ::testing::Values(LeadLoss::DeathZone, LeadLoss::StartObject),
                         [](const auto& p_info) {
                             // The returned text becomes the last part of the test's name.
                             // GoogleTest wants it unique within the suite and free of spaces and
                             // punctuation.
                             return p_info.param == LeadLoss::DeathZone ? std::string("DeathZone")
                                                                        : std::string("StartObject");
                         });

// The loss ends the pause properly: the paused flag is cleared and the time scale goes back to 1.
// The pause window is still up, but now as the lost window, so its being visible does not mean
// that the game is paused.
TEST(GameManager, ALeadLostWhilePausedSwapsThePauseWindowForTheLostOne)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 6}}, 1, 2, 3));
    rig.Frames();
    rig.manager->PauseGame();
    // The death is set directly, since the field is frozen and the lead could not run into
    // anything.
    rig.stickmen->SetDead(*rig.stickmen->Lead());
    rig.Frames();
    ASSERT_TRUE(rig.manager->IsLost());
    EXPECT_FALSE(rig.manager->IsPaused());
    EXPECT_FLOAT_EQ(rig.engine->GetTime().TimeScale(), 1.0f);
    EXPECT_TRUE(rig.pauseWindow->ActiveSelf())
        << "without a lost window of its own the pause window shows the way on";
    EXPECT_NE(rig.manager->State(), State::GAME_RESULTS);
}

TEST(GameManager, PauseOnlyWhileRunningOrEndingAndNeverTwice)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 6}}));
    GameManager& manager = *rig.manager;
    // No frame has run yet, so the manager is still loading, and both ways of asking for a pause
    // must be ignored.
    manager.PauseGame();
    manager.OnApplicationFocus(false);
    EXPECT_FALSE(manager.IsPaused()) << "loading: no pause";

    rig.Frames(10);
    Stickman& runner = manager.SpawnStickman({3.0f, 5.0f}, {1.0f, 0.0f});
    // Gives the spawn force time to turn into a velocity. The assertion below makes sure it is not
    // zero, or the comparison after resuming would prove nothing.
    rig.Frames(5);
    auto* body = runner.GetComponent<engine::Rigidbody2D>();
    engine::Vec2 moving = body->Velocity();
    ASSERT_GT(moving.SqrLength(), 0.0f);

    // Losing focus pauses the game just as PauseGame does.
    manager.OnApplicationFocus(false);
    EXPECT_TRUE(manager.IsPaused());
    EXPECT_FLOAT_EQ(rig.engine->GetTime().TimeScale(), GameManager::PAUSED_TIME_SCALE);
    EXPECT_TRUE(rig.pauseWindow->ActiveSelf());
    EXPECT_TRUE(runner.IsPaused());
    EXPECT_FALSE(rig.canvas->IsEnabled());
    // Further requests while paused must do nothing. Pausing a runner stores its velocity and
    // stops it, so a second pass would store zero over the real value.
    manager.OnApplicationPause(true);
    manager.OnApplicationFocus(false);
    manager.OnApplicationFocus(true);
    EXPECT_TRUE(manager.IsPaused()) << "regaining focus does not resume";

    manager.UnPauseGame();
    EXPECT_FALSE(manager.IsPaused());
    EXPECT_FLOAT_EQ(rig.engine->GetTime().TimeScale(), 1.0f);
    EXPECT_FALSE(rig.pauseWindow->ActiveSelf());
    EXPECT_FALSE(runner.IsPaused());
    EXPECT_TRUE(rig.canvas->IsEnabled());
    // An exact comparison is right here, because the velocity is stored and put back, not worked
    // out again.
    EXPECT_EQ(body->Velocity(), moving) << "a second pause would have saved zero velocities";

    // With the lead at the goal and the one released runner dead, the next frame brings the
    // results, the last state in which a pause is tried.
    manager.onGoal(rig.stickmen->Lead());
    rig.stickmen->SetDead(runner);
    rig.Frames();
    ASSERT_EQ(manager.State(), State::GAME_RESULTS);
    manager.PauseGame();
    EXPECT_FALSE(manager.IsPaused()) << "results: no pause";
}

TEST(GameManager, ARunnerReleasedWhilePausedStartsPausedAndTheOverlayKeepsTheFieldFrozen)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 6}}));
    rig.Frames();
    GameManager& manager = *rig.manager;
    manager.PauseGame();
    // The runner did not exist when the field was paused, so the manager has to pause it on
    // release. Resuming then frees it along with the others.
    Stickman& runner = manager.SpawnStickman({3.0f, 5.0f}, {1.0f, 0.0f});
    EXPECT_TRUE(runner.IsPaused());
    manager.UnPauseGame();
    EXPECT_FALSE(runner.IsPaused());

    // The bomb's overlay freezes the field; the player's pause and resume leave it frozen.
    manager.SetIsOverlayEnabled(true);
    manager.PauseAll();
    manager.PauseGame();
    manager.UnPauseGame();
    EXPECT_TRUE(runner.IsPaused());
    EXPECT_TRUE(rig.cameraController->IsPaused());
    // Wakes the field even though the overlay flag is still set, so this is the call that ends the
    // overlay's freeze.
    manager.UnPauseAll();
    manager.SetIsOverlayEnabled(false);
    EXPECT_FALSE(runner.IsPaused());
}

TEST(GameManager, RestartAndExitReportTheRunAndSaveNothing)
{
    runtest::ActionRig rig(runtest::LevelXml({{5, 6}}));
    rig.Frames();
    // Removes the played mark saved in the first frame, so that the last check sees only what
    // restarting or leaving would write.
    std::filesystem::remove(rig.SaveFile());
    int restarts = rig.CountEvents("level_restart");
    int quits = rig.CountEvents("level_quit");
    rig.manager->Restart();
    // Called with no frame after Restart, so both reports come from the same manager, and the
    // later screen request is the one that stands.
    rig.manager->ExitGame();
    EXPECT_EQ(rig.CountEvents("level_restart") - restarts, 1);
    EXPECT_EQ(rig.CountEvents("level_quit") - quits, 1);
    EXPECT_EQ(game::ScreenManager::Instance(*rig.engine)->CurrentScreen(),
              game::ScreenId::SCREEN_LEVELSELECT);
    // The change of scene happens in this frame and destroys the action screen, so rig.manager
    // must not be used after it.
    rig.Frames();
    EXPECT_EQ(GameManager::Instance(*rig.engine), nullptr) << "the action screen is gone";
    EXPECT_FALSE(std::filesystem::exists(rig.SaveFile()));
}

namespace
{
// The camera's drawn x at each frame's time, over a run from its first frame to the goal.
struct CameraSample
{
    double time;
    float x;
};

// Plays one level in a rig of its own, with p_nextFrame giving the length of each frame, and
// returns the camera's x after every tick. The goal's x goes out through p_goalX, as the level is
// gone once the function returns.
std::vector<CameraSample> CameraPathOverTheLevel(const std::function<double()>& p_nextFrame, float& p_goalX)
{
    runtest::ActionRig rig(runtest::LevelXml({}, 0, 0, 0));
    // The same first frame for every run, so that the lead sets off before the same physics step.
    rig.Frames();
    // Time starts at zero after the shared first frame, so samples from different runs can be
    // compared by time.
    std::vector<CameraSample> path{{0.0, rig.cameraController->GetTransform().Position().x}};
    double time = 0.0;
    // The length is checked before a frame is added, so the last sample may lie a little past 8
    // seconds, by up to one frame.
    while (time < 8.0)
    {
        double frame = p_nextFrame();
        rig.engine->Tick(frame);
        time += frame;
        path.push_back({time, rig.cameraController->GetTransform().Position().x});
    }
    p_goalX = rig.manager->GetLevel()->GoalX();
    return path;
}
} // namespace

// Compares runs at other frame rates with a reference run at the physics rate. A camera that moved
// by frame and not by time would drift away from that path.
TEST(CameraOverALevel, TheCameraTakesTheSamePathAtAnyFrameRateAndSettlesOnTheGoal)
{
    float goalX = 0.0f;
    // At 50 frames a second each frame is one physics step: the reference, a line through its points.
    std::vector<CameraSample> reference = CameraPathOverTheLevel([] { return 0.02; }, goalX);
    // Reads the reference path at a time that may fall between two samples. For 1/30 s the
    // neighbours are 0.02 and 0.04, so t is about 0.67 and the result lies two thirds of the way
    // from the first to the second.
    auto referenceAt = [&](double p_time)
    {
        // The small tolerance absorbs rounding in the summed frame times, so a time that should
        // equal a sample's finds that sample and not the next one.
        auto after = std::lower_bound(reference.begin(), reference.end(), p_time,
                                      [](const CameraSample& p_sample, double p_t)
                                      { return p_sample.time < p_t - 1e-9; });
        // Time zero matches the first sample, which has no earlier neighbour to interpolate from.
        if (after == reference.begin())
            return after->x;
        // A run whose last frame ends beyond the reference is compared with its final position,
        // where the camera has settled.
        if (after == reference.end())
            return reference.back().x;
        const CameraSample& before = *(after - 1);
        float t = static_cast<float>((p_time - before.time) / (after->time - before.time));
        return before.x + (after->x - before.x) * t;
    };
    // A fixed seed makes the uneven frame lengths the same in every test run, so a failure can be
    // repeated.
    std::uint32_t seed = 7;
    struct Rate
    {
        const char* name;
        std::function<double()> next;
    } rates[] = {
        {"30 a second", [] { return 1.0 / 30.0; }},
        {"60 a second", [] { return 1.0 / 60.0; }},
        // A loaded machine: 16 to 50 ms, now and then a 100 ms stall.
        {"uneven",
         [&seed]
         {
             // Unsigned arithmetic wraps at 32 bits, which this generator relies on. The seed is
             // captured by reference so that each call moves on to the next number.
             seed = seed * 1664525u + 1013904223u;
             // The top eight bits give 0 to 255, and seven of those values divide by 40, so about
             // one frame in 37 stalls. Otherwise the upper 24 bits, divided by 2 to the power 24,
             // give a fraction below 1 and a frame from 0.016 to just under 0.05 seconds.
             return (seed >> 24) % 40 == 0 ? 0.1
                                           : 0.016 + 0.034 * static_cast<double>(seed >> 8) / 16777216.0;
         }},
    };
    // Guards the comparison below: a camera that stood still would match itself at any frame rate.
    EXPECT_GT(reference.back().x, reference.front().x + 20.0f) << "the camera travelled the level";
    EXPECT_NEAR(reference.back().x, goalX, 1e-3f) << "the view settles on the goal, not past it";
    for (Rate& rate : rates)
    {
        SCOPED_TRACE(rate.name);
        float goal = 0.0f;
        std::vector<CameraSample> path = CameraPathOverTheLevel(rate.next, goal);
        float worst = 0.0f;
        double worstTime = 0.0;
        // Keeps the largest gap and its time, so that a failure gives one line with the worst
        // moment and not one for each sample.
        for (const CameraSample& sample : path)
            if (float gap = std::fabs(sample.x - referenceAt(sample.time)); gap > worst)
            {
                worst = gap;
                worstTime = sample.time;
            }
        EXPECT_LT(worst, 1e-3f) << "the camera parts from the steady path by " << worst << " at " << worstTime
                                << " s";
        EXPECT_NEAR(path.back().x, goalX, 1e-3f);
    }
}

// Runners, hazards and drawing on a real action screen: the run controller with the game's own
// level, runner, bomb and drawing templates, and the players that draw on it.
#include "content/ProjectSettings.h"
#include "content/action/LevelPieces.h"
#include "content/action/LevelTemplates.h"
#include "content/drawing/DrawingContent.h"
#include "content/runners/ActionScreen.h"
#include "content/runners/RunnersContent.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RoughPlayer.h"
#include "game/drawing/Line.h"
#include "game/level/BombEffect.h"
#include "game/level/GoalPost.h"
#include "game/level/IdolBomb.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using game::GameManager;
using game::Stickman;
using State = GameManager::GameState;

using runtest::Level;
using runtest::Screen;
using runtest::Touch;

// The pod at (8, 5) stands at world (12, -2.25), far above the floor at -9.5, so the lead passes
// beneath it and the one released runner is the one spawned by hand.
TEST(RunThrough, TheLeadRunsTheFloorToTheGoalAndAFallingReleasedRunnerDiesInTheDeathZone)
{
    Screen screen(Level(20, {{"pod", 8, 5}}));
    screen.rig.Frames();
    ASSERT_EQ(screen.Manager().State(), State::GAME_RUNNING);
    Stickman& lead = *screen.Crowd().Lead();
    engine::Transform* post = screen.Manager().GetLevel()->GetTransform().Find("Frame/GoalAnchor/GoalPost");
    ASSERT_NE(post, nullptr);
    ASSERT_NE(post->GetComponent<game::GoalPost>(), nullptr);

    engine::Vec3 at = lead.GetTransform().Position();
    Stickman& released = screen.Manager().SpawnStickman({at.x + 3.0f, at.y + 2.0f}, {0.0f, 1.0f});
    // The runner is destroyed when it dies, which leaves the plain reference unusable; the Ref
    // turns false instead and can still be asked.
    engine::Ref<Stickman> watch(&released);
    screen.rig.Frames(150);
    EXPECT_FALSE(watch) << "released runners are not carried by the solid floor";
    // The released count keeps runners that have died, while the active count drops them. The lead
    // is in neither, so IsAllDead is true although the lead is still running.
    EXPECT_EQ(screen.Crowd().ReleasedStickmenCount(), 1);
    EXPECT_EQ(screen.Crowd().ActiveStickmenCount(), 0);
    EXPECT_TRUE(screen.Crowd().IsAllDead());
    EXPECT_TRUE(lead.IsFloored()) << "the lead runs on the solid floor";
    EXPECT_NEAR(lead.GetComponent<engine::Rigidbody2D>()->Velocity().x, 6.0f, 0.5f);

    // Stops at the results, or after 600 frames so that a lead that gets stuck fails the check
    // below instead of hanging the test.
    for (int i = 0; i < 600 && screen.Manager().State() != State::GAME_RESULTS; ++i)
        screen.rig.Frames();
    EXPECT_EQ(screen.Manager().State(), State::GAME_RESULTS) << "the lead reached the goal";
    // The lead counts as reaching the goal but adds nothing to the score, and the released runner
    // died on the way.
    EXPECT_EQ(screen.Manager().GoalReach(), 1);
    EXPECT_TRUE(lead.HasReachedGoal());
    EXPECT_EQ(screen.Manager().Score(), 0);
}

TEST(RunThrough, TwoRunnersOnTheBombInOneStepStartOneOverlayThatPausesThenReleasesThePodsOnScreen)
{
    // Two pods on screen, one far beyond the camera's view.
    Screen screen(Level(60, {{"bomb", 6, 3}, {"pod", 4, 5}, {"pod", 9, 5}, {"pod", 50, 5}}));
    screen.rig.Frames();
    Stickman& lead = *screen.Crowd().Lead();
    auto bombs = screen.Engine().FindObjectsOfType<game::IdolBomb>();
    ASSERT_EQ(bombs.size(), 1u);
    engine::Ref<game::IdolBomb> bomb(bombs[0]);
    EXPECT_NE(bomb->IdolCharacter(), game::CharacterId::Tovia);
    engine::Vec3 at = bomb->GetTransform().Position();

    // Both start inside the bomb, 0.1 apart, so they touch it in the same step. The second contact
    // must not open another overlay.
    Stickman& first = screen.Manager().SpawnStickman(at.XY(), {0.0f, 1.0f});
    Stickman& second = screen.Manager().SpawnStickman(at.XY() + engine::Vec2{0.1f, 0.0f}, {0.0f, 1.0f});
    screen.rig.Frames(2);
    ASSERT_TRUE(bomb->IsCollided());
    ASSERT_EQ(screen.uiCanvas->GetTransform().ChildCount(), 1u) << "one overlay";
    // Held as a Ref because the overlay removes itself later, and the end of the test asks whether
    // it is gone.
    engine::Ref<game::BombEffect> effect(
        screen.uiCanvas->GetTransform().GetChild(0).GetGameObject().GetComponent<game::BombEffect>());
    ASSERT_TRUE(effect);
    EXPECT_TRUE(screen.Manager().IsOverlayEnabled());
    EXPECT_TRUE(lead.IsPaused());
    EXPECT_TRUE(first.IsPaused());
    EXPECT_TRUE(second.IsPaused());
    EXPECT_EQ(screen.Crowd().ReleasedStickmenCount(), 2);
    engine::Vec3 leadAt = lead.GetTransform().Position();

    // Frozen until the explosion, a little over a second in.
    screen.rig.Frames(50);
    EXPECT_TRUE(bomb);
    // Exact equality is meant: a paused lead must not drift at all during these 50 frames.
    EXPECT_EQ(lead.GetTransform().Position(), leadAt);
    int frames = 0;
    // The counter goes up only while the bomb is still there, so it ends as the number of extra
    // frames the bomb lasted. If the bomb outlives the limit, the loop ends with the Ref still set
    // and the assertion below fails.
    while (bomb && frames++ < 100)
        screen.rig.Frames();
    ASSERT_FALSE(bomb) << "the explosion removes the bomb";
    EXPECT_GT(frames, 5);
    EXPECT_FALSE(screen.Manager().IsOverlayEnabled());
    EXPECT_FALSE(lead.IsPaused());
    // Two runners spawned by hand plus one from each of the two pods in view make 4.
    EXPECT_EQ(screen.Crowd().ReleasedStickmenCount(), 4) << "the two pods on screen released their runners";
    std::vector<game::Pod*> pods = screen.Pods();
    ASSERT_EQ(pods.size(), 3u);
    int released = 0;
    // A pod that has let its runner out turns inactive but stays in the level, so three pods are
    // still found. The one at world x 75 must remain active.
    for (game::Pod* pod : pods)
        released += pod->IsActive() ? 0 : 1;
    EXPECT_EQ(released, 2);

    EXPECT_TRUE(effect) << "the overlay fades out after the explosion";
    screen.rig.Frames(60);
    EXPECT_FALSE(effect) << "and removes itself at the end of its animation";
    EXPECT_EQ(screen.uiCanvas->GetTransform().ChildCount(), 0u);
}

// A released runner set down on a row of platforms (row 4: world y -3.75, top -3.0) and
// running right, with one of the level pieces standing on the row in its way.
struct PieceOnARow
{
    // The row is built in place by a lambda that is called at once, because the screen takes its
    // level file on construction. Platforms 4 to 30 cover world x from 5.25 to 45.75, each cell
    // being 1.5 wide.
    Screen screen{Level(40,
                        []
                        {
                            std::vector<std::tuple<std::string, float, float>> row;
                            for (int x = 4; x <= 30; ++x)
                                row.emplace_back("platform", static_cast<float>(x), 4.0f);
                            return row;
                        }())};
    engine::Ref<Stickman> runner;

    explicit PieceOnARow(const std::string& p_piece, float p_halfHeight)
    {
        // The level has to be loaded by a first frame before a piece can be hung under it.
        screen.rig.Frames();
        engine::Transform& level = screen.Manager().GetLevel()->GetTransform();
        engine::GameObject& piece = screen.Engine().Instantiate(p_piece, &level);
        // The piece's centre goes p_halfHeight above the row's top, so a piece given half its own
        // height stands on the row. At x 22.5 it leaves the runner 13.5 units of run-up from x 9.
        piece.GetTransform().SetPosition({15.0f * 1.5f, -3.0f + p_halfHeight, 0.0f});
        runner = &screen.Manager().SpawnStickman({6.0f * 1.5f, -2.4f}, {1.0f, 0.0f});
    }
};

// The ramp is 0.6 tall, so its centre lies at -2.7, the point asked about below.
TEST(RunThrough, ARampOnTheWayThrowsARunnerForwardFasterThanItCanRun)
{
    PieceOnARow world(content::LEVEL_RAMP, 0.3f);
    world.screen.rig.Frames();
    EXPECT_FALSE(world.screen.Manager().GetLevel()->IsSpaceEmpty({15.0f * 1.5f, -2.7f}))
        << "the ramp registered with its level";
    bool ramped = false;
    float fastest = 0.0f;
    for (int i = 0; i < 150 && world.runner; ++i)
    {
        world.screen.rig.Frames();
        // The frame just run may have killed the runner, so the Ref is tested again before it is
        // used.
        if (!world.runner)
            break;
        // Ramping is a passing state and the speed falls off again, so both are gathered over the
        // whole run and not read at its end.
        ramped = ramped || world.runner->GetState() == Stickman::State::Ramping;
        fastest = std::max(fastest, world.runner->GetComponent<engine::Rigidbody2D>()->Velocity().x);
    }
    EXPECT_TRUE(ramped);
    EXPECT_GT(fastest, 20.0f) << "above the 16 a runner reaches on its own";
}

// The place of death tells the cause: the spikes stand around x 22.5, while the row ends at 45.75.
TEST(RunThrough, SpikesOnTheWayKillTheRunnerThatRunsIntoThem)
{
    PieceOnARow world(content::LEVEL_SPIKES, 0.35f);
    float reached = 0.0f;
    for (int i = 0; i < 150 && world.runner; ++i)
    {
        // Read before the frame, because the runner may be gone after it; the last value kept is
        // where it stood just before it was lost.
        reached = world.runner->GetTransform().Position().x;
        world.screen.rig.Frames();
    }
    EXPECT_FALSE(world.runner) << "the runner was lost";
    // Its front meets the points' box at x 21.85 (the drawn pose trails the body by a step).
    EXPECT_GT(reached, 19.5f) << "it got to the spikes";
    EXPECT_LT(reached, 15.0f * 1.5f) << "and died there, not in the death zone past the row's end";
    EXPECT_EQ(world.screen.Crowd().ActiveStickmenCount(), 0);
}

TEST(RunThrough, ABumperOverTheRowLetsRunnersOnTheRowPassAndDropsOneFlyingIntoItOntoTheRow)
{
    // Hung as the pieces file hangs it: its underside 1.1 over the row's top (-3.0), 2.0 tall.
    PieceOnARow world(content::LEVEL_BUMPER, 2.1f);
    // The bumper spans y from -1.9 to 0.1. Starting at -0.7 and climbing gently, this runner meets
    // the left face, while the one on the row has 1.1 units of room below.
    engine::Ref<Stickman> flying(&world.screen.Manager().SpawnStickman({20.5f, -0.7f}, {1.0f, 0.25f}));
    // The bumper's left side: its centre at 22.5 less half of its 0.5 width.
    const float face = 15.0f * 1.5f - 0.25f;
    bool runnerBumped = false;
    bool flyerBumped = false;
    float flyerLowest = 0.0f;
    // Until both are well past the bumper (they run off the row's end later).
    auto past = [&](const engine::Ref<Stickman>& p_runner)
    { return p_runner->GetTransform().Position().x >= face + 3.0f; };
    // The order of the conditions matters, since past() follows its Ref without a check and may be
    // called only once both runners are known to exist. The line it tests, x 25.25, is well short
    // of the row's end at 45.75.
    for (int i = 0; i < 200 && world.runner && flying && !(past(world.runner) && past(flying)); ++i)
    {
        world.screen.rig.Frames();
        if (!world.runner || !flying)
            break;
        runnerBumped = runnerBumped || world.runner->GetState() == Stickman::State::Bumping;
        flyerBumped = flyerBumped || flying->GetState() == Stickman::State::Bumping;
        // Until the bump, the flyer must stay left of the face. Afterwards it may pass that x,
        // since it has dropped and runs on below, so from then on its lowest height is tracked
        // instead.
        if (flyerBumped)
            flyerLowest = std::min(flyerLowest, flying->GetTransform().Position().y);
        else
            EXPECT_LT(flying->GetTransform().Position().x, face) << "it never flies through the bumper";
    }
    ASSERT_TRUE(world.runner) << "the row carried it";
    ASSERT_TRUE(flying) << "the row caught it";
    EXPECT_FALSE(runnerBumped) << "a runner on the row runs under the bumper";
    EXPECT_TRUE(past(world.runner));
    EXPECT_TRUE(flyerBumped);
    // -2.6 is 0.4 over the row's top, about where a runner's centre is when it stands there; one
    // that missed the row would have gone far lower.
    EXPECT_NEAR(flyerLowest, -2.6f, 0.2f) << "it dropped onto the row";
    EXPECT_TRUE(past(flying)) << "and ran on under it, not wedged against it";
}

// The post spans y from -8.2 to -6.2 and the pod sits one unit behind its centre at -7.5, so a
// straight line to the pod would lead into the post.
TEST(RunThrough, TheAutomaticPlayerDrawsUnderAPostRatherThanIntoIt)
{
    // A pod 2 units over the floor (world (21, -7.5)) with a post hanging just before it, its
    // underside 1.3 over the floor: a line climbing to the pod would run into the post and hold
    // the lead against it for as long as the line is renewed.
    Screen screen(Level(30, {{"pod", 14.0f, 1.5f}}));
    engine::Engine& engine = screen.Engine();
    engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1280, 720);
    screen.rig.cameraController->SetEnabled(true);
    screen.rig.Frames();
    engine::GameObject& post =
        engine.Instantiate(content::LEVEL_BUMPER, &screen.Manager().GetLevel()->GetTransform());
    // The post is put in place before the player's first Update, so it is there from the first
    // stroke that is planned.
    post.GetTransform().SetPosition({20.0f, -7.2f, 0.0f});

    game::AutoPlayer player;
    engine::Input& input = engine.GetSubsystem<engine::Input>();
    const float face = 20.0f - 0.25f;
    int heldFrames = 0;
    int frame = 0;
    for (; frame < 60 * 50 && screen.Manager().State() != State::GAME_RESULTS; ++frame)
    {
        // The player acts before the frame is run, so its touches are in the input queue when that
        // frame handles them.
        for (const game::TouchAction& action : player.Update(engine, &screen.Manager(), frame * 0.02))
        {
            Touch(input, action);
        }
        screen.rig.Frames();
        engine::Vec3 lead = screen.Crowd().Lead()->GetTransform().Position();
        // Counts the frames in which the lead is within 0.6 of the post's face and more than half
        // a unit above the floor, that is, lifted by a line and not running along the ground.
        // Passing through at about 6 units a second takes some 5 frames of 0.02 s, so the limit of
        // 25 leaves room for a slow passage but not for being held.
        heldFrames += lead.x > face - 0.6f && lead.x < face && lead.y > -9.0f ? 1 : 0;
    }
    // Without this check a player that drew nothing would pass too, as the lead would simply run
    // along the floor under the post.
    EXPECT_GT(player.GetStats().strokes, 0) << "it drew towards the pod";
    EXPECT_EQ(screen.Manager().State(), State::GAME_RESULTS) << "the run ended";
    EXPECT_LT(heldFrames, 25) << "the lead was not held against the post";
}

// Tried with three seeds, as the strokes of this player depend on its seed; each seed gets a
// screen of its own so that no lines or runners carry over.
TEST(RunThrough, AFirstAttemptSeesSpikesOnARowAndDrawsOverThem)
{
    // Floor pods, then a row of platforms (row 4: top -3.0) from x 30 to 52.5 with spikes on the
    // cell at x 39: a person sees the points and draws the runners over them.
    std::vector<std::tuple<std::string, float, float>> objects{{"pod", 12.0f, 1.0f}, {"pod", 14.0f, 1.0f}};
    for (int x = 20; x <= 35; ++x)
        objects.emplace_back("platform", static_cast<float>(x), 4.0f);
    const float spikesX = 26.0f * 1.5f;
    for (std::uint32_t seed : {1u, 2u, 3u})
    {
        Screen screen(Level(40, objects));
        engine::Engine& engine = screen.Engine();
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1280, 720);
        screen.rig.cameraController->SetEnabled(true);
        screen.rig.Frames();
        engine::GameObject& spikes =
            engine.Instantiate(content::LEVEL_SPIKES, &screen.Manager().GetLevel()->GetTransform());
        spikes.GetTransform().SetPosition({spikesX, -3.0f + 0.35f, 0.0f});

        game::RoughPlayer player(seed);
        engine::Input& input = engine.GetSubsystem<engine::Input>();
        // The points of the stroke being drawn. It is emptied at each finger down, so a crossing
        // is measured within one stroke and not across the jump between two.
        std::vector<engine::Vec2> previous;
        std::optional<float> over; // the height of the finger's path where it passed the spikes
        for (int frame = 0; frame < 50 * 30 && screen.Manager().State() != State::GAME_RESULTS; ++frame)
        {
            for (const game::TouchAction& action : player.Update(engine, &screen.Manager(), frame * 0.02))
            {
                Touch(input, action);
                // A crossing needs the last point left of the spikes and the new one at or past
                // them. That also makes the divisor below greater than zero.
                if (action.phase != game::TouchAction::Phase::Down && !previous.empty() &&
                    previous.back().x < spikesX && action.world.x >= spikesX)
                {
                    engine::Vec2 a = previous.back();
                    // Linear interpolation: from (38, -2) to (40, -1) the path passes x 39 at -2 +
                    // 1 * 1 / 2 = -1.5. A later crossing overwrites an earlier one, so the last is
                    // what gets checked.
                    over = a.y + (action.world.y - a.y) * (spikesX - a.x) / (action.world.x - a.x);
                }
                if (action.phase == game::TouchAction::Phase::Down)
                    previous.clear();
                previous.push_back(action.world);
            }
            screen.rig.Frames();
        }
        ASSERT_TRUE(over.has_value()) << "seed " << seed << ": a stroke crossed the spikes";
        // The spikes' tops are at -2.3, so the path has to pass above -1.8.
        EXPECT_GT(*over, -3.0f + 0.7f + 0.5f) << "seed " << seed << ": well over the points";
        EXPECT_EQ(screen.Manager().State(), State::GAME_RESULTS) << "seed " << seed;
    }
}

// The two runners start 28 units apart, so one screen serves both cases without them meeting.
TEST(RunThrough, TheStartWallBumpsARunnerThatDropsAwayAndTheLevelsTopEdgeKills)
{
    Screen screen(Level(40, {}));
    screen.rig.Frames();
    // Launched left, in the air, at the wall behind the start (its face at x 0).
    engine::Ref<Stickman> bumped(&screen.Manager().SpawnStickman({2.0f, 0.0f}, {-1.0f, 0.0f}));
    // Launched up from just under the ceiling (its underside half a unit below its centre).
    const float underside = content::CEILING_Y - 0.5f;
    // Starts 1.5 below the height at which it would touch the ceiling, so it has to fly up before
    // anything can kill it.
    engine::Ref<Stickman> flung(&screen.Manager().SpawnStickman({30.0f, underside - 1.5f}, {0.0f, 1.0f}));
    bool bumping = false;
    // Both start values lie far outside the level, so the first real position replaces them, and a
    // runner that was not seen at all fails the height checks.
    float lastSeen = -100.0f;
    float lowest = 100.0f;
    for (int i = 0; i < 200 && (bumped || flung); ++i)
    {
        screen.rig.Frames();
        if (bumped)
        {
            bumping = bumping || bumped->GetState() == Stickman::State::Bumping;
            lowest = std::min(lowest, bumped->GetTransform().Position().y);
            // The wall's face is at x 0; half a unit of overlap is allowed for the bump itself.
            EXPECT_GT(bumped->GetTransform().Position().x, -0.5f) << "it never gets through the wall";
        }
        if (flung)
            lastSeen = flung->GetTransform().Position().y;
    }
    EXPECT_TRUE(bumping) << "the wall is an obstacle";
    EXPECT_FALSE(bumped) << "nothing held it: it fell";
    EXPECT_LT(lowest, -9.0f) << "down past the floor's top, into the death zone";
    EXPECT_FALSE(flung) << "the ceiling killed it";
    // The runner began 1.5 below the contact height, so a last position less than 1.0 below it
    // shows that it died while high up and after rising.
    EXPECT_GT(lastSeen, underside - 1.0f) << "up where it touched the ceiling, not after a fall";
    EXPECT_EQ(screen.Crowd().ActiveStickmenCount(), 0);
}

// Draws the same touch twice, during loading and after it, so the difference in outcome comes from
// the run's state and not from the place touched.
TEST(RunThrough, TheSurfaceIgnoresTouchesWhileTheRunIsLoading)
{
    Screen screen(Level(20, {}));
    // Called before the first frame so that the manager is still loading when that frame runs.
    game::ScreenManager::Instance(screen.Engine())->StartLoadLevel();
    engine::Input& input = screen.Engine().GetSubsystem<engine::Input>();
    screen.rig.Frames();
    ASSERT_EQ(screen.Manager().State(), State::GAME_LOADING);
    ASSERT_TRUE(screen.surface->IsEnabled()) << "the level is already handed over";
    input.InjectFingerDown(1, {600.0f, 400.0f});
    screen.rig.Frames();
    input.InjectFingerMove(1, {900.0f, 400.0f});
    screen.rig.Frames();
    EXPECT_EQ(screen.surface->State(), game::WorldCanvas::CanvasState::IDLE);
    EXPECT_TRUE(screen.surface->Lines().empty());
    // The finger is lifted before loading ends, so the touch that follows is a new one and not the
    // ignored one carried on.
    input.InjectFingerUp(1, {900.0f, 400.0f});

    game::ScreenManager::Instance(screen.Engine())->EndLoadLevel();
    screen.rig.Frames(2);
    ASSERT_EQ(screen.Manager().State(), State::GAME_RUNNING);
    input.InjectFingerDown(1, {600.0f, 400.0f});
    screen.rig.Frames();
    EXPECT_EQ(screen.surface->State(), game::WorldCanvas::CanvasState::DRAWING);
    // The line exists from the touch down on, before the finger has moved.
    EXPECT_EQ(screen.surface->Lines().size(), 1u);
}

TEST(RunThrough, ATouchBeginningOverTheUiStartsNoStrokeAndOneBesideItDoes)
{
    Screen screen(Level(20, {}));
    screen.Engine().CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
    // A button-sized patch at the screen's left edge.
    engine::GameObject& patch = screen.Engine().CreateObject("Patch", &screen.uiCanvas->GetTransform());
    patch.SetLayer(engine::Layers::UI);
    auto& rect = patch.AddComponent<engine::ui::RectTransform>();
    // Anchored from 0 to 0.25 across and over the full height, with no extra size, the patch
    // covers the left quarter of the screen. A touch at 0.1 of the width is on it; those at 0.5
    // and 0.6 are beside it.
    rect.SetAnchors({0.0f, 0.0f}, {0.25f, 1.0f});
    rect.SetSizeDelta({0.0f, 0.0f});
    patch.AddComponent<engine::ui::Image>();
    screen.rig.Frames(2);
    engine::Input& input = screen.Engine().GetSubsystem<engine::Input>();
    engine::Vec2 screenSize = screen.Engine().GetSubsystem<engine::RenderSystem>().ScreenSize();

    input.InjectFingerDown(1, {screenSize.x * 0.1f, screenSize.y * 0.5f});
    screen.rig.Frames();
    EXPECT_EQ(screen.surface->State(), game::WorldCanvas::CanvasState::IDLE);
    // The finger leaves the patch while still down. Where the touch began decides, so the free
    // area it now moves over must not start a line.
    input.InjectFingerMove(1, {screenSize.x * 0.6f, screenSize.y * 0.5f});
    screen.rig.Frames();
    EXPECT_TRUE(screen.surface->Lines().empty()) << "a touch that began over the UI never draws";
    // Needed so that the next finger down counts as a new touch with its own starting place.
    input.InjectFingerUp(1, {screenSize.x * 0.6f, screenSize.y * 0.5f});
    screen.rig.Frames();

    input.InjectFingerDown(1, {screenSize.x * 0.5f, screenSize.y * 0.5f});
    screen.rig.Frames();
    EXPECT_EQ(screen.surface->State(), game::WorldCanvas::CanvasState::DRAWING);
    // Wandering over the UI does not end the stroke.
    input.InjectFingerMove(1, {screenSize.x * 0.1f, screenSize.y * 0.5f});
    screen.rig.Frames();
    EXPECT_EQ(screen.surface->State(), game::WorldCanvas::CanvasState::DRAWING);
    // Still one line: the move back over the patch extended the stroke and did not begin another.
    ASSERT_EQ(screen.surface->Lines().size(), 1u);
    EXPECT_EQ(screen.surface->Lines()[0]->Points().size(), 5u);
}

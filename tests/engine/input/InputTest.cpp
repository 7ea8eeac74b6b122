/*
 * Feeds raw finger, mouse and key events to Input through its Inject calls and checks the state
 * visible after each Tick. Injected events queue up until the input step; one that would hide an
 * earlier change, such as an up right after its down, waits for a later frame. What a check sees
 * thus depends on how many frames have passed, so adding or removing a Frame call shifts
 * everything after it. Touches, mouse buttons and keys follow the same pattern.
 */
#include "engine/input/Input.h"

#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class InputFrames : public ::testing::Test
{
  protected:
    void Frame() { engine.Tick(1.0 / 60.0); }
    // Takes a position in the touch list, not a finger id; the two can differ once fingers have
    // come and gone.
    TouchPhase Phase(int p_index = 0) const { return input.GetTouch(p_index).phase; }

    // Must stay declared ahead of input, whose initializer uses it.
    Engine engine;
    Input& input = engine.GetSubsystem<Input>();
};
} // namespace

TEST_F(InputFrames, FingerGoesThroughBeganMovedStationaryEnded)
{
    input.InjectFingerDown(77, {10, 20});
    EXPECT_EQ(input.TouchCount(), 0) << "nothing changes before the input step";
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0) << "platform ids become small ids";
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{10, 20}));

    input.InjectFingerMove(77, {15, 20});
    // Both moves fall into one frame and merge into a single delta: from (10,20) to (18,24) is
    // (8,4).
    input.InjectFingerMove(77, {18, 24});
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Moved);
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{8, 4}));

    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Stationary) << "no move this frame";
    EXPECT_EQ(input.GetTouch(0).deltaPosition, (Vec2{0, 0}));

    input.InjectFingerMove(77, {18, 24}); // reported but not moved
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Stationary);

    // The up event brings its own position, so the touch ends at x = 20 although the last move
    // left it at 18.
    input.InjectFingerUp(77, {20, 24});
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{20, 24}));
    // An ended touch stays listed for one frame and is then dropped.
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFrames, EveryMoveOfAFrameIsKeptInOrder)
{
    input.InjectFingerDown(3, {0, 0});
    Frame();
    input.InjectFingerMove(3, {4, 1});
    input.InjectFingerMove(3, {4, 1}); // reported again, not moved
    input.InjectFingerMove(3, {9, 7});
    // The release position counts as a last move and the repeated (4,1) is left out, so these four
    // events leave three entries.
    input.InjectFingerUp(3, {12, 7});
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).moves, (std::vector<Vec2>{{4, 1}, {9, 7}, {12, 7}}));
    input.InjectFingerDown(3, {1, 1});
    Frame();
    EXPECT_TRUE(input.GetTouch(0).moves.empty()) << "a frame's moves go with it";
}

TEST_F(InputFrames, TapInsideOneFrameIsSeenBeganThenEnded)
{
    input.InjectFingerDown(5, {1, 1});
    input.InjectFingerMove(5, {2, 2});
    // Applying the up at once would hide the Began phase, so it is held for the next frame
    // together with its position (3,3).
    input.InjectFingerUp(5, {3, 3});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{2, 2})) << "the move in the same frame applies";
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{3, 3}));
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFrames, FingerIdsAreTheLowestFreeAndMultiTouchCanBeOff)
{
    input.InjectFingerDown(100, {0, 0});
    input.InjectFingerDown(200, {5, 5});
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(1).fingerId, 1);
    input.InjectFingerUp(100, {0, 0});
    // The first frame shows finger 100 as Ended; the second drops it and frees id 0. Finger 200
    // then moves to index 0 but keeps id 1.
    Frame();
    Frame();
    input.InjectFingerDown(300, {9, 9});
    Frame();
    ASSERT_EQ(input.TouchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).fingerId, 1) << "touches stay in the order their fingers went down";
    EXPECT_EQ(input.GetTouch(1).fingerId, 0) << "the freed id 0 is reused";

    Engine single;
    Input& only = single.GetSubsystem<Input>();
    only.SetMultiTouchEnabled(false);
    only.InjectFingerDown(1, {0, 0});
    only.InjectFingerDown(2, {5, 5});
    single.Tick(0.016);
    ASSERT_EQ(only.TouchCount(), 1);
    only.InjectFingerUp(1, {0, 0});
    only.InjectFingerMove(2, {6, 6});
    single.Tick(0.016);
    single.Tick(0.016);
    EXPECT_EQ(only.TouchCount(), 0) << "a finger ignored while another was down stays ignored";
    // Finger 2 has no touch to end. Finger 3 is a fresh press with nothing tracked, so it is
    // accepted and gets id 0.
    only.InjectFingerUp(2, {6, 6});
    only.InjectFingerDown(3, {7, 7});
    single.Tick(0.016);
    ASSERT_EQ(only.TouchCount(), 1);
    EXPECT_EQ(only.GetTouch(0).fingerId, 0);
}

TEST_F(InputFrames, MouseButtonFramesAndTheMouseStandingInForTouchZero)
{
    // While the mouse stands in for touch, which is the default, the left button drives the button
    // state and a touch with id 0 at the same time.
    input.InjectMouseButton(0, true, {40, 30});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(input.MousePosition(), (Vec2{40, 30}));
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);

    input.InjectMouseMove({50, 30});
    Frame();
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.GetMouseButton(0));
    EXPECT_EQ(Phase(), TouchPhase::Moved);

    input.InjectMouseButton(0, false, {50, 30});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    EXPECT_FALSE(input.GetMouseButton(0));
    EXPECT_EQ(Phase(), TouchPhase::Ended);

    // A click inside one frame: down this frame, up the next.
    input.InjectMouseButton(1, true, {1, 1});
    input.InjectMouseButton(1, false, {1, 1});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(1));
    EXPECT_FALSE(input.GetMouseButtonUp(1));
    Frame();
    EXPECT_TRUE(input.GetMouseButtonUp(1));
    EXPECT_FALSE(input.GetMouseButtonDown(1));
    EXPECT_EQ(input.TouchCount(), 0) << "only the left button acts as a finger";

    // Turns off just the touch made from the mouse; the button state still works.
    input.SetMouseStandsInForTouch(false);
    input.InjectMouseButton(0, true, {1, 1});
    Frame();
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFrames, AClickWhileAFingerHoldsTheScreenWaitsForItAndIsNotLost)
{
    // One tracked finger (as the game plays); another finger (the automatic player's) draws.
    input.SetMultiTouchEnabled(false);
    input.InjectFingerDown(1, {300, 300});
    Frame();
    // While the finger is down the whole click is held back: it changes neither the button state
    // nor the touch list, and MousePressWaiting is the only sign of it.
    input.InjectMouseButton(0, true, {20, 700});
    input.InjectMouseButton(0, false, {20, 700});
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{300, 300})) << "the drawing finger stays touch 0";
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    EXPECT_TRUE(input.MousePressWaiting());

    input.InjectFingerUp(1, {310, 300});
    input.InjectFingerDown(1, {320, 300}); // the finger comes back at once: the click goes first
    // Three frames follow: the finger's up shows Ended, the waiting click becomes touch 0 as
    // Began, and its release shows Ended. The finger's new down at (320,300) queues behind the
    // click.
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).position, (Vec2{20, 700})) << "the click is touch 0 now";
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_FALSE(input.MousePressWaiting());
    Frame();
    EXPECT_EQ(Phase(), TouchPhase::Ended);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
}

TEST_F(InputFrames, SynthesizedEventsAreNotSeenTwice)
{
    // A real touch, and the mouse events the platform makes from it.
    input.InjectFingerDown(9, {10, 10});
    input.Inject(
        {.type = InputEvent::Type::MouseButtonDown, .position = {10, 10}, .button = 0, .synthesized = true});
    Frame();
    EXPECT_EQ(input.TouchCount(), 1) << "one finger, not a second one from the mouse copy";
    EXPECT_FALSE(input.GetMouseButtonDown(0));
    // The mouse events never lead a touch of their own either.
    input.Inject(
        {.type = InputEvent::Type::FingerDown, .finger = 1, .position = {3, 3}, .synthesized = true});
    // Finger 9 is still held, so the count of 1 is its own touch and the flagged finger added
    // none.
    Frame();
    EXPECT_EQ(input.TouchCount(), 1);
}

TEST_F(InputFrames, KeysAndTheBackKey)
{
    input.InjectKey(KeyCode::Escape, true);
    // A down for a key already held is not a new press; if it were queued as one, BackKeyDown
    // would be true again in the next frame.
    input.InjectKey(KeyCode::Escape, true); // repeat
    Frame();
    EXPECT_TRUE(input.BackKeyDown());
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
    EXPECT_TRUE(input.AnyKeyDown());
    Frame();
    EXPECT_FALSE(input.BackKeyDown());
    EXPECT_TRUE(input.GetKey(KeyCode::Escape));
    // Release and new press arrive together. The up applies in this frame and the down in the
    // next, so neither edge is lost.
    input.InjectKey(KeyCode::Escape, false);
    input.InjectKey(KeyCode::Escape, true);
    Frame();
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Escape));
    EXPECT_FALSE(input.GetKeyDown(KeyCode::Escape)) << "the second press waits for the next frame";
    Frame();
    EXPECT_TRUE(input.GetKeyDown(KeyCode::Escape));
}

TEST_F(InputFrames, FocusLossCancelsTouchesAndReleasesEverything)
{
    input.InjectFingerDown(1, {0, 0});
    // Button 2 makes no touch, so the finger stays the sole entry in the touch list.
    input.InjectMouseButton(2, true, {0, 0});
    input.InjectKey(KeyCode::Space, true);
    Frame();
    // The finger ends as Canceled instead of Ended, while the held button and key report ordinary
    // releases.
    input.InjectCancelAll();
    Frame();
    ASSERT_EQ(input.TouchCount(), 1);
    EXPECT_EQ(Phase(), TouchPhase::Canceled);
    EXPECT_TRUE(input.GetMouseButtonUp(2));
    EXPECT_FALSE(input.GetMouseButton(2));
    EXPECT_TRUE(input.GetKeyUp(KeyCode::Space));
    input.InjectFingerUp(1, {0, 0}); // the late release finds nothing to end
    Frame();
    EXPECT_EQ(input.TouchCount(), 0);
}

TEST_F(InputFrames, ObserverSeesEventsInTheFrameTheyApply)
{
    std::vector<std::pair<long, InputEvent::Type>> seen;
    // The observer is called when an event applies, not when it is injected. Recording the frame
    // number shows this: both events are injected before frame 1, but the up is seen in frame 2.
    input.SetEventObserver([&](const InputEvent& p_event)
                           { seen.emplace_back(engine.GetTime().FrameCount(), p_event.type); });
    input.InjectFingerDown(1, {0, 0});
    input.InjectFingerUp(1, {0, 0});
    Frame();
    Frame();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], std::make_pair(1L, InputEvent::Type::FingerDown));
    EXPECT_EQ(seen[1], std::make_pair(2L, InputEvent::Type::FingerUp))
        << "a replay records the up one frame later";
    EXPECT_THROW(input.GetTouch(5), std::out_of_range);
}

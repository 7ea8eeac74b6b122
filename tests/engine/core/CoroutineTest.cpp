/*
 * Runs coroutines on a component and checks on which frame they resume. Waiter's coroutines leave
 * traces in its fields, and the tests compare those after each Tick. A started coroutine runs at
 * once to its first wait, and from then on moves forward during ticks until it finishes, is
 * stopped, or its object is deactivated.
 */
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
class Waiter : public Component
{
  public:
    // Negative means not resumed yet; the loop in the scaled-time test relies on it.
    double resumedAt = -1.0;
    long resumedFrame = -1;
    int steps = 0;

    Coroutine Wait(double p_seconds)
    {
        co_await WaitForSeconds{p_seconds};
        resumedAt = GetTime().TimeSinceStart();
        resumedFrame = GetTime().FrameCount();
    }
    Coroutine Child()
    {
        ++steps;
        co_await NextFrame{};
        ++steps;
    }
    Coroutine Parent()
    {
        co_await Child();
        ++steps;
        co_await WaitForSecondsRealtime{0.1};
        ++steps;
    }
    Coroutine Forever()
    {
        for (;;)
        {
            ++steps;
            co_await NextFrame{};
        }
    }
};
} // namespace

class CoroutineWait : public ::testing::TestWithParam<float>
{
};

TEST_P(CoroutineWait, HalfSecondOfScaledTime)
{
    const float scale = GetParam();
    Engine engine;
    engine.GetTime().SetTimeScale(scale);
    auto& waiter = engine.CreateObject("w").AddComponent<Waiter>();
    // Frames sized so that each one is 1/60 s of scaled time.
    const double frame = (1.0 / 60.0) / scale;
    // A scale of 0.0001 would ask for frames of about 167 s, so the delta is limited here first.
    // The scaled time per frame is then computed from what the engine will really use, and the
    // wait takes far more frames.
    const double unclampedFrame = std::min(frame, Time::MAXIMUM_DELTA);
    const double scaledPerFrame = unclampedFrame * scale;
    waiter.StartCoroutine(waiter.Wait(0.5));
    long frames = 0;
    // The frame limit turns a wait that never ends into a failed check instead of a hang.
    while (waiter.resumedAt < 0.0 && frames < 2'000'000)
    {
        engine.Tick(unclampedFrame);
        ++frames;
    }
    // At scale 1 the wait takes about 30 frames. The margin is just over one frame, since resuming
    // can fall on either side of the exact boundary.
    EXPECT_NEAR(frames * scaledPerFrame, 0.5, scaledPerFrame * 1.01)
        << "resumes on the first frame past 0.5 s";
    EXPECT_GE(waiter.resumedAt + 1e-6, 0.5);
}

INSTANTIATE_TEST_SUITE_P(TimeScales, CoroutineWait, ::testing::Values(1.0f, 0.5f, 0.0001f));

TEST(Coroutines, AwaitingAChildAndRealtimeWaits)
{
    Engine engine;
    engine.GetTime().SetTimeScale(0.0f);
    auto& waiter = engine.CreateObject("w").AddComponent<Waiter>();
    waiter.StartCoroutine(waiter.Parent());
    EXPECT_EQ(waiter.steps, 1) << "runs at once up to the child's first wait";
    engine.Tick(0.05);
    EXPECT_EQ(waiter.steps, 3) << "child finished, parent went on to its realtime wait";
    // The realtime wait began during the previous tick, at 0.05 s. This tick brings it to half of
    // its 0.1 s and the next one completes it.
    engine.Tick(0.05);
    EXPECT_EQ(waiter.steps, 3);
    engine.Tick(0.05);
    EXPECT_EQ(waiter.steps, 4) << "realtime waits ignore the time scale of 0";
}

TEST(Coroutines, StopAndDeactivationEndThem)
{
    Engine engine;
    GameObject& object = engine.CreateObject("w");
    auto& waiter = object.AddComponent<Waiter>();
    CoroutineId id = waiter.StartCoroutine(waiter.Forever());
    engine.Tick(0.01);
    // One step when it was started and one from the tick.
    EXPECT_EQ(waiter.steps, 2);
    waiter.StopCoroutine(id);
    EXPECT_FALSE(waiter.IsCoroutineRunning(id));
    engine.Tick(0.01);
    EXPECT_EQ(waiter.steps, 2);

    waiter.StartCoroutine(waiter.Forever());
    object.SetActive(false);
    object.SetActive(true);
    engine.Tick(0.01);
    // Starting it again made the third step at once. Had it outlived the deactivation, this tick
    // would have made a fourth.
    EXPECT_EQ(waiter.steps, 3) << "deactivation stopped it";
}

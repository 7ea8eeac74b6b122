// The --debug frame-time readout: its figures over each half second, and where it draws.
#include "engine/ui/FrameRateReadout.h"

#include "content/kit/Fonts.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Only the interval and the update cost are given; the rest of the timing keeps whatever a default
// FrameTiming holds.
FrameTiming Frame(long p_frame, double p_interval, double p_tick)
{
    FrameTiming timing;
    timing.frame = p_frame;
    timing.interval = p_interval;
    timing.costs.update = p_tick;
    return timing;
}
} // namespace

TEST(FrameRateReadout, FormatsRateMeanSlowestAndTick)
{
    EXPECT_EQ(ui::FrameRateReadout::Format(30, 0.5, 0.02, 0.06),
              "60 fps  16.7 ms  slowest 20.0 ms  tick 2.0 ms");
    // The last argument is the sum of the ticks, not their mean: 5 frames in 0.5 s give 10 fps and
    // 100 ms each, and 0.5 s of ticks over 5 frames gives 100 ms. The slowest frame is printed as
    // passed, 0.25 s as 250 ms.
    EXPECT_EQ(ui::FrameRateReadout::Format(5, 0.5, 0.25, 0.5),
              "10 fps  100.0 ms  slowest 250.0 ms  tick 100.0 ms");
    // No frames or no elapsed time would leave a rate or a mean to divide by zero, so both give an
    // empty text.
    EXPECT_EQ(ui::FrameRateReadout::Format(0, 0.5, 0.0, 0.0), "");
    EXPECT_EQ(ui::FrameRateReadout::Format(3, 0.0, 0.0, 0.0), "");
}

TEST(FrameRateReadout, ShowsEachHalfSecondOfFramesAndDrawsInTheTopLeftCorner)
{
    Engine engine;
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(640, 360);
    // On a white background a red channel of 255 means nothing was drawn at that pixel.
    render.SetEmptyColor(Color::White());
    {
        // The inner block ends the readout's life before the last render, which checks that its
        // drawing goes with it.
        ui::FrameRateReadout readout(engine, content::TitleFont());
        long frame = 0;
        // Nothing is shown before half a second of frames has gone by.
        for (int i = 0; i < 29; ++i)
            readout.Record(Frame(++frame, 1.0 / 60.0, 0.004));
        EXPECT_EQ(readout.Text(), "");
        render.RenderFrame();
        EXPECT_EQ(render.CaptureScreenshot().At(4, 4)[0], 255) << "no readout drawn yet";

        // 29 frames make about 0.483 s; this one brings the sum to 0.51 s, clear of any rounding
        // at the half-second mark, and is also the slowest.
        readout.Record(Frame(++frame, 1.0 / 60.0 + 0.01, 0.004));
        EXPECT_EQ(readout.Text(),
                  ui::FrameRateReadout::Format(30, 30.0 / 60.0 + 0.01, 1.0 / 60.0 + 0.01, 30 * 0.004));
        // The next half second starts afresh: a slow frame before does not stay the slowest.
        for (int i = 0; i < 5; ++i)
            readout.Record(Frame(++frame, 0.1, 0.05));
        EXPECT_EQ(readout.Text(), ui::FrameRateReadout::Format(5, 0.5, 0.1, 0.25));

        render.RenderFrame();
        Image shot = render.CaptureScreenshot();
        EXPECT_LT(shot.At(4, 4)[0], 200) << "the readout's dark box in the top-left corner";
        EXPECT_EQ(shot.At(620, 340)[0], 255) << "the rest of the frame untouched";
    }
    render.RenderFrame();
    EXPECT_EQ(render.CaptureScreenshot().At(4, 4)[0], 255) << "a readout gone draws nothing";
}

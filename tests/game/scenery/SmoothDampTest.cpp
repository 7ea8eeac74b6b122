/*
 * Checks single steps of SmoothDamp against a table, then a long run, the Vec3 form and a zero
 * smooth time. Velocity is both input and output: a call reads it and writes the new value back,
 * so a run of frames has to keep passing the same variable.
 */
#include "game/scenery/SmoothDamp.h"

#include <gtest/gtest.h>

using game::SMOOTH_DAMP_NO_LIMIT;
using game::SmoothDamp;

// Expected values worked out in double precision from the critically damped step.
TEST(SmoothDamp, StepsMatchTheTable)
{
    struct Case
    {
        const char* name;
        float current, target, velocity, smoothTime, maxSpeed, deltaTime;
        float output, newVelocity;
    };
    // The speed limit caps the distance used in the step at maxSpeed * smoothTime. In the third
    // row that is 4 * 1.0 = 4, so the step heads for 94 instead of 100 and gives 90.003.
    const Case cases[] = {
        {"follow from rest", 0, 10, 0, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f, 0.0464643f, 5.534354f},
        {"follow with velocity", 5, 20, 12, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f, 5.2505039f, 18.05417f},
        {"speed limit moves the target closer", 90, 100, 0, 1.0f, 4, 0.02f, 90.0030094f, 0.3074608f},
        {"speed limit while moving", 95, 100, 3, 1.0f, 3, 0.02f, 95.0599060f, 2.9977429f},
        {"passing the target lands on it", 9.99f, 10, 50, 0.33f, SMOOTH_DAMP_NO_LIMIT, 0.1f, 10.0f, 0.0f},
        {"backwards", 10, 0, 0, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f, 9.9535357f, -5.534354f},
        {"zero frame time changes nothing", 3, 10, 2, 0.33f, SMOOTH_DAMP_NO_LIMIT, 0.0f, 3.0f, 2.0f},
        {"on the target, still moving", 10, 10, 4, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f, 10.0602691f,
         3.2508795f},
        {"negative limit adds no pull", 0, 10, 2, 1.0f, -5, 0.02f, 0.0384326f, 1.8447649f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A copy, because the case is const and the call overwrites its velocity argument.
        float velocity = c.velocity;
        float output = SmoothDamp(c.current, c.target, velocity, c.smoothTime, c.maxSpeed, c.deltaTime);
        EXPECT_NEAR(output, c.output, 2e-5f);
        EXPECT_NEAR(velocity, c.newVelocity, 2e-4f);
    }
}

TEST(SmoothDamp, ArrivesWithoutOvershootAndActsPerAxis)
{
    float position = 0.0f;
    float velocity = 0.0f;
    float highest = 0.0f;
    // 600 frames of 1/60 s are 10 s, about 30 smooth times, which leaves ample time to arrive.
    for (int frame = 0; frame < 600; ++frame)
    {
        position = SmoothDamp(position, 10.0f, velocity, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f);
        // Keeps the peak of the whole run, since the final position alone would hide an overshoot
        // that came back.
        highest = std::max(highest, position);
    }
    EXPECT_LE(highest, 10.0f);
    EXPECT_NEAR(position, 10.0f, 1e-3f);

    // Each axis is its own one-dimensional step (the limit is per axis, not on the length).
    engine::Vec3 velocity3{0.0f, 0.0f, 4.0f};
    engine::Vec3 out = SmoothDamp({0, 5, 10}, {10, 0, 10}, velocity3, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f);
    float vx = 0.0f, vy = 0.0f, vz = 4.0f;
    EXPECT_FLOAT_EQ(out.x, SmoothDamp(0, 10, vx, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f));
    EXPECT_FLOAT_EQ(out.y, SmoothDamp(5, 0, vy, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f));
    EXPECT_FLOAT_EQ(out.z, SmoothDamp(10, 10, vz, 0.33f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f));
    // Compared only after the three scalar calls above, which turn vx, vy and vz from start values
    // into results.
    EXPECT_FLOAT_EQ(velocity3.x, vx);
    EXPECT_FLOAT_EQ(velocity3.y, vy);
    EXPECT_FLOAT_EQ(velocity3.z, vz);
}

TEST(SmoothDamp, ZeroSmoothTimeStaysFinite)
{
    float velocity = 0.0f;
    // With no smoothing time, one frame must cover the whole way from 0 to 5.
    float output = SmoothDamp(0.0f, 5.0f, velocity, 0.0f, SMOOTH_DAMP_NO_LIMIT, 1 / 60.0f);
    EXPECT_TRUE(std::isfinite(output));
    EXPECT_TRUE(std::isfinite(velocity));
    EXPECT_NEAR(output, 5.0f, 1e-3f);
}

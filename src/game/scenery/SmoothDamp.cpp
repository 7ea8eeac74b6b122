/*
 * Eases a value towards a target as a damped spring whose only memory is the caller's velocity.
 * The scalar overload limits the distance, decays it over the time step and catches a step past
 * the target; the vector overload runs it once per axis.
 */
#include "game/scenery/SmoothDamp.h"

#include <algorithm>

namespace game
{

namespace
{
// A zero smooth time would divide by zero; this is "arrive at once" in practice.
constexpr float MIN_SMOOTH_TIME = 0.0001f;
} // namespace

float SmoothDamp(float p_current, float p_target, float& p_velocity, float p_smoothTime, float p_maxSpeed,
                 float p_deltaTime)
{
    float smoothTime = std::max(MIN_SMOOTH_TIME, p_smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * p_deltaTime;
    // Approximates exp(-x) without calling it: x = 1 gives 1 / 2.715, about 0.368.
    float e = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);

    // A negative limit cannot mean anything but "do not add speed".
    float maxChange = std::max(0.0f, p_maxSpeed * smoothTime);
    float change = std::clamp(p_current - p_target, -maxChange, maxChange);
    float limitedTarget = p_current - change;

    float temp = (p_velocity + omega * change) * p_deltaTime;
    p_velocity = (p_velocity - omega * temp) * e;
    float output = limitedTarget + (change + temp) * e;

    // Tested against the real target, not the limited one. Both sides true is a rise past it, both
    // false a fall to or below it.
    if ((p_target - p_current > 0.0f) == (output > p_target))
    {
        output = p_target;
        p_velocity = 0.0f;
    }
    return output;
}

engine::Vec3 SmoothDamp(engine::Vec3 p_current, engine::Vec3 p_target, engine::Vec3& p_velocity,
                        float p_smoothTime, float p_maxSpeed, float p_deltaTime)
{
    return {SmoothDamp(p_current.x, p_target.x, p_velocity.x, p_smoothTime, p_maxSpeed, p_deltaTime),
            SmoothDamp(p_current.y, p_target.y, p_velocity.y, p_smoothTime, p_maxSpeed, p_deltaTime),
            SmoothDamp(p_current.z, p_target.z, p_velocity.z, p_smoothTime, p_maxSpeed, p_deltaTime)};
}

} // namespace game

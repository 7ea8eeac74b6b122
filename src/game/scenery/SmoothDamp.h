#pragma once
// Critically damped easing towards a moving target: arrives after about the smooth time,
// never overshoots, and keeps its velocity between calls so that a target that keeps moving
// is followed without jerks.
#include "engine/core/Math.h"

#include <limits>

namespace game
{

/// No speed limit for SmoothDamp.
inline constexpr float SMOOTH_DAMP_NO_LIMIT = std::numeric_limits<float>::infinity();

/// One step of p_deltaTime seconds from p_current towards p_target. p_velocity is the caller's
/// state, read and updated. The change per step is limited to p_maxSpeed * p_smoothTime; when
/// the step would pass the target it lands on it with velocity 0.
float SmoothDamp(float p_current, float p_target, float& p_velocity, float p_smoothTime, float p_maxSpeed,
                 float p_deltaTime);

/// The same on x, y and z independently.
engine::Vec3 SmoothDamp(engine::Vec3 p_current, engine::Vec3 p_target, engine::Vec3& p_velocity,
                        float p_smoothTime, float p_maxSpeed, float p_deltaTime);

} // namespace game

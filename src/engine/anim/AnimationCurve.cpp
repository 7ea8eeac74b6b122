/*
 * Looks up a keyframed float at a given time by clamping outside the key range and blending
 * between the two neighbouring keys inside it; the constructor's sort is what allows the binary
 * search.
 */
#include "engine/anim/AnimationCurve.h"

#include <algorithm>

namespace engine
{

AnimationCurve::AnimationCurve(std::vector<Keyframe> p_keys, CurveInterpolation p_interpolation)
    : m_keys(std::move(p_keys)), m_interpolation(p_interpolation)
{
    std::stable_sort(m_keys.begin(), m_keys.end(),
                     [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
}

float AnimationCurve::Evaluate(float p_time) const
{
    if (m_keys.empty())
        return 0.0f;
    if (p_time <= m_keys.front().time)
        return m_keys.front().value;
    if (p_time >= m_keys.back().time)
        return m_keys.back().value;
    // First key strictly after p_time; the segment is [next - 1, next].
    auto next = std::upper_bound(m_keys.begin(), m_keys.end(), p_time,
                                 [](float t, const Keyframe& key) { return t < key.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (m_interpolation == CurveInterpolation::Constant || b.time <= a.time)
        return a.value;
    float s = (p_time - a.time) / (b.time - a.time);
    // Keys (1, 10) and (3, 20) at time 1.5 give s = 0.25, so Linear returns 12.5; Smooth turns s
    // into 0.15625 and returns 11.5625.
    if (m_interpolation == CurveInterpolation::Smooth)
        s = s * s * (3.0f - 2.0f * s);
    return a.value + (b.value - a.value) * s;
}

} // namespace engine

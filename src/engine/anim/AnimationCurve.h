#pragma once
// A float keyframed over time: what one animated property of a clip follows.
#include <vector>

namespace engine
{

enum class CurveInterpolation
{
    Linear,
    /// Holds each key's value until the next key (flags, sprite frames).
    Constant,
    /// Eases in and out between neighbouring keys (zero slope at every key).
    Smooth
};

struct Keyframe
{
    float time = 0.0f;
    float value = 0.0f;
};

class AnimationCurve
{
  public:
    AnimationCurve() = default;
    /// Keys are sorted by time here; equal times keep their order (a jump at that time).
    AnimationCurve(std::vector<Keyframe> p_keys, CurveInterpolation p_interpolation);

    /// The value at p_time; before the first key the first value, after the last the last one.
    float Evaluate(float p_time) const;
    const std::vector<Keyframe>& Keys() const { return m_keys; }
    CurveInterpolation Interpolation() const { return m_interpolation; }
    /// Time of the last key (0 without keys).
    float EndTime() const { return m_keys.empty() ? 0.0f : m_keys.back().time; }

  private:
    std::vector<Keyframe> m_keys;
    CurveInterpolation m_interpolation = CurveInterpolation::Linear;
};

} // namespace engine

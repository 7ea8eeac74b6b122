#pragma once
// A colour gradient: colour keys and alpha keys over 0..1, blended linearly.
#include "engine/core/Math.h"

#include <vector>

namespace engine
{

struct GradientColorKey
{
    Color color; // alpha ignored
    float time = 0.0f;
};

struct GradientAlphaKey
{
    float alpha = 1.0f;
    float time = 0.0f;
};

class Gradient
{
  public:
    /// White and opaque over the whole range.
    Gradient() = default;
    /// Keys need not be sorted; times are clamped to 0..1.
    Gradient(std::vector<GradientColorKey> p_colorKeys, std::vector<GradientAlphaKey> p_alphaKeys);
    /// From p_start at 0 to p_end at 1, alpha included.
    static Gradient Between(Color p_start, Color p_end);

    void SetKeys(std::vector<GradientColorKey> p_colorKeys, std::vector<GradientAlphaKey> p_alphaKeys);
    const std::vector<GradientColorKey>& ColorKeys() const { return m_colorKeys; }
    const std::vector<GradientAlphaKey>& AlphaKeys() const { return m_alphaKeys; }
    /// Colour at p_time (clamped to 0..1); before the first key the first key's value holds,
    /// after the last key the last one's.
    Color Evaluate(float p_time) const;

    bool operator==(const Gradient&) const;

  private:
    std::vector<GradientColorKey> m_colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
    std::vector<GradientAlphaKey> m_alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
};

} // namespace engine

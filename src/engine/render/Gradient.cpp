/*
 * Stores colour and alpha as two separate key lists and blends each on its own when evaluated.
 * SetKeys clamps and sorts the keys, and Sample relies on that order to find the pair around a
 * time.
 */
#include "engine/render/Gradient.h"

#include <algorithm>

namespace engine
{

namespace
{
// Needs keys in ascending time. p_get picks the value out of a key, so one search serves both
// lists.
template <typename Key, typename Value, typename Get>
Value Sample(const std::vector<Key>& p_keys, float p_time, Value p_default, Get p_get)
{
    if (p_keys.empty())
        return p_default;
    if (p_time <= p_keys.front().time)
        return p_get(p_keys.front());
    // The first key at or after p_time ends the search. With two keys at 0.5, time 0.5 yields the
    // first one's value and later times blend from the second, which makes a hard step.
    for (size_t i = 1; i < p_keys.size(); ++i)
        if (p_time <= p_keys[i].time)
        {
            const Key& a = p_keys[i - 1];
            const Key& b = p_keys[i];
            float span = b.time - a.time;
            // Keys at 0.2 and 0.6 with time 0.3 give t = 0.25.
            float t = span > 0.0f ? (p_time - a.time) / span : 1.0f;
            Value va = p_get(a), vb = p_get(b);
            if constexpr (std::is_same_v<Value, float>)
                return va + (vb - va) * t;
            else
                return Color::Lerp(va, vb, t);
        }
    return p_get(p_keys.back());
}
} // namespace

Gradient::Gradient(std::vector<GradientColorKey> p_colorKeys, std::vector<GradientAlphaKey> p_alphaKeys)
{
    SetKeys(std::move(p_colorKeys), std::move(p_alphaKeys));
}

// Alpha goes into its own keys because Evaluate ignores the alpha of colour keys.
Gradient Gradient::Between(Color p_start, Color p_end)
{
    return Gradient({{p_start, 0.0f}, {p_end, 1.0f}}, {{p_start.a, 0.0f}, {p_end.a, 1.0f}});
}

// Empty lists are accepted: Evaluate then falls back to white or to full opacity.
void Gradient::SetKeys(std::vector<GradientColorKey> p_colorKeys, std::vector<GradientAlphaKey> p_alphaKeys)
{
    for (auto& key : p_colorKeys)
        key.time = math::Clamp01(key.time);
    for (auto& key : p_alphaKeys)
        key.time = math::Clamp01(key.time);
    // Sorted after clamping, since clamping can create ties: times -1 and 0 both become 0, and the
    // stable sort keeps them in the order given.
    std::stable_sort(p_colorKeys.begin(), p_colorKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    std::stable_sort(p_alphaKeys.begin(), p_alphaKeys.end(),
                     [](const auto& a, const auto& b) { return a.time < b.time; });
    m_colorKeys = std::move(p_colorKeys);
    m_alphaKeys = std::move(p_alphaKeys);
}

Color Gradient::Evaluate(float p_time) const
{
    float t = math::Clamp01(p_time);
    Color color = Sample(m_colorKeys, t, Color::White(), [](const GradientColorKey& k) { return k.color; });
    // Replaces whatever alpha the colour blend produced.
    color.a = Sample(m_alphaKeys, t, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
    return color;
}

// Compares keys, not looks: an extra key that changes no colour still makes two gradients unequal.
// Colour key alpha is left out as it never shows.
bool Gradient::operator==(const Gradient& p_other) const
{
    auto sameColor = [](const GradientColorKey& a, const GradientColorKey& b) {
        return a.time == b.time && a.color.r == b.color.r && a.color.g == b.color.g && a.color.b == b.color.b;
    };
    auto sameAlpha = [](const GradientAlphaKey& a, const GradientAlphaKey& b)
    { return a.time == b.time && a.alpha == b.alpha; };
    return std::equal(m_colorKeys.begin(), m_colorKeys.end(), p_other.m_colorKeys.begin(),
                      p_other.m_colorKeys.end(), sameColor) &&
           std::equal(m_alphaKeys.begin(), m_alphaKeys.end(), p_other.m_alphaKeys.begin(),
                      p_other.m_alphaKeys.end(), sameAlpha);
}

} // namespace engine

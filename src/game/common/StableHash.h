#pragma once
// A hash of its own (splitmix64's finaliser) for choices that must come out alike in every run
// and on every standard library: sims, replays and screenshots repeat them exactly.
#include <cstdint>

namespace game
{

constexpr std::uint64_t StableHash(std::uint64_t p_value)
{
    std::uint64_t z = p_value + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

/// p_value's hash as a fraction in [0, 1).
constexpr double StableFraction(std::uint64_t p_value)
{
    return static_cast<double>(StableHash(p_value) >> 11) / 9007199254740992.0;
}

} // namespace game

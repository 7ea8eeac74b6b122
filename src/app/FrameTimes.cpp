/*
 * Supplies frame lengths in seconds, either constant or drawn from a seeded generator. The
 * presence of m_seed selects the mode, and m_state moves on with each uneven frame, so the number
 * of earlier calls to Next decides the value. Text gives the seed, not the position reached.
 */
#include "app/FrameTimes.h"

#include "app/Command.h"
#include "app/NumberOption.h"

namespace app
{

namespace
{
constexpr double SHORTEST = 0.016;
constexpr double LONGEST = 0.050;
constexpr double STALL = 0.100;
// One frame in this many stalls.
constexpr std::uint64_t STALL_EVERY = 40;
} // namespace

FrameTimes FrameTimes::Parse(const std::string& p_text)
{
    FrameTimes times;
    if (p_text == "steady")
        return times;
    const std::string jitter = "jitter";
    // rfind with position 0 matches only at the start of the text.
    if (p_text.rfind(jitter, 0) != 0)
        throw CommandError{"--frame-times takes steady, jitter or jitter:SEED, not \"" + p_text + "\""};
    // Plain "jitter" is the same run as "jitter:1".
    std::uint64_t seed = 1;
    if (p_text.size() > jitter.size())
    {
        if (p_text[jitter.size()] != ':')
            throw CommandError{"--frame-times takes steady, jitter or jitter:SEED, not \"" + p_text + "\""};
        seed = static_cast<std::uint64_t>(
            NumberOption::Integer("--frame-times", p_text.substr(jitter.size() + 1), 0, 4294967295L));
    }
    // A seed of 0 still means uneven times, because the optional then holds a value.
    times.m_seed = seed;
    times.m_state = seed;
    return times;
}

double FrameTimes::Next()
{
    if (!m_seed)
        return STEADY_SECONDS;
    // splitmix64: the same numbers from every compiler and library, unlike the standard
    // distributions.
    m_state += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // About 2.5% of the draws are multiples of 40 and become stalls.
    if (z % STALL_EVERY == 0)
        return STALL;
    // The top 53 bits fill a double exactly, giving a unit from 0 up to but not including 1; 0.5
    // yields 0.033 s.
    double unit = static_cast<double>(z >> 11) / static_cast<double>(1ull << 53);
    return SHORTEST + (LONGEST - SHORTEST) * unit;
}

std::string FrameTimes::Text() const
{
    return m_seed ? "jitter:" + std::to_string(*m_seed) : "steady";
}

} // namespace app

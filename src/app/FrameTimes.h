#pragma once
// The frame times a headless run is played at: a steady 60 frames a second, or the uneven
// times of a loaded machine (mostly 16 to 50 ms, now and then a 100 ms stall), drawn from a
// seed so that a run repeats exactly.
#include <cstdint>
#include <optional>
#include <string>

namespace app
{

class FrameTimes
{
  public:
    static constexpr double STEADY_SECONDS = 1.0 / 60.0;

    /// "steady", "jitter" or "jitter:SEED"; throws CommandError on anything else.
    static FrameTimes Parse(const std::string& p_text);

    /// The time of the next frame.
    double Next();
    bool Steady() const { return !m_seed.has_value(); }
    /// The form Parse reads back.
    std::string Text() const;

  private:
    std::optional<std::uint64_t> m_seed;
    std::uint64_t m_state = 0;
};

} // namespace app

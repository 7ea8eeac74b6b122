#pragma once
// Local date and time as a tick count: 100-nanosecond intervals since midnight, 1 January of
// the year 1 (18 decimal digits for present-day dates).
#include <chrono>
#include <cstdint>

namespace game
{

class TickCount
{
  public:
    static constexpr std::int64_t TICKS_PER_SECOND = 10'000'000;

    /// Ticks of a civil date and time (proleptic Gregorian calendar).
    static std::int64_t FromCivil(int p_year, int p_month, int p_day, int p_hour, int p_minute, int p_second,
                                  std::int64_t p_subSecondTicks = 0);
    /// Ticks of p_time in the local time zone.
    static std::int64_t Local(std::chrono::system_clock::time_point p_time);
    static std::int64_t Now() { return Local(std::chrono::system_clock::now()); }
};

} // namespace game

/*
 * Converts a moment to a tick count in two steps: Local splits the time into local calendar fields
 * plus a part of a second, and FromCivil turns those fields into days, then seconds, then ticks,
 * with a helper that counts days from 1970.
 */
#include "game/social/TickCount.h"

#include <ctime>

namespace game
{

namespace
{
// Days from 1970-01-01 to the given civil date (Howard Hinnant's days_from_civil).
std::int64_t DaysFromCivil(std::int64_t p_year, unsigned p_month, unsigned p_day)
{
    // Years are counted from March, so a leap day is the last day of its year.
    p_year -= p_month <= 2 ? 1 : 0;
    // Rounds down below zero, where plain division would round up: year -1 gives era -1.
    const std::int64_t era = (p_year >= 0 ? p_year : p_year - 399) / 400;
    const auto yearOfEra = static_cast<unsigned>(p_year - era * 400);
    const unsigned dayOfYear = (153 * (p_month > 2 ? p_month - 3 : p_month + 9) + 2) / 5 + p_day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + static_cast<std::int64_t>(dayOfEra) - 719468;
}

// 1 January of year 1 is day -719162, so this is 719162.
const std::int64_t DAYS_FROM_YEAR_ONE_TO_EPOCH = -DaysFromCivil(1, 1, 1);
} // namespace

std::int64_t TickCount::FromCivil(int p_year, int p_month, int p_day, int p_hour, int p_minute, int p_second,
                                  std::int64_t p_subSecondTicks)
{
    std::int64_t days = DaysFromCivil(p_year, static_cast<unsigned>(p_month), static_cast<unsigned>(p_day)) +
                        DAYS_FROM_YEAR_ONE_TO_EPOCH;
    std::int64_t seconds = days * 86400 + p_hour * 3600 + p_minute * 60 + p_second;
    return seconds * TICKS_PER_SECOND + p_subSecondTicks;
}

std::int64_t TickCount::Local(std::chrono::system_clock::time_point p_time)
{
    using namespace std::chrono;
    auto sinceEpoch = duration_cast<nanoseconds>(p_time.time_since_epoch());
    // Rounding down, not toward zero, keeps the remainder non-negative for times before 1970.
    auto wholeSeconds = floor<seconds>(sinceEpoch);
    std::time_t clock = static_cast<std::time_t>(wholeSeconds.count());
    std::tm local{};
    localtime_r(&clock, &local);
    std::int64_t subSecond = (sinceEpoch - wholeSeconds).count() / 100;
    return FromCivil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                     local.tm_sec, subSecond);
}

} // namespace game

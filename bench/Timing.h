#pragma once
// Timing helpers shared by the benchmarks: a busy machine's slow launches, frames and steps are
// noise, so the table takes the median of many.
#include <algorithm>
#include <chrono>
#include <vector>

namespace bench
{

/// The middle value (the mean of the two middle ones for an even count); 0 for none.
inline double Median(std::vector<double> p_values)
{
    if (p_values.empty())
        return 0.0;
    std::sort(p_values.begin(), p_values.end());
    size_t middle = p_values.size() / 2;
    return p_values.size() % 2 != 0 ? p_values[middle] : 0.5 * (p_values[middle - 1] + p_values[middle]);
}

/// The value p_share of the way up (0.95: the slowest 5% start there); 0 for none.
inline double Quantile(std::vector<double> p_values, double p_share)
{
    if (p_values.empty())
        return 0.0;
    std::sort(p_values.begin(), p_values.end());
    return p_values[std::min(p_values.size() - 1,
                             static_cast<size_t>(p_share * static_cast<double>(p_values.size())))];
}

/// Seconds since p_start.
inline double Since(std::chrono::steady_clock::time_point p_start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - p_start).count();
}

/// Runs p_frame once per benchmark iteration, timed by hand (the benchmark uses manual time);
/// sets the "median_ms" counter and returns each iteration's seconds.
template <typename State, typename Frame> std::vector<double> TimeEach(State& p_state, Frame&& p_frame)
{
    std::vector<double> seconds;
    for (auto _ : p_state)
    {
        auto start = std::chrono::steady_clock::now();
        p_frame();
        double took = Since(start);
        p_state.SetIterationTime(took);
        seconds.push_back(took);
    }
    p_state.counters["median_ms"] = Median(seconds) * 1000.0;
    return seconds;
}

} // namespace bench

#pragma once
// Waiting in a test for what no engine clock drives: a sound mixed on the audio device's own
// thread, a child process the platform layer started. The wait ends as soon as the thing has
// happened; only a machine that stalls for the whole bound fails it. Anything the engine's own
// time decides is stepped with engine ticks instead, never waited for.
#include <chrono>
#include <thread>

namespace testsupport
{

/// Calls p_done, with a millisecond's pause between calls, until it returns true (then true) or
/// p_bound has passed (then false).
template <typename Done>
bool Eventually(Done&& p_done, std::chrono::milliseconds p_bound = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + p_bound;
    while (!p_done())
    {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace testsupport

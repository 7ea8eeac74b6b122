/*
 * Passes each presented frame to the reports that were asked for, through a single callback set on
 * the loop. Attach installs it, so PrintFrameWorkAfter has to be called before Attach when it is
 * the only report wanted.
 */
#include "app/FrameWatch.h"

#include "content/kit/Fonts.h"

#include <algorithm>
#include <iostream>

namespace app
{

std::string FrameWorkLine(std::vector<double> p_milliseconds)
{
    // Takes the later half in order of time, before sorting: of 5 frames the first 2 are dropped.
    std::vector<double> late(p_milliseconds.begin() + static_cast<long>(p_milliseconds.size() / 2),
                             p_milliseconds.end());
    std::sort(late.begin(), late.end());
    // The index is rounded down, so with 100 values p95 is element 94 (0.95 * 99 = 94.05). At
    // least one value is needed.
    auto at = [&](double p_quantile)
    { return late[static_cast<size_t>(p_quantile * static_cast<double>(late.size() - 1))]; };
    return "frame work: frames=" + std::to_string(late.size()) + " median_ms=" + std::to_string(at(0.5)) +
           " p95_ms=" + std::to_string(at(0.95));
}

std::unique_ptr<engine::ui::FrameRateReadout> FrameWatch::Attach(engine::Engine& p_engine,
                                                                 engine::WindowedLoopSettings& p_loop)
{
    std::unique_ptr<engine::ui::FrameRateReadout> readout;
    if (m_readoutWanted)
        readout = std::make_unique<engine::ui::FrameRateReadout>(p_engine, content::TitleFont());
    // The callback holds this object and a bare pointer to the readout, so both must outlive the
    // loop's use of it.
    if (m_stats || readout || m_frameWorkFrames > 0)
        p_loop.afterPresent = [this, shown = readout.get()](const engine::FrameTiming& p_timing)
        {
            if (m_stats)
                m_stats->Write(p_timing);
            if (shown != nullptr)
                shown->Record(p_timing);
            if (m_frameWorkFrames > 0)
            {
                m_frameWork.push_back(p_timing.work * 1000.0);
                // Equality makes the line appear once, as the list keeps growing afterwards.
                if (static_cast<long>(m_frameWork.size()) == m_frameWorkFrames)
                    std::cout << FrameWorkLine(m_frameWork) << std::endl;
            }
        };
    return readout;
}

} // namespace app

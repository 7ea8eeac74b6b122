#pragma once
// What the window's loop reports of its frames: the frame-time readout on screen (--debug), the
// frame-time file (--stats) and the frame-work line the benchmarks read.
#include "app/FrameStats.h"
#include "app/GameOptions.h"
#include "engine/core/Engine.h"
#include "engine/render/WindowedLoop.h"
#include "engine/ui/FrameRateReadout.h"

#include <memory>
#include <string>
#include <vector>

namespace app
{

/// "frame work: frames=N median_ms=M p95_ms=P", from the second half of the frames (the run has
/// its crowd by then, and start-up is over).
std::string FrameWorkLine(std::vector<double> p_milliseconds);

/// The frame-time readout on screen (--debug), the frame-time file (--stats) and the frame-work
/// line benchmarks read, for the loop's run. The file is made at once, so that a path that cannot
/// be written stops the game before its window opens.
class FrameWatch
{
  public:
    explicit FrameWatch(const GameOptions& p_options) : m_readoutWanted(p_options.debug)
    {
        if (p_options.stats)
            m_stats = std::make_unique<FrameStats>(*p_options.stats);
    }

    /// Prints FrameWorkLine once p_frames frames are on screen (CHALKDASH_FRAME_WORK).
    void PrintFrameWorkAfter(long p_frames) { m_frameWorkFrames = p_frames; }

    /// Hands p_loop each presented frame; with --debug, returns the readout drawn over
    /// p_engine's frames, which the caller keeps while the loop runs (and no longer than
    /// p_engine).
    std::unique_ptr<engine::ui::FrameRateReadout> Attach(engine::Engine& p_engine,
                                                         engine::WindowedLoopSettings& p_loop);

  private:
    bool m_readoutWanted;
    std::unique_ptr<FrameStats> m_stats;
    long m_frameWorkFrames = 0;
    std::vector<double> m_frameWork; // milliseconds
};

} // namespace app

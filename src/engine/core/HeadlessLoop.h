#pragma once
// Runs an engine without a window at a fixed frame time: the same input gives the same frames.
#include "engine/core/Engine.h"

#include <functional>

namespace engine
{

struct HeadlessSettings
{
    double frameSeconds = 1.0 / 60.0;
    /// Stop after this many frames (0: no limit, run until Quit or the predicate says stop).
    long maxFrames = 0;
};

/// Ticks p_engine until Quit, the frame limit, or p_stop returning true after a frame.
/// Returns the number of frames run.
long RunHeadless(Engine& p_engine, const HeadlessSettings& p_settings,
                 const std::function<bool()>& p_stop = nullptr);

} // namespace engine

#pragma once
// chalkdash --stats FILE: one CSV line for every frame the window presents, with what the frame
// took and what it went on, in milliseconds:
//   frame,interval_ms,physics_ms,update_ms,draw_ms,present_ms
// interval_ms is the measured time from the frame before (the frame time a player sees); the
// others are the engine's fixed steps, the rest of its callbacks, its drawing, and presenting.
#include "engine/render/WindowedLoop.h"

#include <filesystem>
#include <fstream>

namespace app
{

class FrameStats
{
  public:
    static constexpr const char* HEADER = "frame,interval_ms,physics_ms,update_ms,draw_ms,present_ms";

    /// Creates (or replaces) p_file and writes the header, before anything is shown. Throws
    /// CommandError naming the file when it cannot be written.
    explicit FrameStats(const std::filesystem::path& p_file);
    /// Flushes; a write that failed on the way is logged as an error.
    ~FrameStats();
    FrameStats(const FrameStats&) = delete;
    FrameStats& operator=(const FrameStats&) = delete;

    void Write(const engine::FrameTiming& p_timing);

  private:
    std::filesystem::path m_file;
    std::ofstream m_out;
    bool m_failed = false;
};

} // namespace app

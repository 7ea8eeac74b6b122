/*
 * Writes frame times as CSV through one stream held open for the object's life. Trouble on opening
 * throws, since the run can still be stopped; later trouble is only logged, and m_failed keeps it
 * to one message.
 */
#include "app/FrameStats.h"

#include "app/Command.h"
#include "engine/core/Log.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <system_error>

namespace app
{

FrameStats::FrameStats(const std::filesystem::path& p_file) : m_file(p_file)
{
    std::error_code error;
    if (std::filesystem::is_directory(p_file, error))
        throw CommandError{"--stats " + p_file.string() + ": is a folder, not a file"};
    m_out.open(p_file, std::ios::out | std::ios::trunc);
    if (!m_out)
        throw CommandError{"--stats " + p_file.string() + ": cannot be written (" + std::strerror(errno) +
                           ")"};
    m_out << HEADER << '\n';
    // Flushing pushes the header out of the buffer, so a disk that takes no data shows up now and
    // not in the middle of the run.
    m_out.flush();
    if (!m_out)
        throw CommandError{"--stats " + p_file.string() + ": cannot be written"};
}

FrameStats::~FrameStats()
{
    // Rows may still be buffered, so this flush can bring the first failure; one already reported
    // by Write is not logged again.
    m_out.flush();
    if (!m_out && !m_failed)
        engine::Log::Error("--stats ", m_file.string(), ": the frame times could not all be written");
}

void FrameStats::Write(const engine::FrameTiming& p_timing)
{
    char line[160];
    // The timings are in seconds, so 0.0167 is written as 16.700.
    std::snprintf(line, sizeof line, "%ld,%.3f,%.3f,%.3f,%.3f,%.3f\n", p_timing.frame,
                  1000.0 * p_timing.interval, 1000.0 * p_timing.costs.physics, 1000.0 * p_timing.costs.update,
                  1000.0 * p_timing.costs.draw, 1000.0 * p_timing.present);
    m_out << line;
    // A failed stream stays failed, as nothing clears it, and the later insertions do nothing.
    if (!m_out && !m_failed)
    {
        m_failed = true;
        engine::Log::Error("--stats ", m_file.string(),
                           ": writing the frame times failed; the rest are not written");
    }
}

} // namespace app

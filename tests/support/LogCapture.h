#pragma once
// Log lines captured for the tests that check what was reported.
#include "engine/core/Log.h"

#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace testsupport
{

/// Captures log lines while alive; lines may come from worker threads.
class LogCapture
{
  public:
    LogCapture()
    {
        engine::Log::SetSink(
            [this](engine::LogLevel p_level, const std::string& p_line)
            {
                std::lock_guard lock(m_mutex);
                m_lines.push_back({p_level, p_line});
            });
    }
    ~LogCapture() { engine::Log::SetSink(nullptr); }
    std::vector<std::string> Lines(engine::LogLevel p_level) const
    {
        std::lock_guard lock(m_mutex);
        std::vector<std::string> result;
        for (const auto& [level, line] : m_lines)
            if (level == p_level)
                result.push_back(line);
        return result;
    }

  private:
    mutable std::mutex m_mutex;
    std::vector<std::pair<engine::LogLevel, std::string>> m_lines;
};

} // namespace testsupport

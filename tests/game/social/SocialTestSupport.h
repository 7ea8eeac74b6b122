#pragma once
// A scratch data directory and captured log lines for the sharing and analytics tests.
#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"

#include <filesystem>
#include <mutex>
#include <string>
#include <unistd.h>
#include <vector>

namespace socialtest
{

/// Points the data (and cache) directory at a fresh scratch folder while alive.
class ScratchDataDir
{
public:
    explicit ScratchDataDir(const std::string& p_name)
        : m_path(std::filesystem::temp_directory_path() / (p_name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
        engine::AppDirs::SetOverride(m_path);
    }
    ~ScratchDataDir()
    {
        engine::AppDirs::SetOverride(std::nullopt);
        std::filesystem::remove_all(m_path);
    }
    const std::filesystem::path& Path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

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

} // namespace socialtest

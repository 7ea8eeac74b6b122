#pragma once
// Helpers for the platform tests: a scratch directory, captured log lines and a stand-in
// opener program that records the arguments it was started with.
#include "engine/core/Log.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace platformtest
{

class ScratchDir
{
public:
    explicit ScratchDir(const std::string& p_name)
        : m_path(std::filesystem::temp_directory_path() / (p_name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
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

/// Writes an executable script that stores its arguments, one per line, in p_dir/opened.txt.
inline std::filesystem::path WriteRecordingOpener(const std::filesystem::path& p_dir)
{
    std::filesystem::path script = p_dir / "record-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "out=\"$(dirname \"$0\")/opened.txt\"\n"
                             "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

/// The recorded arguments (first line: their count), waiting for the detached opener to write
/// them; empty if it never does.
inline std::vector<std::string> WaitForRecordedOpen(const std::filesystem::path& p_dir)
{
    std::filesystem::path file = p_dir / "opened.txt";
    for (int i = 0; i < 500 && !std::filesystem::exists(file); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

} // namespace platformtest

/*
 * Filters messages by level and passes them to the sink, or to standard error when none is set;
 * the settings and the once-keys are shared by the whole process.
 */
#include "engine/core/Log.h"

#include <iostream>
#include <set>

namespace engine
{

namespace
{
Log::Sink s_sink;
LogLevel s_minimum = LogLevel::Info;
// std::less<> lets a string_view be looked up without building a string.
std::set<std::string, std::less<>> s_onceKeys;
} // namespace

void Log::SetSink(Sink p_sink)
{
    s_sink = std::move(p_sink);
}

void Log::SetMinimumLevel(LogLevel p_level)
{
    s_minimum = p_level;
}

void Log::Write(LogLevel p_level, const std::string& p_message)
{
    if (p_level < s_minimum)
        return;
    if (s_sink)
    {
        s_sink(p_level, p_message);
        return;
    }
    const char* prefix =
        p_level == LogLevel::Error ? "error: " : (p_level == LogLevel::Warning ? "warning: " : "");
    std::cerr << prefix << p_message << '\n';
}

// Records the key even if Write then drops the line for its level.
bool Log::FirstTime(std::string_view p_key)
{
    if (s_onceKeys.find(p_key) != s_onceKeys.end())
        return false;
    s_onceKeys.emplace(p_key);
    return true;
}

} // namespace engine

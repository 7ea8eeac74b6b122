#pragma once
// The engine log: one line per message, to standard error unless a sink is set.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace engine
{

enum class LogLevel
{
    Info,
    Warning,
    Error
};

class Log
{
  public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    /// Replaces where lines go (tests capture them); an empty sink restores standard error.
    static void SetSink(Sink p_sink);
    /// Lines below this level are dropped (the default lets everything through).
    static void SetMinimumLevel(LogLevel p_level);
    static void Write(LogLevel p_level, const std::string& p_message);

    template <typename... Args> static void Info(const Args&... p_args)
    {
        Write(LogLevel::Info, Join(p_args...));
    }
    template <typename... Args> static void Warning(const Args&... p_args)
    {
        Write(LogLevel::Warning, Join(p_args...));
    }
    template <typename... Args> static void Error(const Args&... p_args)
    {
        Write(LogLevel::Error, Join(p_args...));
    }

    /// Writes the line only the first time p_key is seen in this process.
    template <typename... Args> static void WarningOnce(std::string_view p_key, const Args&... p_args)
    {
        if (FirstTime(p_key))
            Write(LogLevel::Warning, Join(p_args...));
    }

    template <typename... Args> static std::string Join(const Args&... p_args)
    {
        std::ostringstream out;
        (out << ... << p_args);
        return out.str();
    }

  private:
    static bool FirstTime(std::string_view p_key);
};

} // namespace engine

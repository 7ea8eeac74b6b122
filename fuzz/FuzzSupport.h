#pragma once
// Shared by the fuzz targets: quiet logs (a fuzzer runs millions of inputs) and the input as text.
#include "engine/core/Log.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz
{

inline void QuietLogs()
{
    static const bool s_quiet = []
    {
        engine::Log::SetSink([](engine::LogLevel, const std::string&) {});
        return true;
    }();
    (void)s_quiet;
}

/// Set by a target once its reader has taken the input (rather than refused it). The seed check
/// wants it set for every seed: a seed that is refused never leads the fuzzer past the refusal.
inline bool& InputRead()
{
    static bool s_read = false;
    return s_read;
}
inline void MarkRead()
{
    InputRead() = true;
}

inline std::string Text(const std::uint8_t* p_data, std::size_t p_size)
{
    return std::string(reinterpret_cast<const char*>(p_data), p_size);
}

} // namespace fuzz

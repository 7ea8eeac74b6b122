#pragma once
// Replaces a file so that a crash or a full disk at any moment leaves either the old content or
// the new one, never a mix.
#include <cstdint>
#include <filesystem>
#include <span>

namespace engine
{

class AtomicFileWriter
{
  public:
    /// Writes p_bytes to "<p_path>.tmp" in the same directory (creating the directory if needed),
    /// flushes it to disk, renames it over p_path and flushes the directory. Throws
    /// std::system_error naming the path and the step on failure; p_path is then untouched and the
    /// temporary file removed.
    static void Write(const std::filesystem::path& p_path, std::span<const std::uint8_t> p_bytes);
    /// The temporary file Write uses for p_path.
    static std::filesystem::path TemporaryPath(const std::filesystem::path& p_path);
};

} // namespace engine

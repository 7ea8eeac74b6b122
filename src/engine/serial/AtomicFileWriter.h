#pragma once
// Replaces a file so that a crash or a full disk at any moment leaves either the old content or
// the new one, never a mix.
#include <cstdint>
#include <filesystem>
#include <span>
#include <system_error>

namespace engine
{

/// A failed AtomicFileWriter::Write. Replaced() tells whether the new content reached the file's
/// name before the failure (only the flush of the folder failed): the old content is gone then.
class AtomicWriteError : public std::system_error
{
  public:
    AtomicWriteError(int p_errno, const std::string& p_what, bool p_replaced)
        : std::system_error(p_errno, std::generic_category(), p_what), m_replaced(p_replaced)
    {
    }
    bool Replaced() const { return m_replaced; }

  private:
    bool m_replaced;
};

class AtomicFileWriter
{
  public:
    /// Temporary files are "<name>.tmp-" and six characters, in the folder of the file they replace.
    static constexpr const char* TEMP_MARK = ".tmp-";
    static constexpr std::size_t TEMP_SUFFIX_LENGTH = 6;

    /// Writes p_bytes to a temporary file of a unique name, created exclusively (0600) in the
    /// same directory (creating the directory if needed), flushes it to disk, renames it over
    /// p_path and flushes the directory. When p_path is a symbolic link, the file it points to is
    /// replaced and the link stays, but only when that is safe: the target is missing or a
    /// regular file of ours, in a folder of ours that no one else may write into. Otherwise
    /// nothing is written. Throws AtomicWriteError naming the path and the step on failure;
    /// unless Replaced(), p_path is then untouched and the temporary file removed.
    static void Write(const std::filesystem::path& p_path, std::span<const std::uint8_t> p_bytes);
    /// The file Write replaces for p_path: p_path itself, or the end of its chain of links.
    static std::filesystem::path Target(const std::filesystem::path& p_path);
};

} // namespace engine

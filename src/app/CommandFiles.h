#pragma once
// The files a command reads and writes, checked the same way in every command: an input file
// is read through the one file reader (a FIFO, a device or a folder is refused by name), and
// every output path is checked before the run starts, so that a long run never ends in a file
// that could not be written.
#include <cstddef>
#include <filesystem>
#include <string>

namespace app
{

class CommandFiles
{
  public:
    /// The whole of p_file, at most p_maxBytes. Throws CommandError "FILE: fault".
    static std::string Read(const std::filesystem::path& p_file, std::size_t p_maxBytes);
    /// Throws CommandError "OPTION FILE: fault" unless a file can be made at p_file: a name that
    /// is not a folder, in a folder that exists and takes new files. Nothing is left behind.
    static void CheckOutputFile(const std::string& p_option, const std::filesystem::path& p_file);
    /// Makes p_dir (and its parents) when missing; throws CommandError unless it is a folder
    /// that takes new files.
    static void CheckOutputFolder(const std::string& p_option, const std::filesystem::path& p_dir);
};

} // namespace app

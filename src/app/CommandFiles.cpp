/*
 * Turns file trouble into CommandError messages that name the file, and for outputs the option
 * too. Read converts the reader's exception, while the two checks ask the file system beforehand
 * whether an output can be made. Those answers hold for the moment of asking, so the later write
 * can still fail.
 */
#include "app/CommandFiles.h"

#include "app/Command.h"
#include "engine/serial/RegularFile.h"

#include <cstring>

namespace app
{

namespace
{
// An empty path is shown as \"\" so that the message does not have a gap where the name belongs.
std::string Named(const std::string& p_option, const std::filesystem::path& p_path)
{
    return (p_option.empty() ? "" : p_option + " ") + (p_path.empty() ? "\"\"" : p_path.string());
}
} // namespace

std::string CommandFiles::Read(const std::filesystem::path& p_file, std::size_t p_maxBytes)
{
    if (p_file.empty())
        throw CommandError{"no file named (an empty path)"};
    try
    {
        return engine::RegularFile::Read(p_file, p_maxBytes);
    }
    catch (const engine::FileReadError& error)
    {
        throw CommandError{error.what()};
    }
}

void CommandFiles::CheckOutputFile(const std::string& p_option, const std::filesystem::path& p_file)
{
    // A path ending in a slash, such as "out/", has no file name and is refused here.
    if (p_file.empty() || !p_file.has_filename())
        throw CommandError{Named(p_option, p_file) + ": not a file name"};
    // Passing an error_code keeps these queries from throwing; a query that fails answers false.
    std::error_code error;
    if (std::filesystem::is_directory(p_file, error))
        throw CommandError{Named(p_option, p_file) + ": is a folder, not a file"};
    // An existing file must itself be writable, besides its folder passing the checks below.
    if (std::filesystem::exists(p_file, error))
        if (int fault = engine::RegularFile::MayWrite(p_file); fault != 0)
            throw CommandError{Named(p_option, p_file) + ": cannot be written (" + std::strerror(fault) +
                               ")"};
    // A bare "run.json" has an empty parent, which stands for the current folder.
    std::filesystem::path folder = p_file.parent_path();
    if (folder.empty())
        folder = ".";
    if (!std::filesystem::is_directory(folder, error))
        throw CommandError{
            Named(p_option, p_file) + ": cannot be written (the folder " + folder.string() +
            (std::filesystem::exists(folder, error) ? " is not a folder)" : " does not exist)")};
    if (int fault = engine::RegularFile::FolderTakesFiles(folder); fault != 0)
        throw CommandError{Named(p_option, p_file) + ": cannot be written (" + std::strerror(fault) + ")"};
}

void CommandFiles::CheckOutputFolder(const std::string& p_option, const std::filesystem::path& p_dir)
{
    if (p_dir.empty())
        throw CommandError{Named(p_option, p_dir) + ": not a folder name"};
    std::error_code error;
    // A folder that already exists is no error for create_directories, so repeated runs may name
    // the same one.
    std::filesystem::create_directories(p_dir, error);
    if (error || !std::filesystem::is_directory(p_dir))
        throw CommandError{Named(p_option, p_dir) + ": cannot be made (" +
                           (error ? error.message() : std::string("it is not a folder")) + ")"};
    if (int fault = engine::RegularFile::FolderTakesFiles(p_dir); fault != 0)
        throw CommandError{Named(p_option, p_dir) + ": cannot be written into (" + std::strerror(fault) +
                           ")"};
}

} // namespace app

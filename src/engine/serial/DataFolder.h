#pragma once
// The private data folder held by one game at a time: a lock file inside it that the holder
// keeps locked (flock) for as long as it runs, so that a second game on the same folder cannot
// overwrite the first one's progress.
#include "engine/serial/RegularFile.h"

#include <filesystem>
#include <stdexcept>
#include <string>

namespace engine
{

/// Another process holds the folder.
class FolderBusyError : public std::runtime_error
{
  public:
    using std::runtime_error::runtime_error;
};

class DataFolder
{
  public:
    static constexpr const char* LOCK_FILENAME = "chalkdash.lock";
    /// The files the game replaces in the folder (the save, the settings), whose temporaries a
    /// killed write leaves behind.
    static constexpr const char* WRITTEN_FILES[] = {"data.dat", "settings.cfg"};

    /// Locks p_dir for the life of the returned object, then removes the temporary files that
    /// writers killed mid-write left there (the holder is the only writer, so none is live).
    /// Throws FolderBusyError when another process holds it, std::system_error when the lock
    /// file cannot be made.
    static DataFolder Claim(const std::filesystem::path& p_dir);
    /// True when another process holds p_dir now. A folder without a lock file is free.
    static bool IsBusy(const std::filesystem::path& p_dir);
    /// Removes the temporaries of WRITTEN_FILES ("data.dat.tmp-XXXXXX") directly in p_dir: plain
    /// files of ours only, never through a link. The count removed.
    static int RemoveStaleTemporaries(const std::filesystem::path& p_dir);
    /// The message a second game gets.
    static std::string BusyMessage(const std::filesystem::path& p_dir);

    DataFolder(DataFolder&&) = default;
    DataFolder& operator=(DataFolder&&) = default;
    const std::filesystem::path& Path() const { return m_dir; }

  private:
    DataFolder(std::filesystem::path p_dir, FileDescriptor p_lock)
        : m_dir(std::move(p_dir)), m_lock(std::move(p_lock))
    {
    }
    std::filesystem::path m_dir;
    FileDescriptor m_lock;
};

} // namespace engine

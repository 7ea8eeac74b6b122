/*
 * Holds a data folder through an flock on a lock file inside it and clears out leftover temporary
 * files. Claim opens or creates the lock file, takes an exclusive lock without waiting, and only
 * then deletes leftovers, because a temporary in a folder held by someone else may still be in
 * use. The locked descriptor moves into the returned DataFolder, so the lock lasts as long as that
 * object keeps it. IsBusy opens the same file without creating it and tries a shared lock.
 */
#include "engine/serial/DataFolder.h"

#include "engine/core/Log.h"
#include "engine/serial/AtomicFileWriter.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{
FileDescriptor OpenLockFile(const std::filesystem::path& p_dir, bool p_create)
{
    std::filesystem::path path = p_dir / DataFolder::LOCK_FILENAME;
    // O_NOFOLLOW makes the open fail if the lock name is a symbolic link, and O_NONBLOCK keeps it
    // from waiting on a special file, which the S_ISREG test below then refuses.
    int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK | (p_create ? O_CREAT : 0);
    FileDescriptor fd(::open(path.c_str(), flags, 0600));
    if (!fd.Valid())
    {
        // Looking only: no lock file (or no folder) is a folder nobody holds.
        if (!p_create)
            return fd;
        throw std::system_error(errno, std::generic_category(), "cannot open the lock file " + path.string());
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0 || !S_ISREG(info.st_mode))
        throw std::system_error(EINVAL, std::generic_category(), path.string() + " is not a lock file");
    return fd;
}

// "data.dat.tmp-k3Jx9Q": what AtomicFileWriter leaves of a write it did not finish, for the files
// the game keeps here.
bool IsTemporaryName(const std::string& p_name)
{
    const std::string mark = AtomicFileWriter::TEMP_MARK;
    for (const char* file : DataFolder::WRITTEN_FILES)
    {
        const std::string prefix = file + mark;
        // The exact length is compared as well as the prefix: "data.dat.tmp-" has 13 characters,
        // so only a 19-character name matches, whatever its last six are.
        if (p_name.size() == prefix.size() + AtomicFileWriter::TEMP_SUFFIX_LENGTH &&
            p_name.starts_with(prefix))
            return true;
    }
    return false;
}
} // namespace

std::string DataFolder::BusyMessage(const std::filesystem::path& p_dir)
{
    return "another Chalkdash is already using the data folder " + p_dir.string() + "; close it first";
}

DataFolder DataFolder::Claim(const std::filesystem::path& p_dir)
{
    FileDescriptor lock = OpenLockFile(p_dir, true);
    while (::flock(lock.Get(), LOCK_EX | LOCK_NB) != 0)
    {
        if (errno == EINTR)
            continue;
        if (errno == EWOULDBLOCK)
            throw FolderBusyError(BusyMessage(p_dir));
        throw std::system_error(errno, std::generic_category(),
                                "cannot lock " + (p_dir / LOCK_FILENAME).string());
    }
    if (int removed = RemoveStaleTemporaries(p_dir); removed > 0)
        Log::Info("removed ", removed, " temporary files left in ", p_dir.string(), " by an earlier run");
    return DataFolder(p_dir, std::move(lock));
}

bool DataFolder::IsBusy(const std::filesystem::path& p_dir)
{
    FileDescriptor lock = OpenLockFile(p_dir, false);
    if (!lock.Valid())
        return false;
    // A shared lock is refused only while a holder has the exclusive one.
    int result;
    do
        result = ::flock(lock.Get(), LOCK_SH | LOCK_NB);
    while (result != 0 && errno == EINTR);
    // Only EWOULDBLOCK means a holder; another flock error reads as not busy.
    return result != 0 && errno == EWOULDBLOCK;
}

int DataFolder::RemoveStaleTemporaries(const std::filesystem::path& p_dir)
{
    FileDescriptor dir(::open(p_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid())
        return 0;
    // closedir closes the descriptor that fdopendir took, so the listing gets a duplicate and dir
    // stays usable for fstatat and unlinkat.
    DIR* listing = ::fdopendir(::dup(dir.Get()));
    if (listing == nullptr)
        return 0;
    int removed = 0;
    while (dirent* entry = ::readdir(listing))
    {
        std::string name = entry->d_name;
        if (!IsTemporaryName(name))
            continue;
        struct stat info
        {
        };
        // Only plain files of ours: a link or another user's file is left alone.
        if (::fstatat(dir.Get(), name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            info.st_uid != ::geteuid())
            continue;
        // A file that cannot be removed is left uncounted and the scan goes on.
        if (::unlinkat(dir.Get(), name.c_str(), 0) == 0)
            ++removed;
    }
    ::closedir(listing);
    return removed;
}

} // namespace engine

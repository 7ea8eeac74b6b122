#include "engine/serial/FileMover.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{
bool MoveAt(int p_fromDir, const char* p_from, int p_toDir, const char* p_to)
{
#if defined(__EMSCRIPTEN__)
    // A page's file system has one writer, the page itself, and no hard links: nothing can
    // take the name between this look and the rename.
    struct stat taken;
    if (::fstatat(p_toDir, p_to, &taken, AT_SYMLINK_NOFOLLOW) == 0)
    {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return ::renameat(p_fromDir, p_from, p_toDir, p_to) == 0;
#else
    if (::renameat2(p_fromDir, p_from, p_toDir, p_to, RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on a taken name just as well
    // (and, without AT_SYMLINK_FOLLOW, links a symbolic link itself).
    if (::linkat(p_fromDir, p_from, p_toDir, p_to, 0) != 0)
        return false;
    if (::unlinkat(p_fromDir, p_from, 0) != 0)
    {
        int error = errno;
        ::unlinkat(p_toDir, p_to, 0);
        errno = error;
        return false;
    }
    return true;
#endif
}
} // namespace

bool FileMover::MoveNoReplace(const std::filesystem::path& p_from, const std::filesystem::path& p_to)
{
    return MoveAt(AT_FDCWD, p_from.c_str(), AT_FDCWD, p_to.c_str());
}

bool FileMover::MoveNoReplaceWithin(const std::filesystem::path& p_dir, const std::string& p_from,
                                    const std::string& p_to)
{
    if (p_from.find('/') != std::string::npos || p_to.find('/') != std::string::npos)
    {
        errno = EINVAL;
        return false;
    }
    int dir = ::open(p_dir.empty() ? "." : p_dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return false;
    bool moved = MoveAt(dir, p_from.c_str(), dir, p_to.c_str());
    int error = errno;
    ::close(dir);
    errno = error;
    return moved;
}

} // namespace engine

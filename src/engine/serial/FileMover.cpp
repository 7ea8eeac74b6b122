#include "engine/serial/FileMover.h"

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

namespace engine
{

bool FileMover::MoveNoReplace(const std::filesystem::path& p_from, const std::filesystem::path& p_to)
{
#if defined(__EMSCRIPTEN__)
    // A page's file system has one writer, the page itself, and no hard links: nothing can
    // take the name between this look and the rename.
    if (::access(p_to.c_str(), F_OK) == 0)
    {
        errno = EEXIST;
        return false;
    }
    if (errno != ENOENT)
        return false;
    return ::rename(p_from.c_str(), p_to.c_str()) == 0;
#else
    if (::renameat2(AT_FDCWD, p_from.c_str(), AT_FDCWD, p_to.c_str(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // File systems without the no-replace rename: a hard link fails on a taken name just as well.
    if (::link(p_from.c_str(), p_to.c_str()) != 0)
        return false;
    if (::unlink(p_from.c_str()) != 0)
    {
        int error = errno;
        ::unlink(p_to.c_str());
        errno = error;
        return false;
    }
    return true;
#endif
}

} // namespace engine

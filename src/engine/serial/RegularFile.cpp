#include "engine/serial/RegularFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& p_other) noexcept
{
    if (this != &p_other)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = p_other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int FileDescriptor::Release()
{
    int fd = m_fd;
    m_fd = -1;
    return fd;
}

int FileDescriptor::Close()
{
    int result = ::close(m_fd);
    m_fd = -1;
    return result;
}

namespace
{
std::string Fault(const char* p_step, int p_errno)
{
    if (p_errno == ENOENT)
        return "no such file";
    return std::string("cannot be ") + p_step + " (" + std::strerror(p_errno) + ")";
}

// O_NONBLOCK keeps the open of a FIFO from waiting for a writer; the descriptor is checked to
// be a plain file before anything is read, then made blocking again for ordinary reads.
FileDescriptor CheckedOpen(int p_dirFd, const char* p_name, int p_flags, mode_t p_mode,
                           const std::filesystem::path& p_shownAs)
{
    FileDescriptor fd(::openat(p_dirFd, p_name, p_flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, p_mode));
    if (!fd.Valid())
    {
        int error = errno;
        if (error == ELOOP && (p_flags & O_NOFOLLOW) != 0)
            throw FileReadError(error, p_shownAs, "is a symbolic link, which is not followed here");
        // What a FIFO without a reader (or a device without a driver) answers to a write-open.
        if (error == ENXIO)
            throw FileReadError(EINVAL, p_shownAs, "not a regular file");
        throw FileReadError(error, p_shownAs, Fault("opened", error));
    }
    struct stat info
    {
    };
    if (::fstat(fd.Get(), &info) != 0)
    {
        int error = errno;
        throw FileReadError(error, p_shownAs, Fault("examined", error));
    }
    if (S_ISDIR(info.st_mode))
        throw FileReadError(EISDIR, p_shownAs, "is a folder, not a file");
    if (!S_ISREG(info.st_mode))
        throw FileReadError(EINVAL, p_shownAs, "not a regular file");
    int flags = ::fcntl(fd.Get(), F_GETFL);
    if (flags < 0 || ::fcntl(fd.Get(), F_SETFL, flags & ~O_NONBLOCK) != 0)
    {
        int error = errno;
        throw FileReadError(error, p_shownAs, Fault("opened", error));
    }
    return fd;
}

template <typename Buffer> Buffer ReadWhole(const std::filesystem::path& p_path, std::size_t p_maxBytes)
{
    FileDescriptor fd = RegularFile::OpenForReading(p_path);
    Buffer buffer;
    // One byte past the limit tells a file that is too large (or grew while read).
    std::size_t size = 0;
    for (;;)
    {
        std::size_t want = std::min<std::size_t>(64 * 1024, p_maxBytes + 1 - size);
        buffer.resize(size + want);
        std::size_t got = RegularFile::ReadSome(fd.Get(), buffer.data() + size, want, p_path);
        size += got;
        if (got < want || size > p_maxBytes)
            break;
    }
    buffer.resize(size);
    if (size > p_maxBytes)
        throw FileReadError(EFBIG, p_path, "larger than " + std::to_string(p_maxBytes) + " bytes");
    return buffer;
}
} // namespace

FileDescriptor RegularFile::OpenForReading(const std::filesystem::path& p_path, Links p_links)
{
    return CheckedOpen(AT_FDCWD, p_path.c_str(), O_RDONLY | (p_links == Links::Refuse ? O_NOFOLLOW : 0), 0,
                       p_path);
}

FileDescriptor RegularFile::OpenForReadingAt(int p_dirFd, const std::string& p_name,
                                             const std::filesystem::path& p_shownAs, Links p_links)
{
    return CheckedOpen(p_dirFd, p_name.c_str(), O_RDONLY | (p_links == Links::Refuse ? O_NOFOLLOW : 0), 0,
                       p_shownAs);
}

std::string RegularFile::Read(const std::filesystem::path& p_path, std::size_t p_maxBytes)
{
    return ReadWhole<std::string>(p_path, p_maxBytes);
}

std::vector<std::uint8_t> RegularFile::ReadBytes(const std::filesystem::path& p_path, std::size_t p_maxBytes)
{
    return ReadWhole<std::vector<std::uint8_t>>(p_path, p_maxBytes);
}

std::size_t RegularFile::ReadSome(int p_fd, void* p_data, std::size_t p_size,
                                  const std::filesystem::path& p_shownAs)
{
    auto* out = static_cast<char*>(p_data);
    std::size_t done = 0;
    while (done < p_size)
    {
        ssize_t got = ::read(p_fd, out + done, p_size - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
        {
            int error = errno;
            throw FileReadError(error, p_shownAs, Fault("read", error));
        }
        if (got == 0)
            break;
        done += static_cast<std::size_t>(got);
    }
    return done;
}

FileDescriptor RegularFile::OpenForAppend(const std::filesystem::path& p_path)
{
    // Never through a link: one planted at the name would aim the appends (or the create) at
    // any file this user may write.
    return CheckedOpen(AT_FDCWD, p_path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW, 0600, p_path);
}

FileDescriptor RegularFile::CreateNew(const std::filesystem::path& p_path)
{
    FileDescriptor fd(::open(p_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!fd.Valid())
        throw std::system_error(errno, std::generic_category(), "cannot create " + p_path.string());
    return fd;
}

int RegularFile::FolderTakesFiles(const std::filesystem::path& p_dir)
{
    std::string probe = (p_dir / ".chalkdash-probe-XXXXXX").string();
    int fd = ::mkostemp(probe.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    ::close(fd);
    ::unlink(probe.c_str());
    return 0;
}

int RegularFile::MayWrite(const std::filesystem::path& p_path)
{
    return ::access(p_path.c_str(), W_OK) == 0 ? 0 : errno;
}

void RegularFile::WriteAll(int p_fd, const void* p_bytes, std::size_t p_size,
                           const std::filesystem::path& p_shownAs)
{
    const auto* in = static_cast<const char*>(p_bytes);
    std::size_t done = 0;
    while (done < p_size)
    {
        ssize_t put = ::write(p_fd, in + done, p_size - done);
        if (put < 0 && errno == EINTR)
            continue;
        if (put < 0)
            throw std::system_error(errno, std::generic_category(), "cannot write " + p_shownAs.string());
        done += static_cast<std::size_t>(put);
    }
}

} // namespace engine

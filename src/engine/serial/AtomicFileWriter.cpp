#include "engine/serial/AtomicFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{

namespace
{
// Links pointing at links: more than this is a loop.
constexpr int MAX_LINK_HOPS = 32;

[[noreturn]] void Fail(const std::string& p_step, const std::filesystem::path& p_path, int p_errno,
                       bool p_replaced = false, const std::string& p_detail = "")
{
    throw AtomicWriteError(p_errno, "cannot " + p_step + " " + p_path.string() + p_detail, p_replaced);
}

class FileHandle
{
  public:
    explicit FileHandle(int p_fd) : m_fd(p_fd) {}
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    int Get() const { return m_fd; }
    /// Closes now so that a failing close (delayed write errors) is seen.
    int Close()
    {
        int result = ::close(m_fd);
        m_fd = -1;
        return result;
    }

  private:
    int m_fd;
};

void WriteAll(int p_fd, const std::filesystem::path& p_temp, std::span<const std::uint8_t> p_bytes)
{
    std::size_t written = 0;
    while (written < p_bytes.size())
    {
        ssize_t count = ::write(p_fd, p_bytes.data() + written, p_bytes.size() - written);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            Fail("write", p_temp, errno);
        }
        written += static_cast<std::size_t>(count);
    }
}
} // namespace

std::filesystem::path AtomicFileWriter::Target(const std::filesystem::path& p_path)
{
    std::filesystem::path path = p_path;
    for (int hop = 0;; ++hop)
    {
        std::error_code error;
        if (!std::filesystem::is_symlink(path, error))
            return path;
        if (hop == MAX_LINK_HOPS)
            Fail("follow the links of", p_path, ELOOP);
        std::filesystem::path next = std::filesystem::read_symlink(path, error);
        if (error)
            Fail("read the link", path, error.value());
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

namespace
{
// A link is followed for a write only to a file that is the player's own, in a folder nobody
// else can change: never to another user's file, nor into a shared folder such as /tmp, where a
// link planted by someone else could aim the write at anything.
void CheckLinkTarget(const std::filesystem::path& p_link, const std::filesystem::path& p_target,
                     const std::filesystem::path& p_directory)
{
    auto refuse = [&](const std::string& p_why) {
        Fail("write through the link " + p_link.string() + " to", p_target, EPERM, false, " (" + p_why + ")");
    };
    struct stat folder
    {
    };
    if (::stat(p_directory.c_str(), &folder) != 0)
        Fail("look at the folder", p_directory, errno);
    if (folder.st_uid != ::geteuid() || (folder.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        refuse("its folder is not a private folder of this user");
    struct stat file
    {
    };
    if (::lstat(p_target.c_str(), &file) == 0 && (!S_ISREG(file.st_mode) || file.st_uid != ::geteuid()))
        refuse("it is not a regular file of this user");
}
} // namespace

void AtomicFileWriter::Write(const std::filesystem::path& p_path, std::span<const std::uint8_t> p_bytes)
{
    // A save that is a link (a save kept in a synced folder, say) stays a link: its target is
    // what gets replaced.
    const std::filesystem::path target = Target(p_path);
    std::filesystem::path directory = target.parent_path();
    if (directory.empty())
        directory = ".";
    // Checked before anything is made: a link never leads to a folder being created elsewhere.
    if (target != p_path)
        CheckLinkTarget(p_path, target, directory);
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        Fail("create the directory", directory, error.value());

    // A unique name made with O_EXCL: nothing planted at a guessable name is ever written through,
    // and two writers never share a temporary.
    std::string pattern = (directory / (target.filename().string() + TEMP_MARK + "XXXXXX")).string();
    static_assert(TEMP_SUFFIX_LENGTH == 6, "mkostemp fills six characters");
    FileHandle file(::mkostemp(pattern.data(), O_CLOEXEC));
    const std::filesystem::path temp = pattern;
    if (file.Get() < 0)
        Fail("create a temporary file beside", target, errno);
    try
    {
        // The new file keeps the permissions of the one it replaces; a new one is private.
        struct stat old
        {
        };
        if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
            ::fchmod(file.Get(), old.st_mode & 07777);
        else
            ::fchmod(file.Get(), 0600); // whatever the umask
        WriteAll(file.Get(), temp, p_bytes);
        if (::fsync(file.Get()) != 0)
            Fail("flush", temp, errno);
        if (file.Close() != 0)
            Fail("close", temp, errno);
        if (::rename(temp.c_str(), target.c_str()) != 0)
            Fail("rename " + temp.string() + " over", target, errno);
    }
    catch (...)
    {
        ::unlink(temp.c_str());
        throw;
    }

    // The rename is only durable once the directory entry is on disk too; the new content is in
    // place already, so a failure here says so.
    FileHandle dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        Fail("open the directory", directory, errno, true);
    if (::fsync(dir.Get()) != 0)
        Fail("flush the directory", directory, errno, true);
}

} // namespace engine

#include "engine/serial/AtomicFileWriter.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <system_error>
#include <unistd.h>

namespace engine
{

namespace
{
[[noreturn]] void Fail(const std::string& p_step, const std::filesystem::path& p_path, int p_errno)
{
    throw std::system_error(p_errno, std::generic_category(), "cannot " + p_step + " " + p_path.string());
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

void WriteAndSync(const std::filesystem::path& p_temp, std::span<const std::uint8_t> p_bytes, bool& p_created)
{
    FileHandle file(::open(p_temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (file.Get() < 0)
        Fail("create", p_temp, errno);
    p_created = true;
    std::size_t written = 0;
    while (written < p_bytes.size())
    {
        ssize_t count = ::write(file.Get(), p_bytes.data() + written, p_bytes.size() - written);
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            Fail("write", p_temp, errno);
        }
        written += static_cast<std::size_t>(count);
    }
    if (::fsync(file.Get()) != 0)
        Fail("flush", p_temp, errno);
    if (file.Close() != 0)
        Fail("close", p_temp, errno);
}
} // namespace

std::filesystem::path AtomicFileWriter::TemporaryPath(const std::filesystem::path& p_path)
{
    std::filesystem::path temp = p_path;
    temp += ".tmp";
    return temp;
}

void AtomicFileWriter::Write(const std::filesystem::path& p_path, std::span<const std::uint8_t> p_bytes)
{
    std::filesystem::path directory = p_path.parent_path();
    if (directory.empty())
        directory = ".";
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        Fail("create the directory", directory, error.value());

    std::filesystem::path temp = TemporaryPath(p_path);
    bool created = false;
    try
    {
        WriteAndSync(temp, p_bytes, created);
        if (::rename(temp.c_str(), p_path.c_str()) != 0)
            Fail("rename " + temp.string() + " over", p_path, errno);
    }
    catch (...)
    {
        // Only a file this call made; whatever else sits at that name is not ours to delete.
        if (created)
            std::filesystem::remove(temp, error);
        throw;
    }

    // The rename is only durable once the directory entry is on disk too.
    FileHandle dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.Get() < 0)
        Fail("open the directory", directory, errno);
    if (::fsync(dir.Get()) != 0)
        Fail("flush the directory", directory, errno);
}

} // namespace engine

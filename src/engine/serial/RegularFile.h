#pragma once
// Every file the game reads goes through here, so that each gets the same checks and the same
// messages: opened without blocking (a FIFO or a device planted at a file's name never holds the
// game up), and read only when the opened descriptor is a plain file.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

namespace engine
{

/// A file that could not be read. what() names the file and the fault ("PATH: not a regular
/// file", "PATH: cannot be read (Input/output error)"); code() is the errno behind it (ENOENT for
/// a missing file, EINVAL for one that is not a plain file, EFBIG for one that is too large).
class FileReadError : public std::system_error
{
  public:
    FileReadError(int p_errno, const std::filesystem::path& p_path, const std::string& p_fault)
        : std::system_error(p_errno, std::generic_category(), p_path.string() + ": " + p_fault),
          m_message(p_path.string() + ": " + p_fault)
    {
    }
    /// Only the file and the fault, without the text system_error would add.
    const char* what() const noexcept override { return m_message.c_str(); }
    bool Missing() const { return code().value() == ENOENT; }

  private:
    std::string m_message;
};

/// An open descriptor, closed when it goes.
class FileDescriptor
{
  public:
    FileDescriptor() = default;
    explicit FileDescriptor(int p_fd) : m_fd(p_fd) {}
    FileDescriptor(FileDescriptor&& p_other) noexcept : m_fd(p_other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& p_other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();
    int Get() const { return m_fd; }
    bool Valid() const { return m_fd >= 0; }
    int Release();
    /// Closes now; the result of close (a delayed write error shows there).
    int Close();

  private:
    int m_fd = -1;
};

class RegularFile
{
  public:
    enum class Links
    {
        Follow,
        Refuse, ///< a link at the name itself is not opened (ELOOP)
    };

    /// Opens p_path for reading. Throws FileReadError when it cannot be opened or is anything but
    /// a regular file.
    static FileDescriptor OpenForReading(const std::filesystem::path& p_path, Links p_links = Links::Follow);
    /// The same relative to an open folder.
    static FileDescriptor OpenForReadingAt(int p_dirFd, const std::string& p_name,
                                           const std::filesystem::path& p_shownAs, Links p_links);
    /// The whole file, at most p_maxBytes (FileReadError "larger than N bytes" past it).
    static std::string Read(const std::filesystem::path& p_path, std::size_t p_maxBytes);
    static std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p_path, std::size_t p_maxBytes);
    /// Reads from an open descriptor until p_size bytes or the end; the bytes read. Throws
    /// FileReadError naming p_shownAs on a read fault.
    static std::size_t ReadSome(int p_fd, void* p_data, std::size_t p_size,
                                const std::filesystem::path& p_shownAs);

    /// Opens p_path for appending, creating it private (0600) when missing; only a regular file,
    /// and never through a symbolic link at the name.
    static FileDescriptor OpenForAppend(const std::filesystem::path& p_path);
    /// Creates p_path new, private (0600): fails with EEXIST when anything (a link too) is there.
    /// Throws std::system_error naming the path.
    static FileDescriptor CreateNew(const std::filesystem::path& p_path);
    /// 0 when a new file can be made in p_dir, else the errno that refuses it. Found by making
    /// one and removing it again: permission bits tell nothing for root, nor on a read-only
    /// file system.
    static int FolderTakesFiles(const std::filesystem::path& p_dir);
    /// 0 when p_path, which exists, may be written by this user, else the errno.
    static int MayWrite(const std::filesystem::path& p_path);
    /// Writes all of p_bytes; throws std::system_error naming p_shownAs.
    static void WriteAll(int p_fd, const void* p_bytes, std::size_t p_size,
                         const std::filesystem::path& p_shownAs);
};

} // namespace engine

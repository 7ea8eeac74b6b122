#pragma once
// A fresh folder under the temporary directory, named per process so parallel tests never share it.
#include <filesystem>
#include <string>
#include <unistd.h>

namespace testsupport
{

/// Creates an empty folder on construction and removes it with its contents on destruction.
class ScratchDir
{
  public:
    explicit ScratchDir(const std::string& p_name)
        : m_path(std::filesystem::temp_directory_path() / (p_name + "-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDir() { std::filesystem::remove_all(m_path); }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::filesystem::path& Path() const { return m_path; }

  private:
    std::filesystem::path m_path;
};

} // namespace testsupport

#pragma once
// Moves a file to a new name without ever replacing what already sits there.
#include <filesystem>
#include <string>

namespace engine
{

class FileMover
{
  public:
    /// Renames p_from to p_to only when nothing exists at p_to, in one step (no window in which
    /// another process could put a file there and lose it). False with errno set on failure:
    /// EEXIST when p_to is taken.
    static bool MoveNoReplace(const std::filesystem::path& p_from, const std::filesystem::path& p_to);
    /// The same for two names directly inside p_dir. The entry itself is moved: a link is renamed
    /// as a link, never followed, so nothing outside p_dir is touched.
    static bool MoveNoReplaceWithin(const std::filesystem::path& p_dir, const std::string& p_from,
                                    const std::string& p_to);
};

} // namespace engine

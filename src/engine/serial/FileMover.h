#pragma once
// Moves a file to a new name without ever replacing what already sits there.
#include <filesystem>

namespace engine
{

class FileMover
{
  public:
    /// Renames p_from to p_to only when nothing exists at p_to, in one step (no window in which
    /// another process could put a file there and lose it). False with errno set on failure:
    /// EEXIST when p_to is taken.
    static bool MoveNoReplace(const std::filesystem::path& p_from, const std::filesystem::path& p_to);
};

} // namespace engine

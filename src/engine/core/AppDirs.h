#pragma once
// Where the game keeps its private data (save file, settings, event log) and its cache.
#include <filesystem>
#include <optional>

namespace engine
{

class AppDirs
{
public:
    /// Data directory: the override if set, else $CHALKDASH_DATA_DIR, else $XDG_DATA_HOME/chalkdash
    /// (~/.local/share/chalkdash). Created on first use; see Ensure.
    static std::filesystem::path DataDir();
    /// Cache directory: <override>/cache when the data directory is overridden, else
    /// $XDG_CACHE_HOME/chalkdash (~/.cache/chalkdash). Created on first use; see Ensure.
    static std::filesystem::path CacheDir();
    /// The account's home: $HOME when it is an absolute path, else the home the password database
    /// gives the user. Never a shared folder such as the temporary one; throws std::runtime_error
    /// when neither is known.
    static std::filesystem::path Home();
    /// Set by the command line's --data-dir; wins over the environment. nullopt clears it.
    static void SetOverride(std::optional<std::filesystem::path> p_dir);
    /// The directory given to SetOverride, if any.
    static const std::optional<std::filesystem::path>& Override();
    /// Creates p_dir (and its parents) when missing and returns it. Throws std::runtime_error
    /// when it cannot be made or belongs to another user, who could read or swap what we keep there.
    static std::filesystem::path Ensure(const std::filesystem::path& p_dir);
};

} // namespace engine

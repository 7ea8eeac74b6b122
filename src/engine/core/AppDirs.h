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
    /// (~/.local/share/chalkdash). Created on first use.
    static std::filesystem::path DataDir();
    /// Cache directory: <override>/cache when the data directory is overridden, else
    /// $XDG_CACHE_HOME/chalkdash (~/.cache/chalkdash). Created on first use.
    static std::filesystem::path CacheDir();
    /// Set by the command line's --data-dir; wins over the environment. nullopt clears it.
    static void SetOverride(std::optional<std::filesystem::path> p_dir);

private:
    static std::filesystem::path Ensure(const std::filesystem::path& p_dir);
};

} // namespace engine

#pragma once
// Where the game keeps its private data (save file, settings, event log) and its cache: the
// folder rules, as a function of the settings passed in. Nothing here is process-wide; each
// engine keeps its own settings (see Storage).
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine
{

/// What the folder rules read: an environment's variables and the command line's choice.
struct DirSettings
{
    /// CHALKDASH_DATA_DIR, XDG_DATA_HOME, XDG_CACHE_HOME and HOME as the environment has them
    /// (absent when unset).
    std::map<std::string, std::string> variables;
    /// The command line's --data-dir: wins over the variables.
    std::optional<std::filesystem::path> dataDir;

    /// The variables of this process's environment, read now (later changes are not seen).
    static DirSettings FromProcess();
    /// The variable's value; nullopt when it is unset or empty.
    std::optional<std::filesystem::path> Variable(const std::string& p_name) const;
    /// True when a data directory was asked for (--data-dir or CHALKDASH_DATA_DIR).
    bool NamesDataDir() const { return dataDir.has_value() || Variable("CHALKDASH_DATA_DIR").has_value(); }
};

/// The two folders the rules give; neither is created by working them out.
struct AppFolders
{
    std::filesystem::path data;
    std::filesystem::path cache;
    bool operator==(const AppFolders&) const = default;
};

class AppDirs
{
  public:
    /// Data directory: --data-dir if given, else $CHALKDASH_DATA_DIR, else
    /// $XDG_DATA_HOME/chalkdash, else <home>/.local/share/chalkdash. Cache directory: <data>/cache
    /// when the data directory was asked for, else $XDG_CACHE_HOME/chalkdash, else
    /// <home>/.cache/chalkdash. Relative XDG folders are ignored, as the XDG rules ask. The home
    /// is looked up (see Home) only when a folder needs it.
    static AppFolders Resolve(const DirSettings& p_settings)
    {
        return AppFolders{DataFolder(p_settings), CacheFolder(p_settings)};
    }
    /// Each folder of Resolve on its own (the other may need a home that is not known).
    static std::filesystem::path DataFolder(const DirSettings& p_settings);
    static std::filesystem::path CacheFolder(const DirSettings& p_settings);
    /// The account's home: HOME of p_settings when it is an absolute path, else the home the
    /// password database gives the user. Never a shared folder such as the temporary one; throws
    /// std::runtime_error when neither is known.
    static std::filesystem::path Home(const DirSettings& p_settings);
    /// Home of this process's environment.
    static std::filesystem::path Home() { return Home(DirSettings::FromProcess()); }
    /// Creates p_dir (and its parents) when missing and returns it. Throws std::runtime_error
    /// when it cannot be made or belongs to another user, who could read or swap what we keep there.
    static std::filesystem::path Ensure(const std::filesystem::path& p_dir);
};

} // namespace engine

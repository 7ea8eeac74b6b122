/*
 * Works out the game's data and cache folders from a snapshot of the environment and the command
 * line's choice, and creates a folder on request. The rules read the snapshot through Variable and
 * try their sources in order until one gives a path. The password database is asked only when the
 * home is needed and HOME gives no absolute path. Working out a path creates nothing; only Ensure
 * does.
 */
#include "engine/core/AppDirs.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace engine
{

namespace
{
// The variables the rules read; nothing else of the environment is kept.
constexpr const char* VARIABLES[] = {"CHALKDASH_DATA_DIR", "XDG_DATA_HOME", "XDG_CACHE_HOME", "HOME"};

// XDG folders are ignored when relative, as the XDG rules ask.
std::optional<std::filesystem::path> Absolute(const DirSettings& p_settings, const char* p_name)
{
    // Variable has already turned unset and empty values into nullopt, so only relative ones are
    // left to drop: XDG_DATA_HOME=data falls through to the caller's next rule.
    auto value = p_settings.Variable(p_name);
    if (value && value->is_absolute())
        return value;
    return std::nullopt;
}

std::optional<std::filesystem::path> AskedDataDir(const DirSettings& p_settings)
{
    if (p_settings.dataDir)
        return p_settings.dataDir;
    return p_settings.Variable("CHALKDASH_DATA_DIR");
}
} // namespace

DirSettings DirSettings::FromProcess()
{
    DirSettings settings;
    for (const char* name : VARIABLES)
        if (const char* value = std::getenv(name))
            settings.variables[name] = value;
    return settings;
}

std::optional<std::filesystem::path> DirSettings::Variable(const std::string& p_name) const
{
    auto it = variables.find(p_name);
    if (it == variables.end() || it->second.empty())
        return std::nullopt;
    return std::filesystem::path(it->second);
}

std::filesystem::path AppDirs::Home(const DirSettings& p_settings)
{
    if (auto home = Absolute(p_settings, "HOME"))
        return *home;
    // sysconf gives -1 when the system names no size, hence the fallback. The strings of entry lie
    // in buffer, which has to live until pw_dir is copied into the returned path.
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found != nullptr &&
        found->pw_dir != nullptr && found->pw_dir[0] == '/')
        return found->pw_dir;
    throw std::runtime_error("no home folder: HOME is not set and the account has none");
}

std::filesystem::path AppDirs::DataFolder(const DirSettings& p_settings)
{
    if (auto dir = AskedDataDir(p_settings))
        return *dir;
    if (auto xdg = Absolute(p_settings, "XDG_DATA_HOME"))
        return *xdg / "chalkdash";
    return Home(p_settings) / ".local" / "share" / "chalkdash";
}

std::filesystem::path AppDirs::CacheFolder(const DirSettings& p_settings)
{
    // A chosen data folder takes the cache along: /tmp/t gives /tmp/t/cache even when
    // XDG_CACHE_HOME is set.
    if (auto dir = AskedDataDir(p_settings))
        return *dir / "cache";
    if (auto xdg = Absolute(p_settings, "XDG_CACHE_HOME"))
        return *xdg / "chalkdash";
    return Home(p_settings) / ".cache" / "chalkdash";
}

std::filesystem::path AppDirs::Ensure(const std::filesystem::path& p_dir)
{
    // Each missing folder is made private (0700) whatever the umask: the save, the settings and
    // the event log are nobody else's to read. Folders that exist keep their permissions.
    std::vector<std::filesystem::path> missing;
    // Climbs to the nearest path that exists: with only /a present, /a/b/c collects /a/b/c and
    // then /a/b. The root is its own parent, so the last test keeps the climb from going on for
    // ever.
    for (std::filesystem::path dir = p_dir; !dir.empty(); dir = dir.parent_path())
    {
        struct stat existing
        {
        };
        if (::lstat(dir.c_str(), &existing) == 0 || errno != ENOENT || dir == dir.parent_path())
            break;
        missing.push_back(dir);
    }
    // Parents were collected last, so the reverse order makes /a/b before /a/b/c.
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
    {
        // The umask cuts the mode given to mkdir, and chmod restores it. EEXIST is accepted
        // because another process may have made the folder since the lstat.
        if (::mkdir(it->c_str(), 0700) == 0)
            ::chmod(it->c_str(), 0700);
        else if (errno != EEXIST)
            throw std::runtime_error("cannot create directory " + it->string() + ": " + std::strerror(errno));
    }
    struct stat info
    {
    };
    if (::stat(p_dir.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
        throw std::runtime_error(p_dir.string() + " is not a directory");
    if (info.st_uid != ::geteuid())
        throw std::runtime_error("directory " + p_dir.string() + " belongs to another user; not using it");
    return p_dir;
}

} // namespace engine

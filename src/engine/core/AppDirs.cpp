#include "engine/core/AppDirs.h"

#include <cstdlib>
#include <stdexcept>

namespace engine
{

namespace
{
std::optional<std::filesystem::path> s_override;

std::optional<std::filesystem::path> Env(const char* p_name)
{
    const char* value = std::getenv(p_name);
    if (value == nullptr || *value == '\0')
        return std::nullopt;
    return std::filesystem::path(value);
}

std::optional<std::filesystem::path> OverrideDir()
{
    if (s_override)
        return s_override;
    return Env("CHALKDASH_DATA_DIR");
}

std::filesystem::path Home()
{
    if (auto home = Env("HOME"))
        return *home;
    return std::filesystem::temp_directory_path();
}
} // namespace

void AppDirs::SetOverride(std::optional<std::filesystem::path> p_dir) { s_override = std::move(p_dir); }

std::filesystem::path AppDirs::DataDir()
{
    if (auto dir = OverrideDir())
        return Ensure(*dir);
    if (auto xdg = Env("XDG_DATA_HOME"))
        return Ensure(*xdg / "chalkdash");
    return Ensure(Home() / ".local" / "share" / "chalkdash");
}

std::filesystem::path AppDirs::CacheDir()
{
    if (auto dir = OverrideDir())
        return Ensure(*dir / "cache");
    if (auto xdg = Env("XDG_CACHE_HOME"))
        return Ensure(*xdg / "chalkdash");
    return Ensure(Home() / ".cache" / "chalkdash");
}

std::filesystem::path AppDirs::Ensure(const std::filesystem::path& p_dir)
{
    std::error_code error;
    std::filesystem::create_directories(p_dir, error);
    if (error)
        throw std::runtime_error("cannot create directory " + p_dir.string() + ": " + error.message());
    return p_dir;
}

} // namespace engine

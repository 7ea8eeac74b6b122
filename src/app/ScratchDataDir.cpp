#include "app/ScratchDataDir.h"

#include "app/Command.h"
#include "engine/core/AppDirs.h"
#include "engine/serial/DataFolder.h"

#include <cstdlib>
#include <optional>
#include <random>
#include <string>

namespace app
{

namespace fs = std::filesystem;

ScratchDataDir::ScratchDataDir(bool p_always)
{
    std::random_device seed;
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 16 && m_dir.empty(); ++attempt)
    {
        fs::path candidate = base / ("chalkdash-sim-" + std::to_string(seed()));
        if (fs::create_directory(candidate))
            m_dir = candidate;
    }
    if (m_dir.empty())
        throw CommandError{"cannot make a temporary data directory in " + base.string()};
    if (p_always)
    {
        engine::AppDirs::SetOverride(m_dir / "chalkdash");
        return;
    }
    // The default data directory follows XDG_DATA_HOME; pointed at the scratch directory,
    // DataDir() lands in it exactly when nothing overrides the data directory.
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::optional<std::string> savedXdg = xdg != nullptr ? std::optional<std::string>(xdg) : std::nullopt;
    ::setenv("XDG_DATA_HOME", m_dir.c_str(), 1);
    fs::path dataDir = engine::AppDirs::DataDir();
    if (savedXdg)
        ::setenv("XDG_DATA_HOME", savedXdg->c_str(), 1);
    else
        ::unsetenv("XDG_DATA_HOME");
    if (dataDir.parent_path() == m_dir)
        engine::AppDirs::SetOverride(dataDir);
    // A data directory given on purpose: never one a game window is playing on, whose progress
    // this run would overwrite.
    else if (engine::DataFolder::IsBusy(dataDir))
        throw CommandError{engine::DataFolder::BusyMessage(dataDir)};
}

ScratchDataDir::~ScratchDataDir()
{
    std::error_code error;
    fs::remove_all(m_dir, error);
}

} // namespace app

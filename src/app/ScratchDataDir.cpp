/*
 * Settles which data directory a run uses: the one asked for, refused while busy, or a new
 * temporary one. m_dir is filled only in the second case, which is how the destructor knows
 * whether there is anything to delete.
 */
#include "app/ScratchDataDir.h"

#include "app/Command.h"
#include "engine/serial/DataFolder.h"

#include <random>
#include <string>

namespace app
{

namespace fs = std::filesystem;

ScratchDataDir::ScratchDataDir(const engine::DirSettings& p_asked, bool p_always) : m_settings(p_asked)
{
    if (!p_always && p_asked.NamesDataDir())
    {
        // A data directory given on purpose: never one a game window is playing on, whose
        // progress this run would overwrite.
        fs::path dataDir = engine::AppDirs::DataFolder(p_asked);
        if (engine::DataFolder::IsBusy(dataDir))
            throw CommandError{engine::DataFolder::BusyMessage(dataDir)};
        return;
    }
    std::random_device seed;
    fs::path base = fs::temp_directory_path();
    for (int attempt = 0; attempt < 16 && m_dir.empty(); ++attempt)
    {
        fs::path candidate = base / ("chalkdash-scratch-" + std::to_string(seed()));
        // Returns false if the folder already exists, so another run's folder is never taken over,
        // nor later deleted; the loop tries another number.
        if (fs::create_directory(candidate))
            m_dir = candidate;
    }
    if (m_dir.empty())
        throw CommandError{"cannot make a temporary data directory in " + base.string()};
    m_settings.dataDir = m_dir / "chalkdash";
}

ScratchDataDir::~ScratchDataDir()
{
    if (m_dir.empty())
        return;
    std::error_code error;
    fs::remove_all(m_dir, error);
}

} // namespace app

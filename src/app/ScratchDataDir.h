#pragma once
// A data directory of the run's own, removed afterwards, so that a headless run, a replay or the
// screen tour neither reads the player's save and tuning settings (which would change the run)
// nor writes progress into them. It changes nothing of the process: the run's engines are given
// Settings().
#include "engine/core/AppDirs.h"

#include <filesystem>

namespace app
{

class ScratchDataDir
{
  public:
    /// p_asked: what the command line and the environment ask for. p_always false: a data
    /// directory asked for (--data-dir, CHALKDASH_DATA_DIR) is used as given, unless a game
    /// window is playing on it. True: the scratch directory is used whatever was asked for.
    /// Throws CommandError.
    ScratchDataDir(const engine::DirSettings& p_asked, bool p_always);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

    /// What the run's engines' storage is to read.
    const engine::DirSettings& Settings() const { return m_settings; }

  private:
    std::filesystem::path m_dir;
    engine::DirSettings m_settings;
};

} // namespace app

#pragma once
// A data directory of the run's own, removed afterwards, so that a headless run or a replay
// neither reads the player's save and tuning settings (which would change the run) nor writes
// progress into them.
#include <filesystem>

namespace app
{

class ScratchDataDir
{
public:
    /// p_always false: an explicit data directory (--data-dir, CHALKDASH_DATA_DIR) is used as
    /// given. True: the scratch directory is used whatever was asked for. Throws CommandError.
    explicit ScratchDataDir(bool p_always = false);
    ~ScratchDataDir();
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;

private:
    std::filesystem::path m_dir;
};

} // namespace app

#pragma once
// The engine's data and cache folders. Each engine has its own: two engines in one process (a
// test, levels proved side by side) keep their saves, settings and event logs apart.
#include "engine/core/AppDirs.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Subsystem.h"

#include <filesystem>
#include <optional>

namespace engine
{

class Storage : public Subsystem
{
  public:
    /// Folders by the rules of AppDirs over this process's environment, as read now.
    explicit Storage(Engine& p_engine);

    /// Replaces what the folder rules read (the command line's choice and the variables).
    void SetDirSettings(DirSettings p_settings) { m_settings = std::move(p_settings); }
    const DirSettings& GetDirSettings() const { return m_settings; }
    /// Sets (or with nullopt clears) the command line's --data-dir only.
    void SetDataDirOverride(std::optional<std::filesystem::path> p_dir)
    {
        m_settings.dataDir = std::move(p_dir);
    }

    /// The data directory, created when missing (see AppDirs::Ensure for what is refused).
    std::filesystem::path DataDir() const;
    /// The cache directory, created when missing.
    std::filesystem::path CacheDir() const;
    /// The data directory without making it: commands that only report where things are.
    std::filesystem::path DataPath() const { return AppDirs::DataFolder(m_settings); }
    /// The key-value store (tuning settings, the analytics switch) in the data directory.
    KeyValueStore OpenKeyValueStore() const;

  private:
    DirSettings m_settings;
};

} // namespace engine

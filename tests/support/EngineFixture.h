#pragma once
// An engine with a data folder of its own: every test that saves progress, reads tuning
// settings, logs analytics events or writes to the cache works in a fresh folder (ctest runs
// tests side by side), never in the player's, and never in another engine's.
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <memory>
#include <string>

namespace testsupport
{

class EngineFixture
{
  public:
    /// A fresh folder named after p_name (and the process) holds the data; the cache is its
    /// "cache" folder, as with --data-dir.
    explicit EngineFixture(
        const std::string& p_name = "chalkdash-engine",
        std::unique_ptr<engine::Resources> p_resources = std::make_unique<engine::Resources>())
        : m_dir(p_name + "-" + std::to_string(s_made++)), m_engine(std::move(p_resources))
    {
        UseDataDir(m_engine, m_dir.Path());
    }
    EngineFixture(const EngineFixture&) = delete;
    EngineFixture& operator=(const EngineFixture&) = delete;

    engine::Engine& Engine() { return m_engine; }
    /// The engine's data folder (made by the first write).
    const std::filesystem::path& DataDir() const { return m_dir.Path(); }
    std::filesystem::path CacheDir() const { return m_dir.Path() / "cache"; }

    /// Points p_engine's folders at p_dir (an engine a test made some other way).
    static void UseDataDir(engine::Engine& p_engine, const std::filesystem::path& p_dir)
    {
        engine::DirSettings settings;
        settings.dataDir = p_dir;
        p_engine.GetSubsystem<engine::Storage>().SetDirSettings(settings);
    }

  private:
    static inline int s_made = 0; // two fixtures of one name in a process get two folders
    ScratchDir m_dir;             // declared first: the engine goes before its folder
    engine::Engine m_engine;
};

} // namespace testsupport

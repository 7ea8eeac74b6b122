// Two engines in one process, as a test or a tool proving levels side by side has them: each
// keeps its own progress, tuning settings, analytics log, data folder and game context. What one
// writes, the other never reads.
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/platform/Platform.h"
#include "game/context/GameSettings.h"
#include "game/context/Global.h"
#include "game/progress/SaveData.h"
#include "game/screens/ScreenManager.h"
#include "game/social/AnalyticsWrapper.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace
{
namespace fs = std::filesystem;
using game::CharacterId;

// What a case reads back, as text so that one table holds every kind of state.
using Read = std::function<std::string(engine::Engine&)>;
using Write = std::function<void(engine::Engine&)>;

struct Case
{
    const char* what;
    Write write;
    Read read;
};

// Lines of p_file holding p_text (the app-open event comes from the client's worker thread, at
// its own moment: only the events sent here are counted).
int LinesWith(const fs::path& p_file, const std::string& p_text)
{
    std::ifstream in(p_file);
    int lines = 0;
    for (std::string line; std::getline(in, line);)
        lines += line.find(p_text) != std::string::npos ? 1 : 0;
    return lines;
}

const Case CASES[] = {
    {"progress in memory",
     [](engine::Engine& p_engine)
     { game::SaveData::Instance(p_engine).SetStageInfo(CharacterId::Tovia, 0, 7, 2); },
     [](engine::Engine& p_engine) {
         return std::to_string(game::SaveData::Instance(p_engine).GetStageState(CharacterId::Tovia, 0).Goal);
     }},
    {"progress on disk",
     [](engine::Engine& p_engine)
     {
         game::SaveData& save = game::SaveData::Instance(p_engine);
         save.SetCgUnlocked(3);
         save.Save();
     },
     [](engine::Engine& p_engine)
     {
         // Read the way the next start reads it: a store of its own over the engine's file.
         game::SaveData fromDisk(p_engine.GetSubsystem<engine::Storage>().DataDir() /
                                 game::SaveData::SAVE_FILENAME);
         fromDisk.Load();
         return std::string(fromDisk.IsCgUnlocked(3) ? "unlocked" : "locked");
     }},
    {"tuning settings",
     [](engine::Engine& p_engine)
     {
         engine::KeyValueStore store = p_engine.GetSubsystem<engine::Storage>().OpenKeyValueStore();
         store.SetFloat("RampForce", 42.0f);
         store.Save();
         game::GameSettings::Instance(p_engine).Load();
     },
     [](engine::Engine& p_engine)
     { return std::to_string(game::GameSettings::Instance(p_engine).m_RampForce); }},
    {"analytics log",
     [](engine::Engine& p_engine)
     {
         game::AnalyticsWrapper& analytics = game::AnalyticsWrapper::Instance(p_engine);
         analytics.Init();
         for (int wait = 0; wait < 500 && !analytics.IsReady(); ++wait)
             std::this_thread::sleep_for(std::chrono::milliseconds(10));
         ASSERT_TRUE(analytics.IsReady());
         analytics.LogBannerEvent(5);
     },
     [](engine::Engine& p_engine)
     {
         return std::to_string(LinesWith(
             p_engine.GetSubsystem<engine::Storage>().DataPath() / "analytics.log", "banner_clicked"));
     }},
    {"data folder",
     [](engine::Engine& p_engine)
     { std::ofstream(p_engine.GetSubsystem<engine::Storage>().DataDir() / "note.txt") << "mine"; },
     [](engine::Engine& p_engine)
     {
         return std::string(
             fs::exists(p_engine.GetSubsystem<engine::Storage>().DataPath() / "note.txt") ? "note" : "none");
     }},
    {"cache folder",
     [](engine::Engine& p_engine)
     { std::ofstream(p_engine.GetSubsystem<engine::Storage>().CacheDir() / "img1.png") << "picture"; },
     [](engine::Engine& p_engine)
     {
         return std::string(fs::exists(p_engine.GetSubsystem<engine::Storage>().CacheDir() / "img1.png")
                                ? "picture"
                                : "none");
     }},
    {"game context and screen manager",
     [](engine::Engine& p_engine)
     {
         engine::GameObject& object = p_engine.CreateObject("Global");
         object.AddComponent<game::Global>().SetEnabled(false); // Awake claims the place; no start-up
         p_engine.CreateObject("ScreenManager").AddComponent<game::ScreenManager>();
     },
     [](engine::Engine& p_engine)
     {
         return std::string(game::Global::Instance(p_engine) != nullptr ? "context" : "none") + "/" +
                (game::ScreenManager::Instance(p_engine) != nullptr ? "screens" : "none");
     }},
};
} // namespace

TEST(TwoEngines, EachKeepsItsOwnStateWhateverTheOtherWrites)
{
    // The real desktop services: each engine's analytics client logs into its own data folder.
    engine::Platform::Install(engine::Platform::Desktop());
    testsupport::LogCapture quiet;
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.what);
        testsupport::EngineFixture first("chalkdash-two-engines-first"),
            second("chalkdash-two-engines-second");
        engine::Engine& a = first.Engine();
        engine::Engine& b = second.Engine();
        const std::string untouched = c.read(a);
        ASSERT_EQ(c.read(b), untouched) << "two fresh engines start alike";

        c.write(a);
        const std::string written = c.read(a);
        EXPECT_NE(written, untouched) << "the write shows in the engine that made it";
        EXPECT_EQ(c.read(b), untouched) << "and not in the other";

        c.write(b);
        EXPECT_EQ(c.read(b), written) << "the other engine can make the same change";
        EXPECT_EQ(c.read(a), written) << "which leaves the first as it was";
    }
    engine::Platform::Reset();
}

// The game window: the engine's windowed frame loop around the game's first screen, with the
// automatic player, replay recording or replay showing when asked for.
#include "app/Command.h"
#include "app/FrameStats.h"
#include "app/GameOptions.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/ScratchDataDir.h"
#include "app/SimTrace.h"
#include "app/TouchFeed.h"

#include "content/Content.h"
#include "content/Fonts.h"
#include "content/action/ActionLevel.h"
#include "engine/core/AppDirs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Resources.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "engine/ui/FrameRateReadout.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RoughPlayer.h"
#include "game/common/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/screens/ScreenManager.h"

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>

namespace app
{

namespace
{
game::ScreenId ParseScreen(const std::string& p_name)
{
    static const std::map<std::string, game::ScreenId> s_screens = {
        {"splash", game::ScreenId::SCREEN_SPLASH},         {"title", game::ScreenId::SCREEN_TITLE},
        {"levelselect", game::ScreenId::SCREEN_LEVELSELECT}, {"action", game::ScreenId::SCREEN_ACTION},
        {"gallery", game::ScreenId::SCREEN_COLLECTION},    {"tutorial", game::ScreenId::SCREEN_TUTORIAL},
    };
    auto it = s_screens.find(p_name);
    if (it == s_screens.end())
        throw CommandError{"unknown screen \"" + p_name + "\" (splash, title, levelselect, action, gallery, tutorial)"};
    return it->second;
}

/// The game's icon, the same art as the menu entry's.
std::filesystem::path WindowIcon()
{
    return engine::Resources::DefaultRoot() / "art/icon/chalkdash.svg";
}

/// Loads the screen the window opens with: the splash, or the one asked for on the command line.
void ShowFirstScene(engine::Engine& p_engine, const GameOptions& p_options)
{
    game::ScreenId screen = p_options.screen ? ParseScreen(*p_options.screen) : game::ScreenId::SCREEN_SPLASH;
    if (screen == game::ScreenId::SCREEN_ACTION)
        content::PrepareActionLevel(p_engine, content::FindLevelEntry(p_engine, p_options.level.value_or("Tovia:0")));
    else if (p_options.level)
        throw CommandError{"--level goes with --screen action"};
    p_engine.LoadScene(static_cast<int>(screen));
}

/// Art drawn in an earlier launch comes back from the user's cache folder instead of being
/// rasterised again before the first frame.
void KeepRastersOnDisk()
{
    try
    {
        engine::RasterCache::SetDirectory(engine::AppDirs::CacheDir() / "rasters");
    }
    catch (const std::exception& error)
    {
        engine::Log::WarningOnce("raster-cache", "not keeping rasters on disk: ", error.what());
    }
}

/// The window has closed and the process ends with the engine: its sound device is left for the
/// system to take back rather than drained.
void EndWithProcess(engine::Engine& p_engine)
{
    if (engine::AudioSystem* sound = p_engine.FindSubsystem<engine::AudioSystem>())
        sound->LeaveDeviceAtExit();
}

/// The frame-time readout on screen (--debug) and the frame-time file (--stats), for the loop's
/// run. The file is made at once, so that a path that cannot be written stops the game before
/// its window opens.
class FrameWatch
{
public:
    explicit FrameWatch(const GameOptions& p_options) : m_readoutWanted(p_options.debug)
    {
        if (p_options.stats)
            m_stats = std::make_unique<FrameStats>(*p_options.stats);
    }

    /// Hands p_loop each presented frame; with --debug, returns the readout drawn over
    /// p_engine's frames, which the caller keeps while the loop runs (and no longer than
    /// p_engine).
    std::unique_ptr<engine::ui::FrameRateReadout> Attach(engine::Engine& p_engine, engine::WindowedLoopSettings& p_loop)
    {
        std::unique_ptr<engine::ui::FrameRateReadout> readout;
        if (m_readoutWanted)
            readout = std::make_unique<engine::ui::FrameRateReadout>(p_engine, content::TitleFont());
        if (m_stats || readout)
            p_loop.afterPresent = [stats = m_stats.get(), shown = readout.get()](const engine::FrameTiming& p_timing) {
                if (stats != nullptr)
                    stats->Write(p_timing);
                if (shown != nullptr)
                    shown->Record(p_timing);
            };
        return readout;
    }

private:
    bool m_readoutWanted;
    std::unique_ptr<FrameStats> m_stats;
};

/// The loop's frame limit and screenshot from the command line.
engine::WindowedLoopSettings LoopSettings(const GameOptions& p_options)
{
    engine::WindowedLoopSettings loop;
    loop.maxFrames = p_options.frames;
    if (p_options.screenshot)
    {
        loop.screenshotFile = *p_options.screenshot;
        loop.screenshotFrame = p_options.screenshotFrame;
        loop.maxFrames = p_options.screenshotFrame;
    }
    return loop;
}

/// The automatic player of the current run; a new run (a new run controller) gets a new one.
class WindowAutoPlayer
{
public:
    explicit WindowAutoPlayer(const GameOptions& p_options) : m_options(p_options) {}

    void AfterFrame(engine::Engine& p_engine, engine::Window& p_window)
    {
        game::GameManager* manager = game::GameManager::Instance();
        if (manager != m_manager)
        {
            m_manager = manager;
            if (m_options.rough)
                m_player = std::make_unique<game::RoughPlayer>(m_options.seed.value_or(1));
            else
                m_player = std::make_unique<game::AutoPlayer>();
        }
        if (manager != nullptr)
            PushTouchEvents(p_window, m_player->Update(p_engine, p_engine.GetTime().UnscaledTime()));
    }

private:
    const GameOptions& m_options;
    game::GameManager* m_manager = nullptr;
    std::unique_ptr<game::TouchPlayer> m_player;
};

/// Shows a replay: its level from its recorded clock, its frame times and its input, then hands
/// the window back to the player at the end of the recording.
int ShowReplay(const GameOptions& p_options)
{
    Replay replay = Replay::Load(*p_options.replay);
    FrameWatch watch(p_options);
    KeepRastersOnDisk(); // the viewer's own cache: rasters change nothing a replay reads
    ScratchDataDir dataDir(true); // a replay must not read the viewer's tuning nor write their save
    engine::Platform::Install(engine::Platform::Desktop());
    replay.ApplySettings();
    engine::WindowSettings settings;
    settings.fullscreen = false;
    settings.width = replay.screenWidth;
    settings.height = replay.screenHeight;
    settings.renderer = p_options.renderer;
    settings.icon = WindowIcon();
    engine::Window window(settings);
    engine::Engine engine;
    content::RegisterAll(engine, content::ContentOptions{p_options.debug});
    const game::LevelInfoObject* entry = nullptr;
    try
    {
        entry = &content::FindLevelEntry(engine, replay.level);
    }
    catch (const std::invalid_argument& error)
    {
        throw CommandError{error.what()};
    }
    replay.CheckLevel(engine.GetResources().TryLoadText(replay.levelFile).value_or(""));
    content::PrepareActionLevel(engine, *entry);
    engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    engine.ProcessSceneChanges();
    engine.GetTime().SetClock(replay.clock);
    replay.StartScreenChange();

    size_t next = 0;
    double shownSeconds = 0.0;
    // Traced always: each frame is compared with the recording, and the log says how it went.
    std::optional<SimTrace> trace;
    if (p_options.trace)
        trace.emplace(*p_options.trace);
    else
        trace.emplace(SimTrace::Keep::Nothing);
    engine::WindowedLoopSettings loop = LoopSettings(p_options);
    auto readout = watch.Attach(engine, loop);
    loop.takePlatformInput = [&] { return next >= replay.frames.size(); };
    loop.beforeFrame = [&](double p_seconds) {
        if (next >= replay.frames.size())
            return p_seconds;
        if (static_cast<long>(next) == replay.loadingFrames && game::ScreenManager::Instance() != nullptr)
            game::ScreenManager::Instance()->EndLoadLevel();
        const ReplayFrame& frame = replay.frames[next++];
        frame.Apply(engine);
        shownSeconds += frame.seconds;
        return frame.seconds;
    };
    bool ended = false;
    size_t firstDifference = 0;
    loop.afterFrame = [&] {
        if (ended || next == 0)
            return;
        game::GameManager* manager = game::GameManager::Instance();
        std::uint64_t hash = manager != nullptr ? trace->Frame(engine, *manager, static_cast<long>(next), shownSeconds) : 0;
        if (firstDifference == 0 && hash != replay.frames[next - 1].traceHash)
            firstDifference = next;
        // The recording ends at its last frame (or the results): so does the trace.
        ended = next >= replay.frames.size() ||
                (manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RESULTS);
        if (ended)
            engine::Log::Write(firstDifference == 0 && next == replay.frames.size() ? engine::LogLevel::Info
                                                                                     : engine::LogLevel::Error,
                               firstDifference != 0 ? "the replay parts from its recording at frame " +
                                                          std::to_string(firstDifference)
                               : next == replay.frames.size()
                                   ? "the replay played back as recorded, " + std::to_string(next) + " frames"
                                   : "the replay ended after " + std::to_string(next) + " of " +
                                         std::to_string(replay.frames.size()) + " recorded frames");
    };
    engine::RunWindowed(engine, window, loop);
    EndWithProcess(engine);
    return 0;
}
} // namespace

int RunGameWindow(const GameOptions& p_options)
{
    if (p_options.replay)
    {
        if (p_options.record || p_options.autoplay)
            throw CommandError{"--replay shows a recorded run; it goes with neither --record nor --autoplay"};
        return ShowReplay(p_options);
    }
    if (p_options.trace && !p_options.record)
        throw CommandError{"--trace goes with --record or --replay"};
    FrameWatch watch(p_options);
    KeepRastersOnDisk();
    engine::WindowSettings settings;
    settings.fullscreen = p_options.fullscreen;
    settings.width = p_options.windowWidth;
    settings.height = p_options.windowHeight;
    settings.renderer = p_options.renderer;
    settings.icon = WindowIcon();
    engine::Window window(settings); // outlives the engine, whose textures it holds
    engine::Engine engine;
    content::RegisterAll(engine, content::ContentOptions{p_options.debug});
    ShowFirstScene(engine, p_options);
    engine::WindowedLoopSettings loop = LoopSettings(p_options);
    auto readout = watch.Attach(engine, loop);
    std::unique_ptr<ReplayRecorder> recorder;
    if (p_options.record)
        recorder = std::make_unique<ReplayRecorder>(engine, *p_options.record, p_options.trace);
    if (p_options.seed && !p_options.rough)
        throw CommandError{"--seed goes with --autoplay rough"};
    WindowAutoPlayer autoPlayer(p_options);
    loop.beforeFrame = [&](double p_seconds) {
        if (recorder)
            recorder->BeforeFrame(p_seconds);
        return p_seconds;
    };
    // Start-up benchmarks time the launch to this line.
    if (const char* notice = std::getenv("CHALKDASH_FIRST_FRAME_NOTICE"); notice != nullptr && *notice != '\0')
        loop.afterFirstPresent = [] { std::cout << "first frame" << std::endl; };
    loop.afterFrame = [&] {
        if (recorder)
            recorder->AfterFrame();
        if (p_options.autoplay)
            autoPlayer.AfterFrame(engine, window);
    };
    engine::RunWindowed(engine, window, loop);
    EndWithProcess(engine);
    return 0;
}

} // namespace app

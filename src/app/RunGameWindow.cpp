// The game window: the engine's windowed frame loop around the game's first screen, with the
// automatic player, replay recording or replay showing when asked for.
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/FrameWatch.h"
#include "app/GameOptions.h"
#include "app/InProcessProof.h"
#include "app/LevelProof.h"
#include "app/Replay.h"
#include "app/ReplayRecorder.h"
#include "app/ScratchDataDir.h"
#include "app/SimTrace.h"
#include "app/TouchFeed.h"
#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "content/kit/Fonts.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AppDirs.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/RasterCache.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "engine/serial/DataFolder.h"
#include "engine/ui/FrameRateReadout.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RoughPlayer.h"
#include "game/common/GameTypes.h"
#include "game/editor/CustomLevels.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelProver.h"
#include "game/run/GameManager.h"
#include "game/screens/ScreenManager.h"

#include <algorithm>
#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app
{

namespace
{
#if defined(__EMSCRIPTEN__)
// The page's one engine, for the page's own queries below (nothing else in a page to ask).
engine::Engine* s_pageEngine = nullptr;
#endif

game::ScreenId ParseScreen(const std::string& p_name)
{
    static const std::map<std::string, game::ScreenId> s_screens = {
        {"splash", game::ScreenId::SCREEN_SPLASH},
        {"title", game::ScreenId::SCREEN_TITLE},
        {"levelselect", game::ScreenId::SCREEN_LEVELSELECT},
        {"action", game::ScreenId::SCREEN_ACTION},
        {"gallery", game::ScreenId::SCREEN_COLLECTION},
        {"tutorial", game::ScreenId::SCREEN_TUTORIAL},
        {"editor", game::ScreenId::SCREEN_EDITOR},
        {"mylevels", game::ScreenId::SCREEN_CUSTOMLEVELSELECT},
    };
    auto it = s_screens.find(p_name);
    if (it == s_screens.end())
        throw CommandError{"unknown screen \"" + p_name +
                           "\" (splash, title, levelselect, action, gallery, tutorial, editor, mylevels)"};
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
        content::PrepareActionLevel(p_engine,
                                    content::FindLevelEntry(p_engine, p_options.level.value_or("Tovia:0")));
    else if (p_options.level)
        throw CommandError{"--level goes with --screen action"};
    p_engine.LoadScene(static_cast<int>(screen));
}

/// The editor's proofs (played by this binary's own sim in a process of its own on the desktop,
/// which costs the window's frames nothing; in a second engine a slice a frame on the web), and
/// the file of `edit FILE` on its bench.
void PrepareEditor(engine::Engine& p_engine, const GameOptions& p_options)
{
#if defined(__EMSCRIPTEN__)
    p_engine.GetSubsystem<game::LevelProver>().SetStepped(StartInProcessProof);
#else
    p_engine.GetSubsystem<game::LevelProver>().SetProve(
        LevelFileProver(std::filesystem::read_symlink("/proc/self/exe"),
                        p_engine.GetSubsystem<engine::Storage>().CacheDir() / "proofs"));
#endif
    if (!p_options.editFile)
        return;
    game::CustomLevel level = game::CustomLevels::Read(*p_options.editFile);
    if (!level.stage)
        throw CommandError{level.error};
    std::string name = game::CustomLevels::IsValidName(level.name) ? level.name : std::string();
    p_engine.GetSubsystem<game::EditorSession>().Open(game::LevelDraft(std::move(*level.stage)), name);
}

/// Art drawn in an earlier launch comes back from the user's cache folder instead of being
/// rasterised again before the first frame.
void KeepRastersOnDisk(const engine::DirSettings& p_dirs)
{
    try
    {
        engine::RasterCache::SetDirectory(engine::AppDirs::Ensure(engine::AppDirs::CacheFolder(p_dirs)) /
                                          "rasters");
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

/// The loop's frame limit, screenshot and frame times from the command line.
engine::WindowedLoopSettings LoopSettings(const GameOptions& p_options)
{
    engine::WindowedLoopSettings loop;
    loop.maxFrames = p_options.frames;
    if (p_options.steadyFrames)
        loop.fixedFrameSeconds = 1.0 / 60.0;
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
        game::GameManager* manager = game::GameManager::Instance(p_engine);
        if (manager != m_manager)
        {
            m_manager = manager;
            if (m_options.rough)
                m_player = std::make_unique<game::RoughPlayer>(m_options.seed.value_or(1));
            else
                m_player = std::make_unique<game::AutoPlayer>();
        }
        if (manager == nullptr)
            return;
        // A click in the window goes first (the pause button): the finger lifts, the press
        // becomes touch 0, and the player draws again once the button is up.
        const engine::Input& input = p_engine.GetSubsystem<engine::Input>();
        if (input.MousePressWaiting() || input.GetMouseButton(0))
            PushTouchEvents(p_window, m_player->GiveWay(p_engine));
        else
            PushTouchEvents(p_window, m_player->Update(p_engine, manager, p_engine.GetTime().UnscaledTime()));
    }

  private:
    const GameOptions& m_options;
    game::GameManager* m_manager = nullptr;
    std::unique_ptr<game::TouchPlayer> m_player;
};

/// What the game window's loop uses, kept together so that it can outlive the call that made it.
struct GameWindowRun
{
    GameWindowRun(const engine::WindowSettings& p_settings, const GameOptions& p_options)
        : options(p_options), window(p_settings), autoPlayer(options)
    {
    }

    GameOptions options;
    engine::Window window; // outlives the engine, whose textures it holds
    engine::Engine engine;
    std::unique_ptr<FrameWatch> watch;
    std::unique_ptr<engine::ui::FrameRateReadout> readout; // goes before the engine
    std::unique_ptr<ReplayRecorder> recorder;
    WindowAutoPlayer autoPlayer;
};

/// The replay's level on the action screen, from its recorded clock, inside its recorded
/// screen change.
void OpenRecordedLevel(engine::Engine& p_engine, Replay& p_replay, const GameOptions& p_options)
{
    content::RegisterAll(p_engine, content::ContentOptions{p_options.debug});
    const game::LevelInfoObject* entry = nullptr;
    try
    {
        entry = &content::FindLevelEntry(p_engine, p_replay.level);
    }
    catch (const std::invalid_argument& error)
    {
        throw CommandError{error.what()};
    }
    p_replay.CheckLevel(p_engine.GetResources().TryLoadText(p_replay.levelFile).value_or(""));
    content::PrepareActionLevel(p_engine, *entry);
    p_engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    p_engine.ProcessSceneChanges();
    p_engine.GetTime().SetClock(p_replay.clock);
    p_replay.StartScreenChange(p_engine);
}

// The log's word on how a replay went, once its recording has ended.
void LogReplayEnd(size_t p_played, size_t p_recorded, size_t p_firstDifference)
{
    if (p_firstDifference != 0)
        engine::Log::Error("the replay parts from its recording at frame ", p_firstDifference);
    else if (p_played == p_recorded)
        engine::Log::Info("the replay played back as recorded, ", p_played, " frames");
    else
        engine::Log::Error("the replay ended after ", p_played, " of ", p_recorded, " recorded frames");
}

/// Shows a replay: its level from its recorded clock, its frame times and its input, then hands
/// the window back to the player at the end of the recording.
int ShowReplay(const GameOptions& p_options)
{
    Replay replay = Replay::Load(*p_options.replay);
    FrameWatch watch(p_options);
    // A replay plays on the recorded save and tuning, written into its data directory: a
    // scratch one, so that it never reads the viewer's tuning nor writes over their save, unless
    // this command line names one with --data-dir (CHALKDASH_DATA_DIR, where a player keeps
    // their progress, does not count). That one is left with the save the run ended with.
    const engine::DirSettings viewer = p_options.Dirs();
    std::optional<ScratchDataDir> scratch;
    if (!p_options.dataDir)
        scratch.emplace(viewer, true);
    const engine::DirSettings& dirs = scratch ? scratch->Settings() : viewer;
    KeepRastersOnDisk(viewer); // the viewer's own cache: rasters change nothing a replay reads
    engine::WindowSettings settings;
    settings.fullscreen = false;
    settings.width = replay.screenWidth;
    settings.height = replay.screenHeight;
    settings.renderer = p_options.renderer;
    settings.icon = WindowIcon();
    engine::Window window(settings);
    engine::Engine engine;
    engine::Storage& storage = engine.GetSubsystem<engine::Storage>();
    storage.SetDirSettings(dirs);
    if (!scratch)
        engine::Log::Info("the replay writes its recorded save and settings into ",
                          storage.DataDir().string());
    replay.ApplySettings(storage);
    OpenRecordedLevel(engine, replay, p_options);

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
    loop.beforeFrame = [&](double p_seconds)
    {
        if (next >= replay.frames.size())
            return p_seconds;
        if (static_cast<long>(next) == replay.loadingFrames &&
            game::ScreenManager::Instance(engine) != nullptr)
            game::ScreenManager::Instance(engine)->EndLoadLevel();
        const ReplayFrame& frame = replay.frames[next++];
        frame.Apply(engine);
        shownSeconds += frame.seconds;
        return frame.seconds;
    };
    bool ended = false;
    size_t firstDifference = 0;
    loop.afterFrame = [&]
    {
        if (ended || next == 0)
            return;
        game::GameManager* manager = game::GameManager::Instance(engine);
        std::uint64_t hash =
            manager != nullptr ? trace->Frame(engine, *manager, static_cast<long>(next), shownSeconds) : 0;
        if (firstDifference == 0 && hash != replay.frames[next - 1].traceHash)
            firstDifference = next;
        // The recording ends at its last frame (or the results): so does the trace.
        ended = next >= replay.frames.size() ||
                (manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RESULTS);
        if (ended)
            LogReplayEnd(next, replay.frames.size(), firstDifference);
    };
    engine::RunWindowed(engine, window, loop);
    EndWithProcess(engine);
    return 0;
}

// One game at a time on a data folder: a second one would overwrite the first one's progress.
// A folder that cannot be had at all is left to the save file's own notice.
std::optional<engine::DataFolder> ClaimDataFolder(const engine::DirSettings& p_dirs)
{
    try
    {
        return engine::DataFolder::Claim(engine::AppDirs::Ensure(engine::AppDirs::DataFolder(p_dirs)));
    }
    catch (const engine::FolderBusyError& error)
    {
        throw CommandError{error.what()};
    }
    catch (const std::exception& error)
    {
        engine::Log::Warning("the data folder is not locked: ", error.what());
        return std::nullopt;
    }
}

// Every file the window writes, checked before it opens.
void CheckOutputs(const GameOptions& p_options)
{
    if (p_options.record)
        CommandFiles::CheckOutputFile("--record", *p_options.record);
    if (p_options.trace)
        CommandFiles::CheckOutputFile("--trace", *p_options.trace);
    if (p_options.screenshot)
        CommandFiles::CheckOutputFile("--screenshot", *p_options.screenshot);
    if (p_options.stats)
        CommandFiles::CheckOutputFile("--stats", *p_options.stats);
}
} // namespace

int RunEditor(GameOptions p_options, const std::vector<std::string>& p_args)
{
    if (p_args.size() != 1)
        throw CommandError{"usage: chalkdash edit FILE"};
    if (p_options.screen || p_options.level)
        throw CommandError{"edit opens the editor; --screen and --level go without it"};
    game::CustomLevel level = game::CustomLevels::Read(p_args[0]);
    if (!level.stage)
        throw CommandError{level.error};
    p_options.editFile = p_args[0];
    p_options.screen = "editor";
    return RunGameWindow(p_options);
}

int RunGameWindow(const GameOptions& p_options)
{
    if (p_options.replay && (p_options.record || p_options.autoplay))
        throw CommandError{"--replay shows a recorded run; it goes with neither --record nor --autoplay"};
    if (p_options.trace && !p_options.record && !p_options.replay)
        throw CommandError{"--trace goes with --record or --replay"};
    CheckOutputs(p_options);
    if (p_options.replay)
        return ShowReplay(p_options);
    if (p_options.seed && !p_options.rough)
        throw CommandError{"--seed goes with --autoplay rough"};
    // Held while the window runs; a page's data folder is its own (a lock there guards nothing
    // once the page's loop has taken over).
    const engine::DirSettings dirs = p_options.Dirs();
    std::optional<engine::DataFolder> dataFolder = ClaimDataFolder(dirs);
#if !defined(__EMSCRIPTEN__)
    KeepRastersOnDisk(dirs); // a page's files live in memory: rasters kept there would only cost
#endif
    auto watch = std::make_unique<FrameWatch>(p_options);
    engine::WindowSettings settings;
    settings.fullscreen = p_options.fullscreen;
    settings.width = p_options.windowWidth;
    settings.height = p_options.windowHeight;
    settings.renderer = p_options.renderer;
    settings.icon = WindowIcon();
    // On the heap: in a web page the loop runs on after this function has returned.
    auto run = std::make_shared<GameWindowRun>(settings, p_options);
    run->watch = std::move(watch);
    engine::Engine& engine = run->engine;
    engine.GetSubsystem<engine::Storage>().SetDirSettings(dirs);
#if defined(__EMSCRIPTEN__)
    s_pageEngine = &engine; // the page's run lives until the page goes
#endif
    content::RegisterAll(engine, content::ContentOptions{p_options.debug});
    PrepareEditor(engine, p_options);
    ShowFirstScene(engine, p_options);
    engine::WindowedLoopSettings loop = LoopSettings(p_options);
    // The benchmark comparing the desktop with the browser reads the frames' work from a line.
    if (const char* work = std::getenv("CHALKDASH_FRAME_WORK");
        work != nullptr && *work != '\0' && loop.maxFrames > 0)
        run->watch->PrintFrameWorkAfter(loop.maxFrames);
    run->readout = run->watch->Attach(engine, loop);
    if (p_options.record)
        run->recorder = std::make_unique<ReplayRecorder>(engine, *p_options.record, p_options.trace);
    GameWindowRun* state = run.get();
    loop.beforeFrame = [state](double p_seconds)
    {
        if (state->recorder)
            state->recorder->BeforeFrame(p_seconds);
        return p_seconds;
    };
    // Start-up benchmarks time the launch to this line.
    if (const char* notice = std::getenv("CHALKDASH_FIRST_FRAME_NOTICE");
        notice != nullptr && *notice != '\0')
        loop.afterFirstPresent = [] { std::cout << "first frame" << std::endl; };
    loop.afterFrame = [state]
    {
        if (state->recorder)
            state->recorder->AfterFrame();
        if (state->options.autoplay)
            state->autoPlayer.AfterFrame(state->engine, state->window);
    };
    engine::RunWindowedFor(engine, run->window, loop, run);
#if !defined(__EMSCRIPTEN__)
    EndWithProcess(engine);
#endif
    return 0;
}

} // namespace app

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>

/// For the page's tests and tools: the screen on show (its ScreenId), or -1 while a screen
/// change is under way or before the first screen.
extern "C" EMSCRIPTEN_KEEPALIVE int chalkdash_shown_screen()
{
    if (app::s_pageEngine == nullptr)
        return -1;
    game::ScreenManager* screens = game::ScreenManager::Instance(*app::s_pageEngine);
    if (screens == nullptr || screens->IsLoading())
        return -1;
    return static_cast<int>(screens->CurrentScreen());
}
#endif

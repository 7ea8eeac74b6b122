#pragma once
// Options shared by the game window and the subcommands.
#include "engine/core/AppDirs.h"
#include "engine/render/Window.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app
{

struct GameOptions
{
    std::optional<std::filesystem::path> dataDir;
    bool fullscreen = false;
    /// Window size in pixels (--window WxH); the desktop default is 1280x720.
    int windowWidth = 1280;
    int windowHeight = 720;
    /// --debug: the debug button on every screen and the frame-time readout.
    bool debug = false;
    /// --renderer auto|software|accelerated: the window's renderer (auto: the fastest here).
    engine::RendererChoice renderer = engine::RendererChoice::Fastest;
    /// --stats FILE: each frame's time and what it went on, as CSV.
    std::optional<std::filesystem::path> stats;
    bool help = false;
    /// Open this screen first instead of the splash ("action", "title", ...).
    std::optional<std::string> screen;
    /// Write frame N of the window to this PNG, then close (checking what the window shows).
    std::optional<std::filesystem::path> screenshot;
    long screenshotFrame = 180;
    /// An hour at 60 frames a second: far past any screen's settling, short of waiting for ever.
    static constexpr long MAX_SCREENSHOT_FRAME = 216000;
    /// Close the window after this many frames (--frames N; 0: run until it is closed).
    long frames = 0;
    /// --steady-frames: every frame counts as a 60th of a second and the next follows at once,
    /// whatever the machine's load, so a window run plays as a headless one does (for tests).
    bool steadyFrames = false;
    /// The level entry for --screen action, "CHARACTER:STAGE" (stage from 0).
    std::optional<std::string> level;
    /// The automatic player draws on every action screen (--autoplay).
    bool autoplay = false;
    /// The first-attempt player draws instead (--autoplay rough), from this seed (--seed N).
    bool rough = false;
    std::optional<std::uint32_t> seed;
    /// Write each run on the action screen to this replay file (--record FILE).
    std::optional<std::filesystem::path> record;
    /// Show this replay instead of playing (--replay FILE).
    std::optional<std::filesystem::path> replay;
    /// With --record or --replay: the per-frame trace of the run, as sim --trace writes it.
    std::optional<std::filesystem::path> trace;
    /// The level file `chalkdash edit FILE` opens in the editor.
    std::optional<std::filesystem::path> editFile;

    /// What the engines of this run read for their folders: the process's environment, with
    /// --data-dir over it.
    engine::DirSettings Dirs() const
    {
        engine::DirSettings dirs = engine::DirSettings::FromProcess();
        dirs.dataDir = dataDir;
        return dirs;
    }

    /// Takes the global options out of p_args and returns the rest (the command and its arguments).
    /// Throws CommandError on an option that lacks its value.
    std::vector<std::string> Parse(const std::vector<std::string>& p_args);
};

/// Opens the window and runs the game until it is closed; returns the exit code.
int RunGameWindow(const GameOptions& p_options);
/// `chalkdash edit FILE`: the window on the editor with FILE on its bench (a file that does not
/// read as a level is refused with the reason).
int RunEditor(GameOptions p_options, const std::vector<std::string>& p_args);

} // namespace app

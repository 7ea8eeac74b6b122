#pragma once
// Runs an engine in a window: pump the window's events into Input, tick with the measured frame
// time, present. Minimising pauses the application (no frames run until it is restored), focus
// changes reach the components, closing the window quits.
#include "engine/core/Engine.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/Window.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace engine
{

/// One frame of the window as it went: how long since the frame before, and what it spent.
struct FrameTiming
{
    /// Counted from 1.
    long frame = 0;
    /// Seconds from the start of the frame before to the start of this one, as measured (the
    /// frame time a player sees; the first frame counts from the loop's start).
    double interval = 0.0;
    /// What the engine's tick spent on it.
    FrameCosts costs;
    /// Seconds spent presenting it (with vsync: waiting for the display too).
    double present = 0.0;
    /// Seconds from the frame's start until it was presented: its tick, drawing and presenting,
    /// not the wait that spaces frames.
    double work = 0.0;
};

struct WindowedLoopSettings
{
    /// Stop after this many frames (0: run until the window closes or the engine quits).
    long maxFrames = 0;
    /// Write this frame (counted from 1) to screenshotFile before it is presented.
    long screenshotFrame = 0;
    std::optional<std::filesystem::path> screenshotFile;
    /// Without vsync, frames are spaced to this rate so a software window does not spin.
    int frameRateLimit = 60;
    /// Called before each frame with the measured frame time; returns the time to run the frame
    /// with (a replay runs its recorded times). Events of the frame are already queued. At a
    /// fast-forward speed (Time::Speed) each shown frame runs that many frames, each with the
    /// hooks, of the same measured time.
    std::function<double(double)> beforeFrame;
    /// While this returns false the platform's input events, pauses and focus changes do not
    /// reach the game (a replay is showing: it has its own).
    std::function<bool()> takePlatformInput;
    /// Called after each frame has run, before it is presented.
    std::function<void()> afterFrame;
    /// Called once, as soon as the first frame is on screen.
    std::function<void()> afterFirstPresent;
    /// Called after each frame is presented, with its timing.
    std::function<void(const FrameTiming&)> afterPresent;
    /// When set, every frame counts as this many seconds instead of the measured time, and
    /// frames follow each other at once (no spacing): game time then runs as in headless runs,
    /// as fast as the machine draws. For tests that play through the real window.
    std::optional<double> fixedFrameSeconds;
};

/// The loop one frame at a time, for callers that act between frames (a test pushing SDL
/// events). The engine draws into the window from construction to destruction; p_window and
/// p_engine must outlive it. A scene load asked for before is done at construction, so the
/// first frame shows that scene.
class WindowedLoop
{
  public:
    WindowedLoop(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings = {});
    ~WindowedLoop();
    WindowedLoop(const WindowedLoop&) = delete;
    WindowedLoop& operator=(const WindowedLoop&) = delete;

    /// Pumps the window's events, runs one frame and presents it (while minimised: waits for
    /// an event instead). False once the window was closed or the engine asked to quit.
    bool RunFrame();
    /// Frames shown so far.
    long Frames() const { return m_frames; }

  private:
    Engine& m_engine;
    Window& m_window;
    WindowedLoopSettings m_settings;
    SdlInputSource m_source;
    Window::Callbacks m_callbacks;
    std::uint64_t m_last = 0;
    double m_interval = 0.0; // the measured time of the frame running
    long m_frames = 0;
};

/// Runs the loop until the window closes, the engine quits or maxFrames have run; returns the
/// number of frames run. p_window must outlive the call.
long RunWindowed(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings = {});

/// RunWindowed for callers that may be a web page, where the browser calls each frame: there it
/// starts the loop, one frame per animation frame, and returns at once, and p_owner (whatever
/// holds the engine, the window and what the settings' callbacks use) lives as long as the page.
/// Elsewhere it is RunWindowed, and p_owner is released when it returns.
void RunWindowedFor(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings,
                    std::shared_ptr<void> p_owner);

} // namespace engine

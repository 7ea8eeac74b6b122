#pragma once
// Runs an engine in a window: pump the window's events into Input, tick with the measured frame
// time, present. Minimising pauses the application (no frames run until it is restored), focus
// changes reach the components, closing the window quits.
#include "engine/core/Engine.h"
#include "engine/render/Window.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace engine
{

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
    /// with (a replay runs its recorded times). Events of the frame are already queued.
    std::function<double(double)> beforeFrame;
    /// While this returns false the platform's input events are dropped (a replay is showing).
    std::function<bool()> takePlatformInput;
    /// Called after each frame has run, before it is presented.
    std::function<void()> afterFrame;
};

/// Returns the number of frames run. p_window must outlive the call; the engine's render
/// system draws into it only during the call.
long RunWindowed(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings = {});

} // namespace engine

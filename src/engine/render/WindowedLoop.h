#pragma once
// Runs an engine in a window: pump the window's events into Input, tick with the measured frame
// time, present. Minimising pauses the application (no frames run until it is restored), focus
// changes reach the components, closing the window quits.
#include "engine/core/Engine.h"
#include "engine/render/Window.h"

#include <filesystem>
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
    /// When set, every frame counts as this many seconds instead of the measured time, and
    /// frames follow each other at once (no spacing): game time then runs as in headless runs,
    /// as fast as the machine draws. For tests that play through the real window.
    std::optional<double> fixedFrameSeconds;
};

/// Returns the number of frames run. p_window must outlive the call; the engine's render
/// system draws into it only during the call.
long RunWindowed(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings = {});

} // namespace engine

#include "engine/render/WindowedLoop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputSource.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>

namespace engine
{

long RunWindowed(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings)
{
    RenderSystem& render = p_engine.GetSubsystem<RenderSystem>();
    Input& input = p_engine.GetSubsystem<Input>();
    render.AttachRenderer(p_window.Renderer());
    SdlInputSource source(input, p_window.Handle());

    Window::Callbacks callbacks;
    callbacks.onPause = [&](bool p_paused) {
        if (AudioSystem* sound = p_engine.FindSubsystem<AudioSystem>())
            sound->SetPaused(p_paused);
        p_engine.SendApplicationPause(p_paused);
    };
    callbacks.onFocus = [&](bool p_focused) {
        if (!p_focused)
            input.InjectCancelAll(); // no release will arrive for what is held now
        p_engine.SendApplicationFocus(p_focused);
    };
    callbacks.onEvent = [&](const SDL_Event& p_event) {
        if (!p_settings.takePlatformInput || p_settings.takePlatformInput())
            source.Handle(p_event);
    };

    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 last = SDL_GetPerformanceCounter();
    long frames = 0;
    while (!p_engine.QuitRequested() && (p_settings.maxFrames == 0 || frames < p_settings.maxFrames))
    {
        p_window.PumpEvents(callbacks);
        if (p_window.CloseRequested())
        {
            p_engine.Quit();
            break;
        }
        if (p_window.IsMinimized())
        {
            // Paused: nothing runs, and the time spent away is not one long frame afterwards.
            p_window.WaitForEvent(100);
            last = SDL_GetPerformanceCounter();
            continue;
        }
        Uint64 now = SDL_GetPerformanceCounter();
        double frameSeconds = static_cast<double>(now - last) / frequency;
        last = now;
        if (p_settings.beforeFrame)
            frameSeconds = p_settings.beforeFrame(frameSeconds);
        p_engine.Tick(frameSeconds);
        ++frames;
        if (p_settings.afterFrame)
            p_settings.afterFrame();
        if (p_settings.screenshotFile && frames == std::max(p_settings.screenshotFrame, 1L))
            render.WriteScreenshot(*p_settings.screenshotFile);
        p_window.Present();

        if (!(p_window.HasVsync() && p_window.IsAccelerated()) && p_settings.frameRateLimit > 0)
        {
            double budget = 1.0 / p_settings.frameRateLimit;
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / frequency;
            if (spent < budget)
                SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
        }
    }
    render.DetachTarget();
    return frames;
}

} // namespace engine

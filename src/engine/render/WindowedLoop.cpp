#include "engine/render/WindowedLoop.h"

#include "engine/audio/AudioSystem.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>

#if defined(__EMSCRIPTEN__)
#include <emscripten/emscripten.h>
#endif

namespace engine
{

WindowedLoop::WindowedLoop(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings)
    : m_engine(p_engine), m_window(p_window), m_settings(p_settings),
      m_source(p_engine.GetSubsystem<Input>(), p_window.Handle())
{
    m_engine.GetSubsystem<RenderSystem>().AttachRenderer(m_window.Renderer());
    auto takeInput = [this] { return !m_settings.takePlatformInput || m_settings.takePlatformInput(); };
    m_callbacks.onPause = [this, takeInput](bool p_paused)
    {
        if (AudioSystem* sound = m_engine.FindSubsystem<AudioSystem>())
            sound->SetPaused(p_paused);
        if (takeInput())
            m_engine.SendApplicationPause(p_paused);
    };
    m_callbacks.onFocus = [this, takeInput](bool p_focused)
    {
        if (!takeInput())
            return;
        if (!p_focused)
            m_engine.GetSubsystem<Input>().InjectCancelAll(); // no release will arrive for what is held now
        m_engine.SendApplicationFocus(p_focused);
    };
    m_callbacks.onEvent = [this, takeInput](const SDL_Event& p_event)
    {
        if (takeInput())
            m_source.Handle(p_event);
    };
    // A scene asked for before the loop is built now, so the very first frame shows it
    // instead of an empty window.
    m_engine.ProcessSceneChanges();
    m_engine.GetSubsystem<RenderSystem>().PrefetchNextFrame();
    m_last = SDL_GetPerformanceCounter();
}

WindowedLoop::~WindowedLoop()
{
    m_engine.GetSubsystem<RenderSystem>().DetachTarget();
}

bool WindowedLoop::RunFrame()
{
    if (m_engine.QuitRequested())
        return false;
    m_window.PumpEvents(m_callbacks);
    if (m_window.CloseRequested())
    {
        m_engine.Quit();
        return false;
    }
    if (m_window.IsMinimized())
    {
        // Paused: nothing runs, and the time spent away is not one long frame afterwards. A
        // page must never block: the browser calls again on its next animation frame.
#if !defined(__EMSCRIPTEN__)
        m_window.WaitForEvent(100);
#endif
        m_last = SDL_GetPerformanceCounter();
        return true;
    }
    const double frequency = static_cast<double>(SDL_GetPerformanceFrequency());
    Uint64 now = SDL_GetPerformanceCounter();
    Uint64 frameStart = now;
    m_interval = static_cast<double>(now - m_last) / frequency;
    double frameSeconds = m_settings.fixedFrameSeconds.value_or(m_interval);
    m_last = now;
    // Fast-forward runs whole frames of the same length one after another and shows the last;
    // each is a frame of its own to the hooks (a recording keeps every one).
    for (int run = 1;; ++run)
    {
        double seconds = m_settings.beforeFrame ? m_settings.beforeFrame(frameSeconds) : frameSeconds;
        bool shown = run >= m_engine.GetTime().Speed() || m_engine.QuitRequested();
        m_engine.Tick(seconds, shown);
        if (m_settings.afterFrame)
            m_settings.afterFrame();
        if (shown)
            break;
    }
    ++m_frames;
    RenderSystem& render = m_engine.GetSubsystem<RenderSystem>();
    if (m_settings.screenshotFile && m_frames == std::max(m_settings.screenshotFrame, 1L))
        render.WriteScreenshot(*m_settings.screenshotFile);
    Uint64 presentStart = SDL_GetPerformanceCounter();
    m_window.Present();
    double presentSeconds = static_cast<double>(SDL_GetPerformanceCounter() - presentStart) / frequency;
    if (m_frames == 1 && m_settings.afterFirstPresent)
        m_settings.afterFirstPresent();
    if (m_settings.afterPresent)
    {
        FrameTiming timing;
        timing.frame = m_frames;
        timing.interval = m_interval;
        timing.costs = m_engine.LastFrameCosts();
        timing.present = presentSeconds;
        timing.work = static_cast<double>(SDL_GetPerformanceCounter() - frameStart) / frequency;
        m_settings.afterPresent(timing);
    }

    // A page's frames come at the browser's display rate already.
#if defined(__EMSCRIPTEN__)
    constexpr bool SPACED_BY_BROWSER = true;
#else
    constexpr bool SPACED_BY_BROWSER = false;
#endif
    if (!SPACED_BY_BROWSER && !(m_window.HasVsync() && m_window.IsAccelerated()) &&
        m_settings.frameRateLimit > 0 && !m_settings.fixedFrameSeconds)
    {
        double budget = 1.0 / m_settings.frameRateLimit;
        double spent = static_cast<double>(SDL_GetPerformanceCounter() - m_last) / frequency;
        if (spent < budget)
            SDL_Delay(static_cast<Uint32>((budget - spent) * 1000.0));
    }
    return !m_engine.QuitRequested();
}

long RunWindowed(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings)
{
    WindowedLoop loop(p_engine, p_window, p_settings);
    while ((p_settings.maxFrames == 0 || loop.Frames() < p_settings.maxFrames) && loop.RunFrame())
    {
    }
    // Closing the sound device alone waits for its last buffers to drain.
    p_window.Hide();
    return loop.Frames();
}

#if defined(__EMSCRIPTEN__)
namespace
{
struct PageLoop
{
    std::shared_ptr<void> owner;
    std::unique_ptr<WindowedLoop> loop;
    long maxFrames = 0;
};

void RunPageFrame(void* p_page)
{
    auto* page = static_cast<PageLoop*>(p_page);
    bool more = page->loop->RunFrame() && (page->maxFrames == 0 || page->loop->Frames() < page->maxFrames);
    if (!more)
        emscripten_cancel_main_loop(); // the game has ended; the page keeps its last frame
}
} // namespace
#endif

void RunWindowedFor(Engine& p_engine, Window& p_window, const WindowedLoopSettings& p_settings,
                    std::shared_ptr<void> p_owner)
{
#if defined(__EMSCRIPTEN__)
    // Never freed: the page's frames run until the page closes.
    auto* page =
        new PageLoop{std::move(p_owner), std::make_unique<WindowedLoop>(p_engine, p_window, p_settings),
                     p_settings.maxFrames};
    emscripten_set_main_loop_arg(RunPageFrame, page, 0, 0);
#else
    RunWindowed(p_engine, p_window, p_settings);
    p_owner.reset();
#endif
}

} // namespace engine

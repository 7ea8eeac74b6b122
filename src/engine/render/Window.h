#pragma once
// The game window on SDL2: resizable, high-DPI aware, fullscreen by option and on F11, with the
// renderer that is fastest on the machine: the accelerated one (vsync) on a graphics card, SDL's
// software renderer where there is none or where OpenGL itself runs on the CPU.
#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>

struct SDL_Window;
struct SDL_Renderer;
union SDL_Event;

namespace engine
{

enum class TouchEventKind
{
    Down,
    Move,
    Up
};

/// Which of SDL's renderers the window draws with.
enum class RendererChoice
{
    /// The accelerated renderer, unless it is a software rasteriser behind OpenGL (Mesa's
    /// llvmpipe, softpipe or swrast): SDL's own software renderer is several times faster then.
    Fastest,
    Software,
    /// The accelerated renderer even on a software rasteriser (software when there is none).
    Accelerated
};

struct WindowSettings
{
    std::string title = "Chalkdash";
    /// Size in window points (the drawable may have more pixels on high-DPI screens).
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// CHALKDASH_SOFTWARE_RENDERER in the environment asks for Software too.
    RendererChoice renderer = RendererChoice::Fastest;
    /// An SVG shown as the window's icon in task bars and window switchers; none when empty.
    /// One that does not load leaves the window without an icon and logs a warning.
    std::filesystem::path icon;
};

class Window
{
  public:
    /// Opens the window. Throws std::runtime_error when SDL cannot open a window or renderer.
    explicit Window(const WindowSettings& p_settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// What the window reports while events are pumped.
    struct Callbacks
    {
        /// Minimised (true) and restored (false).
        std::function<void(bool)> onPause;
        /// Focus gained (true) and lost (false).
        std::function<void(bool)> onFocus;
        /// Every event that is not the window's own business (input, mostly).
        std::function<void(const SDL_Event&)> onEvent;
    };
    /// Handles pending events: F11 toggles fullscreen, closing sets CloseRequested.
    void PumpEvents(const Callbacks& p_callbacks);
    /// Blocks until an event arrives or p_milliseconds pass (used while minimised).
    void WaitForEvent(int p_milliseconds);
    /// Shows the frame drawn; the first also puts the window on the screen.
    void Present();
    /// False until the first frame has been presented.
    bool IsShown() const { return m_shown; }
    /// Takes the window off the screen (quitting: the player sees it go before the teardown).
    void Hide();
    void ToggleFullscreen();
    void SetFullscreen(bool p_fullscreen);
    bool IsFullscreen() const { return m_fullscreen; }

    bool CloseRequested() const { return m_closeRequested; }
    bool IsMinimized() const { return m_minimized; }
    bool HasFocus() const { return m_focused; }
    bool IsAccelerated() const { return m_accelerated; }
    bool HasVsync() const { return m_vsync; }
    /// Drawable size in pixels.
    void GetPixelSize(int& p_width, int& p_height) const;
    /// Puts a touch into the platform's event queue as a touch screen would report it (an
    /// automatic player's finger); p_screen in screen pixels, origin bottom-left. Read by the
    /// next PumpEvents.
    void QueueTouchEvent(TouchEventKind p_kind, std::int64_t p_finger, Vec2 p_screen);

    /// Whether an OpenGL renderer string (GL_RENDERER) names a rasteriser that runs on the CPU.
    static bool IsSoftwareRasteriser(const std::string& p_glRenderer);
    /// The renderer chosen and why, as the log has it ("software: ...").
    const std::string& RendererReport() const { return m_rendererReport; }

    SDL_Window* Handle() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }

  private:
    std::string OpenRenderer(RendererChoice p_choice);

    SDL_Window* m_window = nullptr;
    bool m_shown = false;
    SDL_Renderer* m_renderer = nullptr;
    bool m_fullscreen = false;
    /// Where the window was before fullscreen, to go back to.
    struct
    {
        int x = 0, y = 0, w = 0, h = 0;
    } m_windowed;
    bool m_closeRequested = false;
    bool m_minimized = false;
    bool m_focused = true;
    bool m_accelerated = false;
    bool m_vsync = false;
    std::string m_rendererReport;
};

} // namespace engine

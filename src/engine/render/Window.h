#pragma once
// The game window on SDL2: resizable, high-DPI aware, fullscreen toggle.
#include <memory>
#include <string>

struct SDL_Window;
struct SDL_Renderer;

namespace engine
{

struct WindowSettings
{
    std::string title = "Chalkdash";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
};

class Window
{
public:
    /// Opens the window with the accelerated renderer (vsync) where there is one, else the
    /// software renderer. Throws std::runtime_error when SDL cannot open a window.
    explicit Window(const WindowSettings& p_settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Handles pending window events; returns false once the window was asked to close.
    bool PumpEvents();
    void Present();
    void ToggleFullscreen();

    SDL_Window* Handle() const { return m_window; }
    SDL_Renderer* Renderer() const { return m_renderer; }

private:
    SDL_Window* m_window = nullptr;
    SDL_Renderer* m_renderer = nullptr;
    bool m_fullscreen = false;
};

} // namespace engine

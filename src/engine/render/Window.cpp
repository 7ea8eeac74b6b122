#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace engine
{

Window::Window(const WindowSettings& p_settings) : m_fullscreen(p_settings.fullscreen)
{
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Input makes the mouse stand in for a finger itself; SDL must not do it a second time.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(p_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                p_settings.width, p_settings.height, flags);
    if (m_window == nullptr)
    {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + error);
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    bool software = p_settings.forceSoftware || std::getenv("CHALKDASH_SOFTWARE_RENDERER") != nullptr;
    if (!software)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m_renderer == nullptr)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer == nullptr)
    {
        std::string error = SDL_GetError();
        SDL_DestroyWindow(m_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot create a renderer: " + error);
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(m_renderer, &info);
    m_accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
    m_vsync = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Log::Info("renderer: ", info.name, m_accelerated ? " (accelerated" : " (software", m_vsync ? ", vsync)" : ")");
}

Window::~Window()
{
    if (m_renderer != nullptr)
        SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::PumpEvents(const Callbacks& p_callbacks)
{
    SDL_Event event;
    while (SDL_PollEvent(&event))
    {
        switch (event.type)
        {
        case SDL_QUIT:
            m_closeRequested = true;
            break;
        case SDL_WINDOWEVENT:
            switch (event.window.event)
            {
            case SDL_WINDOWEVENT_CLOSE:
                m_closeRequested = true;
                break;
            case SDL_WINDOWEVENT_MINIMIZED:
            case SDL_WINDOWEVENT_HIDDEN:
                if (!m_minimized && p_callbacks.onPause)
                    p_callbacks.onPause(true);
                m_minimized = true;
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
            case SDL_WINDOWEVENT_MAXIMIZED:
                if (m_minimized && p_callbacks.onPause)
                    p_callbacks.onPause(false);
                m_minimized = false;
                break;
            case SDL_WINDOWEVENT_FOCUS_GAINED:
                if (!m_focused && p_callbacks.onFocus)
                    p_callbacks.onFocus(true);
                m_focused = true;
                break;
            case SDL_WINDOWEVENT_FOCUS_LOST:
                if (m_focused && p_callbacks.onFocus)
                    p_callbacks.onFocus(false);
                m_focused = false;
                break;
            default:
                break;
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!m_minimized && p_callbacks.onPause)
                p_callbacks.onPause(true);
            m_minimized = true;
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (m_minimized && p_callbacks.onPause)
                p_callbacks.onPause(false);
            m_minimized = false;
            break;
        case SDL_KEYDOWN:
            if (event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
            {
                ToggleFullscreen();
                break;
            }
            [[fallthrough]];
        default:
            if (p_callbacks.onEvent)
                p_callbacks.onEvent(event);
            break;
        }
    }
}

void Window::WaitForEvent(int p_milliseconds)
{
    SDL_WaitEventTimeout(nullptr, p_milliseconds);
}

void Window::QueueTouchEvent(TouchEventKind p_kind, std::int64_t p_finger, Vec2 p_screen)
{
    // Any device id but SDL's mouse stand-in, whose touches the input source drops as copies.
    constexpr SDL_TouchID QUEUED_DEVICE = 7;
    int width = 1;
    int height = 1;
    GetPixelSize(width, height);
    SDL_Event event{};
    event.type = p_kind == TouchEventKind::Down ? SDL_FINGERDOWN : p_kind == TouchEventKind::Up ? SDL_FINGERUP : SDL_FINGERMOTION;
    event.tfinger.timestamp = SDL_GetTicks();
    event.tfinger.touchId = QUEUED_DEVICE;
    event.tfinger.fingerId = static_cast<SDL_FingerID>(p_finger);
    event.tfinger.x = p_screen.x / static_cast<float>(std::max(width, 1));
    event.tfinger.y = 1.0f - p_screen.y / static_cast<float>(std::max(height, 1));
    event.tfinger.pressure = 1.0f;
    SDL_PushEvent(&event);
}

void Window::Present()
{
    SDL_RenderPresent(m_renderer);
}

void Window::ToggleFullscreen()
{
    SetFullscreen(!m_fullscreen);
}

void Window::SetFullscreen(bool p_fullscreen)
{
    if (SDL_SetWindowFullscreen(m_window, p_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0)
        m_fullscreen = p_fullscreen;
    else
        Log::Warning("cannot switch fullscreen: ", SDL_GetError());
}

void Window::GetPixelSize(int& p_width, int& p_height) const
{
    if (SDL_GetRendererOutputSize(m_renderer, &p_width, &p_height) != 0)
        SDL_GetWindowSizeInPixels(m_window, &p_width, &p_height);
}

} // namespace engine

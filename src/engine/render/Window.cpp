#include "engine/render/Window.h"

#include <SDL.h>
#include <stdexcept>

namespace engine
{

Window::Window(const WindowSettings& p_settings) : m_fullscreen(p_settings.fullscreen)
{
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (m_fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    m_window = SDL_CreateWindow(p_settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                p_settings.width, p_settings.height, flags);
    if (m_window == nullptr)
        throw std::runtime_error(std::string("cannot open the window: ") + SDL_GetError());
    m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (m_renderer == nullptr)
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    if (m_renderer == nullptr)
        throw std::runtime_error(std::string("cannot create a renderer: ") + SDL_GetError());
}

Window::~Window()
{
    if (m_renderer != nullptr)
        SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

bool Window::PumpEvents()
{
    SDL_Event event;
    bool open = true;
    while (SDL_PollEvent(&event))
    {
        if (event.type == SDL_QUIT)
            open = false;
        else if (event.type == SDL_KEYDOWN && event.key.keysym.sym == SDLK_F11 && event.key.repeat == 0)
            ToggleFullscreen();
    }
    return open;
}

void Window::Present()
{
    SDL_SetRenderDrawColor(m_renderer, 0xF4, 0xF1, 0xE8, 0xFF);
    SDL_RenderClear(m_renderer);
    SDL_RenderPresent(m_renderer);
}

void Window::ToggleFullscreen()
{
    m_fullscreen = !m_fullscreen;
    SDL_SetWindowFullscreen(m_window, m_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

} // namespace engine

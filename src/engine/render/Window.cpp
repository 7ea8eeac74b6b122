#include "engine/render/Window.h"

#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11)
#include <dlfcn.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>

namespace engine
{

namespace
{
// Why OpenGL in this window could only be a software rasteriser, told without making a GL
// context: making one maps the rasteriser's libraries for the rest of the run (tens of megabytes)
// even after it is dropped. An X server with neither direct rendering (DRI3, DRI2) nor a vendor
// GL of its own (NVIDIA's) leaves Mesa nothing but its software path (Xvfb, most remote
// displays). Empty when it cannot be told that way; the GL renderer's own name decides then.
std::string SoftwareOnlyDisplay(SDL_Window* p_window)
{
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(p_window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11 ||
        info.info.x11.display == nullptr)
        return {};
    // SDL has libX11 loaded already; only its extension query is borrowed.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (x11 == nullptr)
        return {};
    using QueryExtension = int (*)(Display*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<QueryExtension>(dlsym(x11, "XQueryExtension"));
    std::string why;
    if (query != nullptr)
    {
        auto offers = [&](const char* p_extension)
        {
            int opcode = 0, event = 0, error = 0;
            return query(info.info.x11.display, p_extension, &opcode, &event, &error) != 0;
        };
        if (!offers("DRI3") && !offers("DRI2") && !offers("NV-GLX"))
            why =
                offers("GLX")
                    ? "the X server has no direct rendering (DRI3, DRI2) or vendor GL, so OpenGL would be a "
                      "software rasteriser (--renderer accelerated uses it)"
                    : "the X server has no OpenGL";
    }
    dlclose(x11);
    return why;
#else
    (void)p_window;
    return {};
#endif
}

// The GL_RENDERER string of an OpenGL renderer's context ("llvmpipe (LLVM 15.0.6, 256 bits)");
// empty for renderers of another API.
std::string OpenGlRenderer(SDL_Renderer* p_renderer)
{
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(p_renderer, &info) != 0 || info.name == nullptr ||
        std::strncmp(info.name, "opengl", 6) != 0)
        return {};
    // The renderer made its context current on this thread.
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    constexpr unsigned int GL_RENDERER_NAME = 0x1F01; // GL_RENDERER
    const unsigned char* name =
        getString != nullptr && SDL_GL_GetCurrentContext() != nullptr ? getString(GL_RENDERER_NAME) : nullptr;
    return name != nullptr ? std::string(reinterpret_cast<const char*>(name)) : std::string();
}

void SetIcon(SDL_Window* p_window, const std::filesystem::path& p_svg)
{
    constexpr int ICON_PIXELS = 64;
    SDL_RWops* in = SDL_RWFromFile(p_svg.c_str(), "rb");
    SDL_Surface* icon = in != nullptr ? IMG_LoadSizedSVG_RW(in, ICON_PIXELS, ICON_PIXELS) : nullptr;
    if (in != nullptr)
        SDL_RWclose(in);
    if (icon == nullptr)
    {
        Log::Warning("no window icon: ", p_svg.string(), ": ", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(p_window, icon);
    SDL_FreeSurface(icon);
}
} // namespace

Window::Window(const WindowSettings& p_settings)
{
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    // Input makes the mouse stand in for a finger itself; SDL must not do it a second time.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw std::runtime_error(std::string("cannot start SDL video: ") + SDL_GetError());
    // Hidden until its first frame is presented: building the first screen takes a moment, and
    // a window shown at once would stand black meanwhile.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    int width = p_settings.width, height = p_settings.height;
    SDL_Rect display{};
    if (p_settings.fullscreen && SDL_GetDisplayBounds(0, &display) == 0)
    {
        // Opened over the whole display (see SetFullscreen); F11 brings the asked-for size back.
        m_windowed = {display.x + (display.w - width) / 2, display.y + (display.h - height) / 2, width,
                      height};
        x = display.x;
        y = display.y;
        width = display.w;
        height = display.h;
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        m_fullscreen = true;
    }
    m_window = SDL_CreateWindow(p_settings.title.c_str(), x, y, width, height, flags);
    if (m_window == nullptr)
    {
        std::string error = SDL_GetError();
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw std::runtime_error("cannot open the window: " + error);
    }
    SDL_SetWindowMinimumSize(m_window, 320, 180);
    if (!p_settings.icon.empty())
        SetIcon(m_window, p_settings.icon);
    RendererChoice choice = std::getenv("CHALKDASH_SOFTWARE_RENDERER") != nullptr ? RendererChoice::Software
                                                                                  : p_settings.renderer;
    std::string why = OpenRenderer(choice);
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
    std::string kind = m_accelerated ? "accelerated" : "software";
    m_rendererReport =
        Log::Join(kind, kind == info.name ? std::string() : std::string(" (") + info.name + ")",
                  m_vsync ? ", vsync" : "", why.empty() ? "" : ": ", why);
    if (choice == RendererChoice::Accelerated && !m_accelerated)
        Log::Warning("renderer: ", m_rendererReport);
    else
        Log::Info("renderer: ", m_rendererReport);
}

// The fastest renderer that suits p_choice into m_renderer (null when none could be made), and
// why it is that one (empty when there is nothing to say).
std::string Window::OpenRenderer(RendererChoice p_choice)
{
    std::string why;
    if (p_choice == RendererChoice::Fastest)
        why = SoftwareOnlyDisplay(m_window);
    if (p_choice != RendererChoice::Software && why.empty())
    {
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
        if (m_renderer == nullptr)
            why = std::string("no accelerated renderer (") + SDL_GetError() + ")";
        else if (std::string gl = OpenGlRenderer(m_renderer);
                 p_choice == RendererChoice::Fastest && IsSoftwareRasteriser(gl))
        {
            // Drawing through OpenGL on the CPU costs several times SDL's own software renderer.
            SDL_RendererInfo info{};
            SDL_GetRendererInfo(m_renderer, &info);
            why = std::string("SDL's ") + info.name + " renderer would draw with " + gl +
                  ", a software rasteriser (--renderer accelerated keeps it)";
            SDL_DestroyRenderer(m_renderer);
            m_renderer = nullptr;
        }
        else if (!gl.empty())
            why = "OpenGL on " + gl;
    }
    else if (p_choice == RendererChoice::Software)
        why = std::getenv("CHALKDASH_SOFTWARE_RENDERER") != nullptr ? "CHALKDASH_SOFTWARE_RENDERER is set"
                                                                    : "as asked";
    if (m_renderer == nullptr)
    {
        // The window's own pixels, not a texture of another renderer presented for them.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        m_renderer = SDL_CreateRenderer(m_window, -1, SDL_RENDERER_SOFTWARE);
    }
    return why;
}

bool Window::IsSoftwareRasteriser(const std::string& p_glRenderer)
{
    std::string name = p_glRenderer;
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const char* rasteriser : {"llvmpipe", "softpipe", "swrast", "software rasterizer"})
        if (name.find(rasteriser) != std::string::npos)
            return true;
    return false;
}

Window::~Window()
{
    // The renderer draws into the window, so it goes first.
    if (m_renderer != nullptr)
        SDL_DestroyRenderer(m_renderer);
    if (m_window != nullptr)
        SDL_DestroyWindow(m_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

// Drains the whole queue in arrival order. Callbacks run inside the loop, before the flag they
// report on is updated.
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
            // One minimise can arrive as several events, such as hidden and minimised. Testing
            // m_minimized first makes onPause fire once per change, and the restoring events below
            // mirror this.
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
        // Mobile systems report leaving and returning through these events; they share m_minimized
        // with the window events, so a pause reported by both reaches the callback once.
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
            // Only the first press toggles. Auto-repeats of a held F11 fall through to onEvent
            // like other keys, which keeps the window from flickering between modes.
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
    // With a null event SDL leaves what arrived in the queue, so the next PumpEvents still sees
    // it.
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
    event.type = p_kind == TouchEventKind::Down ? SDL_FINGERDOWN
                 : p_kind == TouchEventKind::Up ? SDL_FINGERUP
                                                : SDL_FINGERMOTION;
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
    if (!m_shown)
    {
        m_shown = true;
        SDL_ShowWindow(m_window);
    }
}

void Window::Hide()
{
    SDL_HideWindow(m_window);
}

void Window::ToggleFullscreen()
{
    SetFullscreen(!m_fullscreen);
}

void Window::SetFullscreen(bool p_fullscreen)
{
    // Besides saving work, this keeps a second request for fullscreen from recording the
    // fullscreen size as the windowed one.
    if (p_fullscreen == m_fullscreen)
        return;
    if (p_fullscreen)
    {
        // Fullscreen on the desktop is the window manager's to size; under a bare X server there
        // is none, and the window would keep its size while the game drew for the whole screen.
        // Sized to the display first, it fills the screen either way.
        SDL_GetWindowPosition(m_window, &m_windowed.x, &m_windowed.y);
        SDL_GetWindowSize(m_window, &m_windowed.w, &m_windowed.h);
        SDL_Rect display{};
        int index = SDL_GetWindowDisplayIndex(m_window);
        if (index >= 0 && SDL_GetDisplayBounds(index, &display) == 0)
        {
            SDL_SetWindowPosition(m_window, display.x, display.y);
            SDL_SetWindowSize(m_window, display.w, display.h);
        }
    }
    // m_fullscreen changes only after SDL accepts the switch, so after a failure the next toggle
    // asks for the same mode again.
    if (SDL_SetWindowFullscreen(m_window, p_fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0)
    {
        Log::Warning("cannot switch fullscreen: ", SDL_GetError());
        return;
    }
    m_fullscreen = p_fullscreen;
    // The rectangle is put back once fullscreen has been left; a zero size means none was
    // recorded.
    if (!p_fullscreen && m_windowed.w > 0 && m_windowed.h > 0)
    {
        SDL_SetWindowSize(m_window, m_windowed.w, m_windowed.h);
        SDL_SetWindowPosition(m_window, m_windowed.x, m_windowed.y);
    }
}

void Window::GetPixelSize(int& p_width, int& p_height) const
{
    // The renderer's output size is what drawing uses; the window's own pixel size stands in when
    // the renderer cannot tell.
    if (SDL_GetRendererOutputSize(m_renderer, &p_width, &p_height) != 0)
        SDL_GetWindowSizeInPixels(m_window, &p_width, &p_height);
}

} // namespace engine

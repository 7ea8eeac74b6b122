/*
 * Translates SDL events into the engine's InputEvents and queues them on the Input object. Handle
 * picks the event kind, converts coordinates to screen pixels with a bottom-left origin, marks
 * events SDL made from another device, and injects the result. Fingers arrive as fractions of the
 * window and the mouse in window units, so each has its own conversion, both built on Measure.
 * Nothing changes in the frame state here; that happens when Input next polls.
 */
#include "engine/input/SdlInputSource.h"

#include "engine/input/Input.h"

#include <SDL.h>

namespace engine
{

namespace
{
// Window units and output pixels differ on high-density displays. The defaults of 1 make the mouse
// scale 1 when there is no window.
struct Sizes
{
    int windowWidth = 1, windowHeight = 1, pixelWidth = 1, pixelHeight = 1;
};

// Measured anew for each conversion, so a resize or a move to another display takes effect with
// the next event.
Sizes Measure(SDL_Window* p_window)
{
    Sizes sizes;
    if (p_window == nullptr)
        return sizes;
    SDL_GetWindowSize(p_window, &sizes.windowWidth, &sizes.windowHeight);
    SDL_Renderer* renderer = SDL_GetRenderer(p_window);
    // The renderer's output size is preferred; the window's own pixel size is the fallback when
    // there is no renderer or the query fails.
    if (renderer == nullptr ||
        SDL_GetRendererOutputSize(renderer, &sizes.pixelWidth, &sizes.pixelHeight) != 0)
        SDL_GetWindowSizeInPixels(p_window, &sizes.pixelWidth, &sizes.pixelHeight);
    // Kept at 1 or more because WindowToScreen divides by the window size.
    sizes.windowWidth = std::max(sizes.windowWidth, 1);
    sizes.windowHeight = std::max(sizes.windowHeight, 1);
    sizes.pixelWidth = std::max(sizes.pixelWidth, 1);
    sizes.pixelHeight = std::max(sizes.pixelHeight, 1);
    return sizes;
}
} // namespace

// Example: in a 400x300 window with 800x600 pixels, the point (0, 299) gives x = 0.5 * 2 = 1 and y
// = 600 - 299.5 * 2 = 1, near the bottom-left corner.
Vec2 SdlInputSource::WindowToScreen(float p_x, float p_y) const
{
    Sizes s = Measure(m_window);
    float scaleX = static_cast<float>(s.pixelWidth) / static_cast<float>(s.windowWidth);
    float scaleY = static_cast<float>(s.pixelHeight) / static_cast<float>(s.windowHeight);
    // Centre of the pointed-at pixel, y flipped so that the bottom row is 0.
    return {(p_x + 0.5f) * scaleX, static_cast<float>(s.pixelHeight) - (p_y + 0.5f) * scaleY};
}

// SDL's finger coordinates run from 0 to 1 with y downwards. At 800x600, (0.25, 0.25) becomes
// (200, 450).
Vec2 SdlInputSource::NormalizedToScreen(float p_x, float p_y) const
{
    Sizes s = Measure(m_window);
    return {p_x * static_cast<float>(s.pixelWidth), (1.0f - p_y) * static_cast<float>(s.pixelHeight)};
}

// Returns true for every event kind it recognises, even when nothing is injected, as with an extra
// mouse button or an unmapped key. False means the kind is not input handled here.
bool SdlInputSource::Handle(const SDL_Event& p_event)
{
    InputEvent event;
    switch (p_event.type)
    {
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP:
        event.type = p_event.type == SDL_FINGERDOWN ? InputEvent::Type::FingerDown
                     : p_event.type == SDL_FINGERUP ? InputEvent::Type::FingerUp
                                                    : InputEvent::Type::FingerMove;
        event.finger = static_cast<std::int64_t>(p_event.tfinger.fingerId);
        event.position = NormalizedToScreen(p_event.tfinger.x, p_event.tfinger.y);
        // SDL marks touches it made from the mouse with this id. Input drops them, because the
        // mouse event itself also arrives and may stand in for a finger.
        event.synthesized = p_event.tfinger.touchId == SDL_MOUSE_TOUCHID;
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    {
        int button = p_event.button.button == SDL_BUTTON_LEFT     ? 0
                     : p_event.button.button == SDL_BUTTON_RIGHT  ? 1
                     : p_event.button.button == SDL_BUTTON_MIDDLE ? 2
                                                                  : -1;
        if (button < 0)
            return true;
        event.type = p_event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseButtonDown
                                                         : InputEvent::Type::MouseButtonUp;
        event.button = button;
        event.position =
            WindowToScreen(static_cast<float>(p_event.button.x), static_cast<float>(p_event.button.y));
        event.synthesized = p_event.button.which == SDL_TOUCH_MOUSEID;
        break;
    }
    case SDL_MOUSEMOTION:
        event.type = InputEvent::Type::MouseMove;
        event.position =
            WindowToScreen(static_cast<float>(p_event.motion.x), static_cast<float>(p_event.motion.y));
        event.synthesized = p_event.motion.which == SDL_TOUCH_MOUSEID;
        break;
    case SDL_MOUSEWHEEL:
        event.type = InputEvent::Type::MouseWheel;
        event.wheel = {p_event.wheel.preciseX, p_event.wheel.preciseY};
        // With flipped ("natural") scrolling SDL reports reversed values; negating them restores
        // the usual direction.
        if (p_event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED)
            event.wheel = -event.wheel;
        event.synthesized = p_event.wheel.which == SDL_TOUCH_MOUSEID;
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        // Auto-repeat is dropped before it reaches the queue, so holding a key gives one KeyDown.
        if (p_event.key.repeat != 0)
            return true;
        event.type = p_event.type == SDL_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp;
        event.key = TranslateKey(p_event.key.keysym.sym);
        if (event.key == KeyCode::None)
            return true;
        break;
    default:
        return false;
    }
    m_input.Inject(event);
    return true;
}

// Maps by SDL key code, which follows the keyboard layout rather than the physical position. The
// ranges rely on KeyCode listing letters, digits and function keys consecutively in SDL's order:
// SDLK_c is 2 past SDLK_a and so becomes KeyCode::A + 2.
KeyCode SdlInputSource::TranslateKey(int p_sdlKey)
{
    if (p_sdlKey >= SDLK_a && p_sdlKey <= SDLK_z)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (p_sdlKey - SDLK_a));
    if (p_sdlKey >= SDLK_0 && p_sdlKey <= SDLK_9)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (p_sdlKey - SDLK_0));
    if (p_sdlKey >= SDLK_F1 && p_sdlKey <= SDLK_F12)
        return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (p_sdlKey - SDLK_F1));
    switch (p_sdlKey)
    {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: // the platform back button
        return KeyCode::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyCode::Return;
    case SDLK_SPACE:
        return KeyCode::Space;
    case SDLK_BACKSPACE:
        return KeyCode::Backspace;
    case SDLK_TAB:
        return KeyCode::Tab;
    case SDLK_DELETE:
        return KeyCode::Delete;
    case SDLK_LEFT:
        return KeyCode::LeftArrow;
    case SDLK_RIGHT:
        return KeyCode::RightArrow;
    case SDLK_UP:
        return KeyCode::UpArrow;
    case SDLK_DOWN:
        return KeyCode::DownArrow;
    case SDLK_HOME:
        return KeyCode::Home;
    case SDLK_END:
        return KeyCode::End;
    case SDLK_PAGEUP:
        return KeyCode::PageUp;
    case SDLK_PAGEDOWN:
        return KeyCode::PageDown;
    case SDLK_LSHIFT:
        return KeyCode::LeftShift;
    case SDLK_RSHIFT:
        return KeyCode::RightShift;
    case SDLK_LCTRL:
        return KeyCode::LeftControl;
    case SDLK_RCTRL:
        return KeyCode::RightControl;
    case SDLK_LALT:
        return KeyCode::LeftAlt;
    case SDLK_RALT:
        return KeyCode::RightAlt;
    // Handle takes None as a sign to inject nothing.
    default:
        return KeyCode::None;
    }
}

} // namespace engine

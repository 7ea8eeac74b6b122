#pragma once
// Turns SDL's input events into Input events: window coordinates to screen pixels with the
// origin at the bottom left (high-DPI aware), SDL key codes to KeyCode (the platform back
// button becomes Escape), and the mouse events SDL makes from touches (and touches it makes
// from the mouse) marked as synthesized, so that Input sees every press once.
#include "engine/core/Math.h"

struct SDL_Window;
union SDL_Event;

namespace engine
{

class Input;
enum class KeyCode;

class SdlInputSource
{
  public:
    /// p_window (not owned, may be null) gives the sizes for coordinate conversion.
    SdlInputSource(Input& p_input, SDL_Window* p_window) : m_input(p_input), m_window(p_window) {}

    /// Queues the input in p_event; returns whether it was an input event.
    bool Handle(const SDL_Event& p_event);

    /// The KeyCode for an SDL key code (SDL_Keycode), KeyCode::None when the game has no use for it.
    static KeyCode TranslateKey(int p_sdlKey);

  private:
    Vec2 WindowToScreen(float p_x, float p_y) const;
    Vec2 NormalizedToScreen(float p_x, float p_y) const;

    Input& m_input;
    SDL_Window* m_window;
};

} // namespace engine

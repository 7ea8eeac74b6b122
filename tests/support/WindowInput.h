#pragma once
// A player's input for tests that drive the real window: SDL mouse events pushed into SDL's own
// queue at screen pixels, and where a click on a named UI object would land.
#include "engine/core/Engine.h"
#include "engine/core/Math.h"
#include "engine/render/Window.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <SDL.h>
#include <cmath>
#include <optional>
#include <string>

namespace testsupport
{

/// Pushes a mouse event (SDL_MOUSEMOTION, SDL_MOUSEBUTTONDOWN or SDL_MOUSEBUTTONUP) at screen
/// pixels p_screen (origin bottom-left) of p_window; p_held is whether the left button is down,
/// kept up to date by the button events. False when SDL refused the event.
inline bool PushMouse(engine::Window& p_window, Uint32 p_type, engine::Vec2 p_screen, bool& p_held)
{
    int pixelWidth = 0, pixelHeight = 0, width = 0, height = 0;
    p_window.GetPixelSize(pixelWidth, pixelHeight);
    SDL_GetWindowSize(p_window.Handle(), &width, &height);
    int x =
        static_cast<int>(std::floor(p_screen.x * static_cast<float>(width) / static_cast<float>(pixelWidth)));
    int y = static_cast<int>(std::floor((static_cast<float>(pixelHeight) - p_screen.y) *
                                        static_cast<float>(height) / static_cast<float>(pixelHeight)));
    SDL_Event event{};
    event.type = p_type;
    if (p_type == SDL_MOUSEMOTION)
    {
        event.motion.windowID = SDL_GetWindowID(p_window.Handle());
        event.motion.state = p_held ? SDL_BUTTON_LMASK : 0;
        event.motion.x = x;
        event.motion.y = y;
    }
    else
    {
        event.button.windowID = SDL_GetWindowID(p_window.Handle());
        event.button.button = SDL_BUTTON_LEFT;
        event.button.state = p_type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.button.clicks = 1;
        event.button.x = x;
        event.button.y = y;
        p_held = p_type == SDL_MOUSEBUTTONDOWN;
    }
    return SDL_PushEvent(&event) == 1;
}

/// The screen pixel at the centre of p_name's rectangle when a click there would reach it: the
/// UI takes input and nothing lies over it. Nothing otherwise.
inline std::optional<engine::Vec2> ClickablePoint(engine::Engine& p_engine, const std::string& p_name)
{
    engine::ui::EventSystem* events = engine::ui::EventSystem::Current(p_engine);
    engine::GameObject* object = p_engine.Find(p_name);
    auto* rect = object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    auto* canvas = rect != nullptr ? object->GetComponentInParent<engine::ui::Canvas>() : nullptr;
    if (events == nullptr || !events->IsActiveAndEnabled() || canvas == nullptr)
        return std::nullopt;
    engine::Rect box = canvas->RootCanvas().ScreenRectOf(*rect);
    engine::Vec2 at{box.x + 0.5f * box.width, box.y + 0.5f * box.height};
    for (engine::GameObject* hit = p_engine.GetSubsystem<engine::ui::UiSystem>().Raycast(at); hit != nullptr;
         hit = hit->GetTransform().Parent() != nullptr ? &hit->GetTransform().Parent()->GetGameObject()
                                                       : nullptr)
        if (hit == object)
            return at;
    return std::nullopt;
}

} // namespace testsupport

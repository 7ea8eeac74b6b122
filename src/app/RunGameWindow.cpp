#include "app/GameOptions.h"

#include "engine/render/Window.h"

namespace app
{

int RunGameWindow(const GameOptions& p_options)
{
    engine::WindowSettings settings;
    settings.fullscreen = p_options.fullscreen;
    engine::Window window(settings);
    while (window.PumpEvents())
        window.Present();
    return 0;
}

} // namespace app

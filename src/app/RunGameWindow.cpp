// The game window: the engine's windowed frame loop around the first scene.
#include "app/GameOptions.h"
#include "app/SampleCommand.h"

#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"

namespace app
{

namespace
{
/// What the window shows when it opens. Until the game's screens exist this is the render
/// sample; the game's first scene goes here.
void ShowFirstScene(engine::Engine& p_engine)
{
    BuildSampleScene(p_engine);
}
} // namespace

int RunGameWindow(const GameOptions& p_options)
{
    engine::WindowSettings settings;
    settings.fullscreen = p_options.fullscreen;
    engine::Window window(settings); // outlives the engine, whose textures it holds
    engine::Engine engine;
    ShowFirstScene(engine);
    engine::RunWindowed(engine, window);
    return 0;
}

} // namespace app

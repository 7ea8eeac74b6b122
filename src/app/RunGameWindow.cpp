// The game window: the engine's windowed frame loop around the game's first screen.
#include "app/Command.h"
#include "app/GameOptions.h"

#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/core/Engine.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "game/common/GameTypes.h"

#include <map>

namespace app
{

namespace
{
game::ScreenId ParseScreen(const std::string& p_name)
{
    static const std::map<std::string, game::ScreenId> s_screens = {
        {"splash", game::ScreenId::SCREEN_SPLASH},         {"title", game::ScreenId::SCREEN_TITLE},
        {"levelselect", game::ScreenId::SCREEN_LEVELSELECT}, {"action", game::ScreenId::SCREEN_ACTION},
        {"gallery", game::ScreenId::SCREEN_COLLECTION},    {"tutorial", game::ScreenId::SCREEN_TUTORIAL},
    };
    auto it = s_screens.find(p_name);
    if (it == s_screens.end())
        throw CommandError{"unknown screen \"" + p_name + "\" (splash, title, levelselect, action, gallery, tutorial)"};
    return it->second;
}

/// Loads the screen the window opens with: the splash, or the one asked for on the command line.
void ShowFirstScene(engine::Engine& p_engine, const GameOptions& p_options)
{
    game::ScreenId screen = p_options.screen ? ParseScreen(*p_options.screen) : game::ScreenId::SCREEN_SPLASH;
    if (screen == game::ScreenId::SCREEN_ACTION)
        content::PrepareActionLevel(p_engine, content::FindLevelEntry(p_engine, p_options.level.value_or("Tovia:0")));
    else if (p_options.level)
        throw CommandError{"--level goes with --screen action"};
    p_engine.LoadScene(static_cast<int>(screen));
}
} // namespace

int RunGameWindow(const GameOptions& p_options)
{
    engine::WindowSettings settings;
    settings.fullscreen = p_options.fullscreen;
    settings.width = p_options.windowWidth;
    settings.height = p_options.windowHeight;
    engine::Window window(settings); // outlives the engine, whose textures it holds
    engine::Engine engine;
    content::RegisterAll(engine, content::ContentOptions{p_options.debug});
    ShowFirstScene(engine, p_options);
    engine::WindowedLoopSettings loop;
    loop.maxFrames = p_options.frames;
    if (p_options.screenshot)
    {
        loop.screenshotFile = *p_options.screenshot;
        loop.screenshotFrame = p_options.screenshotFrame;
        loop.maxFrames = p_options.screenshotFrame;
    }
    engine::RunWindowed(engine, window, loop);
    return 0;
}

} // namespace app

// chalkdash: the game window, or one of the headless subcommands.
#include "app/Command.h"
#include "app/GameOptions.h"
#include "app/SimServer.h"
#include "engine/core/Log.h"
#include "engine/platform/Platform.h"

#include <exception>
#include <iostream>

namespace
{
void PrintHelp()
{
    std::cout << "usage: chalkdash [OPTIONS] [COMMAND ARGS...]\n\n"
                 "With no command, opens the game window.\n\n"
                 "Options:\n"
                 "  --data-dir DIR   keep saves, settings and the event log in DIR\n"
                 "  --fullscreen     start in fullscreen (F11 toggles)\n"
                 "  --window WxH     open the window at this size in pixels (default 1280x720)\n"
                 "  --debug          show the debug button on every screen and the frame rate\n"
                 "  --renderer R     auto (the fastest here), software or accelerated\n"
                 "  --stats FILE     write each frame's time and what it went on as CSV\n"
                 "  --screen NAME    open this screen first: splash, title, levelselect, action,\n"
                 "                   gallery, tutorial, editor, mylevels\n"
                 "  --level C:S      the level for --screen action, e.g. Tovia:0\n"
                 "  --screenshot F   write frame 180 (or --screenshot-frame N) to the PNG F and close\n"
                 "  --frames N       close the window after N frames\n"
                 "  --steady-frames  every frame counts 1/60 s, the next at once (as sim; for tests)\n"
                 "  --autoplay       the automatic player draws on every level you open\n"
                 "  --autoplay rough a first attempt draws instead: rough strokes at the gaps\n"
                 "  --seed N         the first attempt's seed (default 1)\n"
                 "  --record FILE    write each run on a level to FILE as a replay\n"
                 "  --replay FILE    show a recorded run\n"
                 "  --trace FILE     with --record or --replay: the run's per-frame trace (as sim --trace)\n"
                 "  --help           this text\n\n"
                 "Commands:\n";
    // The command list comes from the registry, so a command registered there appears in the help
    // without a change to the text above.
    for (const auto& [name, command] : app::CommandRegistry::All())
        std::cout << "  " << command.usage << "\n      " << command.summary << '\n';
}

// Returns the process exit status: 0 after the help text, 1 after a caught error, otherwise
// whatever the window, the editor or the command returns. Options are parsed before anything else,
// because they decide which of these runs.
int Run(int argc, char** argv)
{
    app::GameOptions options;
    app::CommandLine commandLine;
    std::string commandName;
    try
    {
        // The program's own name is skipped. What Parse hands back starts with the command name,
        // if there is one, followed by that command's arguments.
        std::vector<std::string> rest = options.Parse(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help)
        {
            PrintHelp();
            return 0;
        }
        // Registry commands are given commandLine but not options, so the directories have to be
        // copied across here.
        commandLine.dirs = options.Dirs();
#if defined(__EMSCRIPTEN__)
        // Installed ahead of the dispatch below, so the window, the editor and the commands all
        // start with a platform in place. The help text returns earlier and does without one.
        engine::Platform::Install(engine::Platform::Web());
#else
        engine::Platform::Install(engine::Platform::Desktop());
#endif
        if (!rest.empty())
        {
            commandName = rest.front();
            // With "edit" and "a.xml" left over, commandName is "edit" and args holds just
            // "a.xml". With nothing left over, both stay empty and the window opens.
            commandLine.args.assign(rest.begin() + 1, rest.end());
        }
        if (commandName.empty())
            return app::RunGameWindow(options);
        // The window's options (its size, a screenshot) reach the editor too.
        if (commandName == "edit")
            return app::RunEditor(options, commandLine.args);
        auto& commands = app::CommandRegistry::All();
        auto it = commands.find(commandName);
        // The throw lands in the handler below, so an unknown "foo" prints one line to the error
        // stream and exits with 1.
        if (it == commands.end())
            throw app::CommandError{"unknown command \"" + commandName + "\" (see chalkdash --help)"};
        return it->second.run(commandLine);
    }
    catch (const app::CommandError& error)
    {
        // CommandError keeps its text in a message member and is caught apart from the standard
        // exceptions, which report through what(). An exception of any other type leaves Run.
        std::cerr << "chalkdash: " << error.message << '\n';
        return 1;
    }
    catch (const std::exception& error)
    {
        std::cerr << "chalkdash: " << error.what() << '\n';
        return 1;
    }
}
} // namespace

int main(int argc, char** argv)
{
    // Before anything runs: the sims of a level proof start from here.
    app::SimServer::StartIfWanted(argc, argv, Run);
    // The same function was handed to StartIfWanted, so Run has to work from argc and argv alone,
    // with no setup done in main.
    return Run(argc, argv);
}

/*
 * Sorts the command line into option fields and leftover words in a single pass from left to
 * right. Leftovers keep their order, and the first one changes how later options are treated. A
 * repeated option with a value overwrites the earlier one. Fields are set as the pass goes, so an
 * exception leaves those before it changed.
 */
#include "app/GameOptions.h"

#include "app/Command.h"
#include "app/NumberOption.h"

#include <tuple>

namespace app
{

std::vector<std::string> GameOptions::Parse(const std::vector<std::string>& p_args)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < p_args.size(); ++i)
    {
        const std::string& arg = p_args[i];
        // Takes the next argument and moves i past it, so it must be called at most once for an
        // option. The next word is taken whatever it looks like, even if it begins with dashes.
        // arg refers to the element in p_args and still names the option after i has moved.
        auto value = [&]() -> std::string
        {
            if (i + 1 >= p_args.size())
                throw CommandError{"option " + arg + " needs a value"};
            return p_args[++i];
        };
        // Branches without the rest.empty() test work anywhere on the line. The others count only
        // before the first leftover word, so that a command can have options of the same name:
        // "--seed 5 sim" sets seed here, while "sim --seed 5" leaves all three words in the
        // result.
        if (arg == "--data-dir")
            dataDir = value();
        else if (arg == "--fullscreen")
            fullscreen = true;
        else if (arg == "--window")
            std::tie(windowWidth, windowHeight) = NumberOption::Size(arg, value(), 320, 240, 16384);
        else if (arg == "--debug")
            debug = true;
        else if (arg == "--renderer")
        {
            // Kept in a variable because the comparisons need the same word, and each call of
            // value() would take another.
            std::string name = value();
            if (name == "auto")
                renderer = engine::RendererChoice::Fastest;
            else if (name == "software")
                renderer = engine::RendererChoice::Software;
            else if (name == "accelerated")
                renderer = engine::RendererChoice::Accelerated;
            else
                throw CommandError{"--renderer takes auto, software or accelerated, not \"" + name + "\""};
        }
        else if (arg == "--stats" && rest.empty())
            stats = value();
        else if (arg == "--screenshot" && rest.empty())
            screenshot = value();
        else if (arg == "--screenshot-frame" && rest.empty())
            screenshotFrame = NumberOption::Integer(arg, value(), 1, MAX_SCREENSHOT_FRAME);
        else if (arg == "--frames" && rest.empty())
            frames = NumberOption::Integer(arg, value(), 1, 999999999);
        else if (arg == "--steady-frames" && rest.empty())
            steadyFrames = true;
        else if (arg == "--screen")
            screen = value();
        else if (arg == "--level" && rest.empty())
            level = value();
        else if (arg == "--autoplay" && rest.empty())
        {
            autoplay = true;
            // The word after --autoplay is optional, so it is looked at first and taken only if it
            // is "rough"; anything else is left for the next turn of the loop.
            if (i + 1 < p_args.size() && p_args[i + 1] == "rough")
            {
                rough = true;
                ++i;
            }
        }
        else if (arg == "--seed" && rest.empty())
            seed = static_cast<std::uint32_t>(NumberOption::Integer(arg, value(), 0, 4294967295L));
        else if (arg == "--record" && rest.empty())
            record = value();
        else if (arg == "--replay" && rest.empty())
            replay = value();
        else if (arg == "--trace" && rest.empty())
            trace = value();
        else if (arg == "--help" || arg == "-h")
            help = true;
        else
            rest.push_back(arg);
    }
    // Unknown options are among these words too, so refusing them falls to the caller.
    return rest;
}

} // namespace app

#include "app/GameOptions.h"

#include "app/Command.h"

#include <regex>

namespace app
{

std::vector<std::string> GameOptions::Parse(const std::vector<std::string>& p_args)
{
    std::vector<std::string> rest;
    for (size_t i = 0; i < p_args.size(); ++i)
    {
        const std::string& arg = p_args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= p_args.size())
                throw CommandError{"option " + arg + " needs a value"};
            return p_args[++i];
        };
        if (arg == "--data-dir")
            dataDir = value();
        else if (arg == "--fullscreen")
            fullscreen = true;
        else if (arg == "--window")
        {
            const std::string size = value();
            static const std::regex s_size{R"(([0-9]{1,5})x([0-9]{1,5}))"};
            std::smatch match;
            if (!std::regex_match(size, match, s_size))
                throw CommandError{"option --window takes WIDTHxHEIGHT in pixels, e.g. 1280x720, not \"" + size + "\""};
            windowWidth = std::stoi(match[1]);
            windowHeight = std::stoi(match[2]);
            if (windowWidth < 320 || windowHeight < 240 || windowWidth > 16384 || windowHeight > 16384)
                throw CommandError{"option --window: " + size + " is outside 320x240 to 16384x16384"};
        }
        else if (arg == "--debug")
            debug = true;
        else if (arg == "--screenshot" && rest.empty())
            screenshot = value();
        else if (arg == "--screenshot-frame" && rest.empty())
            screenshotFrame = std::stol(value());
        else if (arg == "--frames" && rest.empty())
        {
            const std::string count = value();
            static const std::regex s_count{R"([0-9]{1,9})"};
            if (!std::regex_match(count, s_count))
                throw CommandError{"option --frames takes a number of frames, not \"" + count + "\""};
            frames = std::stol(count);
        }
        else if (arg == "--screen")
            screen = value();
        else if (arg == "--level" && rest.empty())
            level = value();
        else if (arg == "--autoplay" && rest.empty())
            autoplay = true;
        else if (arg == "--record" && rest.empty())
            record = value();
        else if (arg == "--replay" && rest.empty())
            replay = value();
        else if (arg == "--help" || arg == "-h")
            help = true;
        else
            rest.push_back(arg);
    }
    return rest;
}

} // namespace app

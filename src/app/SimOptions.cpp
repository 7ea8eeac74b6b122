/*
 * Turns the command line of a sim run into one SimOptions value and refuses what cannot run.
 * ParseSimOptions walks the arguments once, converting each value as it is met, and then hands the
 * whole set to CheckCombinations. Errors leave as CommandError, so a caller that gets options back
 * has a set that passed those checks. CheckSimOutputs is a separate step, which SimRun::ReadInputs
 * calls before it reads a stroke, replay or level file.
 */
#include "app/SimOptions.h"

#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/NumberOption.h"
#include "engine/core/Time.h"

#include <tuple>

namespace app
{

namespace
{
const char* USAGE = "usage: chalkdash sim (--level CHARACTER:STAGE | --level-file PATH --character NAME) "
                    "[--strokes FILE | --autoplay [rough [--seed N]] [--write-strokes FILE] | --replay FILE] "
                    "[--frame-times steady|jitter[:SEED]] [--speed 1|2|3] [--max-seconds S] [--size WxH] "
                    "[--screenshot-at S]... [--out DIR] [--trace FILE]";

// A day of play bounds every run, so frame counts stay far inside a long.
double ParseSeconds(const std::string& p_option, const std::string& p_text)
{
    return NumberOption::Real(p_option, p_text, 0.0, 86400.0, "seconds");
}

// The options that exclude or need each other, and the bounds no single option knows.
void CheckCombinations(const SimOptions& p_options)
{
    // A sum of 0 passes: the level then runs without any touches.
    if ((p_options.strokes ? 1 : 0) + (p_options.autoplay ? 1 : 0) + (p_options.replay ? 1 : 0) > 1)
        throw CommandError{"give one of --strokes, --autoplay and --replay"};
    if (p_options.writeStrokes && !p_options.autoplay)
        throw CommandError{"--write-strokes goes with --autoplay"};
    // A stroke file moves one point a steady frame, a replay has its own times.
    if (!p_options.frameTimes.Steady() && (p_options.writeStrokes || p_options.replay))
        throw CommandError{"--frame-times goes with neither --write-strokes nor --replay"};
    // The seed stays optional so that an explicit --seed 1 is refused here too, although the run
    // falls back to 1 when none is given.
    if (p_options.seed && !p_options.rough)
        throw CommandError{"--seed goes with --autoplay rough"};
    // This holds only at parse time: SimRun::ReadInputs later fills level from the replay.
    if (p_options.replay && (p_options.level || p_options.levelFile))
        throw CommandError{"--replay names its own level"};
    // The sized flag is needed because width and height have defaults: giving the default size
    // explicitly still counts as a clash.
    if (p_options.replay && p_options.sized)
        throw CommandError{"--replay plays on its recorded screen size; --size goes with --level"};
    // The two has_value() results are equal both when neither is given and when both are.
    if (p_options.level.has_value() == p_options.levelFile.has_value() && !p_options.replay)
        throw CommandError{std::string("give either --level or --level-file\n") + USAGE};
    // SimRun::FindEntry dereferences character without a test when no level is set.
    if (p_options.levelFile && !p_options.character)
        throw CommandError{"--level-file needs --character NAME"};
    if (p_options.level && p_options.character)
        throw CommandError{"--character goes with --level-file; --level names its character"};
    // SimRun::RequestScreenshots dereferences out without a test.
    if (!p_options.screenshotsAt.empty() && !p_options.out)
        throw CommandError{"--screenshot-at needs --out DIR"};
    if (p_options.replay && p_options.speed != 1)
        throw CommandError{"--replay plays at the speeds it was recorded at; --speed goes with --level"};
    // Without a replay, a limit of 0 would play no frame and leave the run without an outcome.
    if (p_options.maxSeconds <= 0.0)
        throw CommandError{"--max-seconds must be more than 0"};
}
} // namespace

SimOptions ParseSimOptions(const std::vector<std::string>& p_args)
{
    SimOptions options;
    // A repeated option with a value replaces the earlier one, except --screenshot-at, which adds
    // another time.
    for (size_t i = 0; i < p_args.size(); ++i)
    {
        const std::string& arg = p_args[i];
        // Steps i onto the value, so that the loop's own ++i lands on the next option: for
        // "--speed 2" at index 0 it returns index 1 and the loop goes on at 2. A value is taken as
        // it stands, even if it looks like an option.
        auto value = [&]() -> std::string
        {
            if (i + 1 >= p_args.size())
                throw CommandError{"option " + arg + " needs a value\n" + USAGE};
            return p_args[++i];
        };
        if (arg == "--level")
            options.level = value();
        else if (arg == "--level-file")
            options.levelFile = value();
        else if (arg == "--character")
            options.character = value();
        else if (arg == "--strokes")
            options.strokes = value();
        else if (arg == "--autoplay")
        {
            options.autoplay = true;
            // The word is optional, so it is looked at before it is consumed; anything else stays
            // for the next turn of the loop.
            if (i + 1 < p_args.size() && p_args[i + 1] == "rough")
            {
                options.rough = true;
                ++i;
            }
        }
        else if (arg == "--seed")
            options.seed = static_cast<std::uint32_t>(NumberOption::Integer(arg, value(), 0, 4294967295L));
        else if (arg == "--replay")
            options.replay = value();
        else if (arg == "--speed")
            options.speed =
                static_cast<int>(app::NumberOption::Integer(arg, value(), 1, engine::Time::MAXIMUM_SPEED));
        else if (arg == "--max-seconds")
            options.maxSeconds = ParseSeconds(arg, value());
        else if (arg == "--screenshot-at")
            options.screenshotsAt.push_back(ParseSeconds(arg, value()));
        else if (arg == "--out")
            options.out = value();
        else if (arg == "--trace")
            options.trace = value();
        else if (arg == "--write-strokes")
            options.writeStrokes = value();
        else if (arg == "--frame-times")
            options.frameTimes = FrameTimes::Parse(value());
        else if (arg == "--size")
        {
            std::tie(options.width, options.height) = NumberOption::Size(arg, value(), 320, 240, 8192);
            options.sized = true;
        }
        else
            throw CommandError{"unknown argument \"" + arg + "\"\n" + USAGE};
    }
    // Checked after the loop, so the order of the options does not matter: --seed may come before
    // --autoplay rough.
    CheckCombinations(options);
    return options;
}

// Every file the run writes, checked before it starts.
void CheckSimOutputs(const SimOptions& p_options)
{
    if (p_options.out)
        CommandFiles::CheckOutputFolder("--out", *p_options.out);
    if (p_options.trace)
        CommandFiles::CheckOutputFile("--trace", *p_options.trace);
    // The strokes are written after the last frame, so a bad path noticed only then would cost the
    // whole run.
    if (p_options.writeStrokes)
        CommandFiles::CheckOutputFile("--write-strokes", *p_options.writeStrokes);
}

} // namespace app

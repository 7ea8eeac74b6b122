// chalkdash analytics [FILE]: what players did per level, from the analytics event log.
#include "app/Command.h"
#include "engine/core/AppDirs.h"
#include "engine/platform/DesktopAnalyticsClient.h"
#include "game/social/AnalyticsLogSummary.h"

#include <filesystem>
#include <fstream>
#include <iostream>

namespace app
{

namespace
{
// Each throw here comes before the first output, so a failed run prints no part of a summary.
int RunAnalytics(const CommandLine& p_line)
{
    if (p_line.args.size() > 1)
        throw CommandError{"usage: chalkdash analytics [FILE]"};
    std::filesystem::path file = p_line.args.empty()
                                     ? engine::AppDirs::DataDir() / engine::DesktopAnalyticsClient::LOG_FILENAME
                                     : std::filesystem::path(p_line.args.front());

    std::error_code error;
    // The overload that takes an error code keeps a failed lookup from throwing its own exception
    // type. A directory sets no error but exists, so its message ends in "not a regular file".
    if (!std::filesystem::is_regular_file(file, error))
        throw CommandError{
            "cannot read " + file.string() + ": " +
            (error ? error.message()
                   : std::string(std::filesystem::exists(file, error) ? "not a regular file" : "no such file"))};
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CommandError{"cannot read " + file.string()};

    game::AnalyticsLogSummary summary;
    summary.AddAll(in);
    // Reaching the end of the file sets only the eof and fail flags, so bad() singles out a real
    // read error. It has to be asked before printing, or a partial log would pass as a whole one.
    if (in.bad())
        throw CommandError{"error while reading " + file.string()};
    std::cout << "Event log " << file.string() << "\n\n";
    summary.Print(std::cout);
    return 0;
}

const CommandRegistration s_registration(Command{
    "analytics", "analytics [FILE]",
    "summarise the analytics event log (default: the one in the data directory) per level", RunAnalytics});
} // namespace

} // namespace app

// chalkdash analytics [FILE]: what players did per level, from the analytics event log.
#include "app/Command.h"
#include "engine/core/AppDirs.h"
#include "engine/platform/DesktopAnalyticsClient.h"
#include "engine/serial/RegularFile.h"
#include "game/social/AnalyticsLogSummary.h"

#include <filesystem>
#include <iostream>
#include <vector>

namespace app
{

namespace
{
// The log is read to its end before the first line is printed, so a read that fails midway gives
// only the error and no partial summary.
int RunAnalytics(const CommandLine& p_line)
{
    if (p_line.args.size() > 1)
        throw CommandError{"usage: chalkdash analytics [FILE]"};
    // With no argument the path is the client's own log name inside the data folder, and the
    // folder goes through Ensure first.
    std::filesystem::path file = p_line.args.empty()
                                     ? engine::AppDirs::Ensure(engine::AppDirs::DataFolder(p_line.dirs)) /
                                           engine::DesktopAnalyticsClient::LOG_FILENAME
                                     : std::filesystem::path(p_line.args.front());

    game::AnalyticsLogSummary summary;
    try
    {
        // The text goes in by pieces of up to 64 KiB, so a large log is not held here whole. A
        // piece may end in the middle of a log line, and Finish follows once the last piece is in.
        // The view passed on points into the buffer, which the next read overwrites.
        engine::FileDescriptor in = engine::RegularFile::OpenForReading(file);
        std::vector<char> buffer(64 * 1024);
        while (std::size_t got = engine::RegularFile::ReadSome(in.Get(), buffer.data(), buffer.size(), file))
            summary.AddText(std::string_view(buffer.data(), got));
        summary.Finish();
    }
    catch (const engine::FileReadError& error)
    {
        throw CommandError{error.what()};
    }
    std::cout << "Event log " << file.string() << "\n\n";
    summary.Print(std::cout);
    return 0;
}

const CommandRegistration s_registration(Command{
    "analytics", "analytics [FILE]",
    "summarise the analytics event log (default: the one in the data directory) per level", RunAnalytics});
} // namespace

} // namespace app

#pragma once
// Helpers for the platform tests: a scratch directory, captured log lines and a stand-in
// opener program that records the arguments it was started with.
#include "engine/platform/UrlOpener.h"
#include "support/Eventually.h"
#include "support/LogCapture.h"
#include "support/ScratchDir.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace platformtest
{

using testsupport::LogCapture;
using testsupport::ScratchDir;

/// Writes an executable script that stores its arguments, one per line, in p_dir/opened.txt.
inline std::filesystem::path WriteRecordingOpener(const std::filesystem::path& p_dir)
{
    std::filesystem::path script = p_dir / "record-open";
    std::ofstream(script) << "#!/bin/sh\n"
                             "out=\"$(dirname \"$0\")/opened.txt\"\n"
                             "printf '%s\\n' \"$#\" \"$@\" > \"$out.tmp\" && mv \"$out.tmp\" \"$out\"\n";
    std::filesystem::permissions(script, std::filesystem::perms::owner_all);
    return script;
}

/// The recorded arguments (first line: their count), waiting for the detached opener to write
/// them; empty if it never does.
inline std::vector<std::string> WaitForRecordedOpen(const std::filesystem::path& p_dir)
{
    std::filesystem::path file = p_dir / "opened.txt";
    testsupport::Eventually([&] { return std::filesystem::exists(file); });
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

/// Delivers p_opener's results, as the frame loop does, until none is pending (each opener's
/// watcher gives up within a second; the wait is bounded all the same).
inline void DeliverAll(engine::UrlOpener& p_opener)
{
    testsupport::Eventually(
        [&]
        {
            if (p_opener.PendingCount() > 0)
                p_opener.DeliverResults();
            return p_opener.PendingCount() == 0;
        });
}

/// Opens p_url and waits for the outcome; nullopt when none came.
inline std::optional<bool> OpenAndWait(engine::UrlOpener& p_opener, const std::string& p_url)
{
    std::optional<bool> result;
    p_opener.Open(p_url, [&](bool p_handedOff) { result = p_handedOff; });
    DeliverAll(p_opener);
    return result;
}

} // namespace platformtest

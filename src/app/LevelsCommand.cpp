// chalkdash levels prove | report: every level entry played by the automatic player, as a
// table (and as an HTML page with screenshots, for level designers).
#include "app/CampaignShape.h"
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/FrameTimes.h"
#include "app/LevelProof.h"
#include "app/NumberOption.h"
#include "engine/core/FloatChars.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <thread>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using app::CommandError;

const char* USAGE = "usage: chalkdash levels prove [DIR] [--jobs N] [--attempts N] [--size WxH]... "
                    "[--frame-times T]... [--level C:S]... "
                    "[--speed 1|2|3] [--campaign] | chalkdash levels report DIR [--jobs N] [--attempts N] "
                    "[--size WxH] [--level C:S]...";

// One parsed command line. An empty list or an unset path means that the default applies, which
// Variants() and Prove() fill in later.
struct LevelsOptions
{
    std::string action;
    std::optional<fs::path> dir;
    // hardware_concurrency() may return 0 when the number is not known; max() then leaves one job.
    int jobs = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    std::vector<std::string> only; // --level C:S, for a look at some entries
    // --size WxH: the screens the runs are seen on; --frame-times: how evenly their frames come.
    // Every level is proven at each of them, every size with every frame time.
    std::vector<std::string> sizes;
    std::vector<std::string> frameTimes;
    /// The campaign's shape is judged too (always when every entry is proven).
    bool campaign = false;
    /// First attempts played on each level (seeds 1 to N); most must earn a star.
    int attempts = 3;
    /// levels prove DIR: the level files there (a player's own) instead of the shipped entries.
    std::optional<fs::path> levelFiles;
    /// The fast-forward every run is played at: the proof must not change with it.
    int speed = 1;
};

// Reads the arguments from left to right and then checks the combinations. It starts no engine and
// no sim, so a mistyped command fails at once; whether the named levels exist is left to
// CheckOptions().
LevelsOptions ParseOptions(const std::vector<std::string>& p_args)
{
    LevelsOptions options;
    if (p_args.empty() || (p_args[0] != "prove" && p_args[0] != "report"))
        throw CommandError{USAGE};
    options.action = p_args[0];
    for (size_t i = 1; i < p_args.size(); ++i)
    {
        const std::string& arg = p_args[i];
        // Moves i on to the value it returns, so each option must call it exactly once, or the
        // value would be read again as an argument of its own. An option at the end of the line
        // has no value and is refused.
        auto value = [&]() -> std::string
        {
            if (i + 1 >= p_args.size())
                throw CommandError{"option " + arg + " needs a value\n" + USAGE};
            return p_args[++i];
        };
        // Options meant for one action test the action in their condition. With report, --speed
        // therefore falls through to the unknown argument error, and so does a second folder with
        // either action.
        if (arg == "--jobs")
        {
            std::string text = value();
            // The number has to fill the whole text: "4x" stops at the x and is refused, and so
            // are an empty text and "+4".
            auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), options.jobs);
            if (error != std::errc{} || end != text.data() + text.size() || options.jobs < 1 ||
                options.jobs > 256)
                throw CommandError{"--jobs needs a number from 1 to 256, not \"" + text + "\""};
        }
        else if (arg == "--attempts")
            options.attempts = static_cast<int>(app::NumberOption::Integer(arg, value(), 0, 99));
        else if (arg == "--level")
            options.only.push_back(value());
        else if (arg == "--speed" && options.action == "prove")
            options.speed = static_cast<int>(app::NumberOption::Integer(arg, value(), 1, 3));
        else if (arg == "--size")
        {
            std::string size = value();
            app::NumberOption::Size(arg, size, 320, 240, 8192); // refused here rather than in every sim
            options.sizes.push_back(size);
        }
        else if (arg == "--frame-times")
        {
            std::string times = value();
            app::FrameTimes::Parse(times); // refused here rather than in every sim
            options.frameTimes.push_back(times);
        }
        else if (arg == "--campaign" && options.action == "prove")
            options.campaign = true;
        else if (options.action == "report" && !options.dir && !arg.starts_with("--"))
            options.dir = arg;
        else if (options.action == "prove" && !options.levelFiles && !arg.starts_with("--"))
            options.levelFiles = arg;
        else
            throw CommandError{"unknown argument \"" + arg + "\"\n" + USAGE};
    }
    if (options.action == "report" && !options.dir)
        throw CommandError{"levels report needs a folder for the page\n" + std::string(USAGE)};
    // Report() reads only the first size and passes no frame times on, so more than that is
    // refused here instead of being dropped silently.
    if (options.action == "report" && (options.sizes.size() > 1 || !options.frameTimes.empty()))
        throw CommandError{"levels report shows one screen at steady frame times\n" + std::string(USAGE)};
    if (options.levelFiles && (!options.only.empty() || options.campaign))
        throw CommandError{"levels prove DIR proves the files there; --level and --campaign go without it"};
    // The shape is judged by default when the whole shipped list is played. A choice of entries
    // turns that off unless --campaign is given.
    options.campaign = options.campaign || (options.only.empty() && !options.levelFiles);
    return options;
}

// One way of seeing the runs: a screen size and a kind of frame times (empty: the sim's own).
struct Variant
{
    std::string size;
    std::string frameTimes;

    // An empty field adds no option at all, so the sim keeps its own default.
    std::vector<std::string> Args() const
    {
        std::vector<std::string> args;
        if (!size.empty())
            args.insert(args.end(), {"--size", size});
        if (!frameTimes.empty())
            args.insert(args.end(), {"--frame-times", frameTimes});
        return args;
    }
    // The label used in the output. An empty size stands for the sim's default screen, so the text
    // here has to follow that default if it changes.
    std::string Name() const
    {
        return (size.empty() ? std::string("1280x720") : size) + ", " +
               (frameTimes.empty() ? std::string("steady") : frameTimes);
    }
};

std::vector<Variant> Variants(const LevelsOptions& p_options)
{
    // An unset list becomes a single empty entry, so the loops below always give at least one
    // variant, which RunLevels() relies on when it takes the front one. Two sizes with three frame
    // times give six variants, all the times of the first size coming first.
    std::vector<std::string> sizes = p_options.sizes.empty() ? std::vector<std::string>{""} : p_options.sizes;
    std::vector<std::string> times =
        p_options.frameTimes.empty() ? std::vector<std::string>{""} : p_options.frameTimes;
    std::vector<Variant> variants;
    for (const std::string& size : sizes)
        for (const std::string& time : times)
            variants.push_back({size, time});
    return variants;
}

// The level files of a folder of custom levels, in name order.
std::vector<std::string> LevelFiles(const fs::path& p_dir)
{
    // With an error code, a missing or unreadable path gives false instead of an exception, and
    // the user gets the message below.
    std::error_code error;
    if (!fs::is_directory(p_dir, error))
        throw CommandError{"levels prove: " + p_dir.string() + " is not a folder"};
    std::vector<std::string> files;
    // Looks only at the folder itself, not at folders within it. The extension has to be exactly
    // ".xml", since RunOne() tells a file from an entry name by that ending.
    for (const fs::directory_entry& entry : fs::directory_iterator(p_dir, error))
        if (entry.path().extension() == ".xml")
            files.push_back(entry.path().string());
    if (files.empty())
        throw CommandError{"levels prove: no level files (*.xml) in " + p_dir.string()};
    // A folder is listed in no fixed order; sorting keeps the tables of two runs comparable.
    std::sort(files.begin(), files.end());
    return files;
}

// Plays the chosen levels once at one variant and returns the proofs in the order of the levels.
// p_extra adds options for a single level and may be null; p_firstAttempts and p_noInput say which
// runs are played besides the main one.
std::vector<app::LevelProof> Prove(const LevelsOptions& p_options, const Variant& p_variant,
                                   const std::function<std::vector<std::string>(const std::string&)>& p_extra,
                                   const char* p_doing, bool p_firstAttempts = true, bool p_noInput = false)
{
    std::vector<std::uint32_t> seeds;
    // The seeds are 1 to N: three attempts give 1, 2 and 3. The list stays empty when attempts are
    // switched off or N is 0, and the levels then pass the first-attempt check.
    for (int seed = 1; p_firstAttempts && seed <= p_options.attempts; ++seed)
        seeds.push_back(static_cast<std::uint32_t>(seed));
    // ParseOptions() refuses a folder together with --level, so at most one of the two is set
    // here.
    std::vector<std::string> levels = p_options.levelFiles     ? LevelFiles(*p_options.levelFiles)
                                      : p_options.only.empty() ? app::ListLevelEntries()
                                                               : p_options.only;
    // On a terminal the progress line is redrawn in place; in a log each step gets a line of its
    // own.
    bool terminal = ::isatty(STDERR_FILENO) != 0;
    std::fprintf(stderr, "%s %zu levels, %d at a time\n", p_doing, levels.size(), p_options.jobs);
    // Runs on the worker threads of ProveLevels(). It only reads what it captures and fills a list
    // of its own, and it has to stay that way because there is no lock around it. The captured
    // references hold because ProveLevels() joins its threads before it returns.
    auto extra = [&](const std::string& p_level)
    {
        std::vector<std::string> args = p_variant.Args();
        // Normal speed is left to the sim's default, so the option appears only for fast-forward.
        if (p_options.speed != 1)
            args.insert(args.end(), {"--speed", std::to_string(p_options.speed)});
        if (p_extra)
            for (std::string& arg : p_extra(p_level))
                args.push_back(std::move(arg));
        return args;
    };
    auto proofs = app::ProveLevels(
        levels, p_options.jobs, extra,
        [&](size_t p_done, size_t p_total)
        {
            // Progress goes to standard error, so that standard output carries just the tables.
            std::fprintf(stderr, terminal ? "\r%s: %zu of %zu done" : "%s: %zu of %zu done\n", p_doing,
                         p_done, p_total);
            std::fflush(stderr);
        },
        seeds, p_noInput);
    // Ends the line that was being redrawn, so that the next message does not land on it.
    if (terminal)
        std::fprintf(stderr, "\n");
    return proofs;
}

// The number of levels that fail, which decides the exit code. A level that misses its stars and
// also fails the first attempts still counts once.
int Missing(const std::vector<app::LevelProof>& p_proofs)
{
    int missing = 0;
    for (const app::LevelProof& proof : p_proofs)
        missing += proof.Proven() && proof.FirstAttemptsOneStar() ? 0 : 1;
    return missing;
}

// Says on standard error which levels fail, and how.
void ReportMissing(const std::vector<app::LevelProof>& p_proofs)
{
    int notThree = 0;
    int noTime = 0;
    int notOne = 0;
    for (const app::LevelProof& proof : p_proofs)
    {
        notThree += proof.ThreeStars() ? 0 : 1;
        // Only levels with three stars are counted as too short on time, so a level is never in
        // both this count and notThree. It can be in notOne as well, so the three counts may add
        // up to more than Missing() returns.
        noTime += proof.ThreeStars() && !proof.Proven() ? 1 : 0;
        notOne += proof.FirstAttemptsOneStar() ? 0 : 1;
    }
    // Keeps noun and verb in step: 1 gives "1 level does", 2 gives "2 levels do".
    auto levels = [](int p_count, const char* p_one, const char* p_many)
    {
        return std::to_string(p_count) +
               (p_count == 1 ? std::string(" level ") + p_one : std::string(" levels ") + p_many);
    };
    if (notThree > 0)
        std::cerr << "chalkdash: " << levels(notThree, "does", "do")
                  << " not reach three stars with the automatic player\n";
    if (noTime > 0)
        std::cerr << "chalkdash: " << levels(noTime, "leaves", "leave")
                  << " a person too little time (run-up under " << app::MIN_RUN_UP_SECONDS
                  << " s or warning under " << app::MIN_WARNING_SECONDS << " s)\n";
    if (notOne > 0)
        std::cerr << "chalkdash: " << levels(notOne, "gives", "give")
                  << " most first attempts less than one star\n";
}

// Makes text fit for the page, both between tags and inside the quoted src attributes. Each
// character is looked at once, so the ampersand of a replacement is not escaped again: "a<b"
// becomes "a&lt;b".
std::string Escape(const std::string& p_text)
{
    std::string out;
    for (char c : p_text)
        out += c == '<'   ? "&lt;"
               : c == '>' ? "&gt;"
               : c == '&' ? "&amp;"
               : c == '"' ? "&quot;"
                          : std::string(1, c);
    return out;
}

// The name the sim gives a screenshot of this level at this moment.
std::string ShotName(const std::string& p_level, const std::string& p_seconds)
{
    // This has to give the same name as the sim, or the page links to pictures that are not there.
    // "Tovia:0" at "0" becomes "Tovia_0_0s.png".
    std::string stem = p_level;
    for (char& c : stem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    // Reading the number and writing it again removes differences in spelling: "12.50" and "12.5"
    // both give "12.5".
    double value = std::stod(p_seconds);
    char text[32];
    auto result = engine::FloatChars::ToChars(text, text + sizeof(text), value);
    return stem + "_" + std::string(text, result.ptr) + "s.png";
}

// Plays the levels twice, first for the figures and the busiest moments, then for the pictures. It
// then writes index.html from the first pass and prints the same table. The exit code is 2 when a
// level fails, although the page is written all the same.
int Report(const LevelsOptions& p_options)
{
    fs::path dir = *p_options.dir;
    std::error_code error;
    // Makes the report folder along with "shots"; folders that already exist are no error.
    fs::create_directories(dir / "shots", error);
    if (error)
        throw CommandError{dir.string() + ": cannot be made (" + error.message() + ")"};
    Variant variant{p_options.sizes.empty() ? std::string() : p_options.sizes.front(), {}};
    std::vector<app::LevelProof> proofs = Prove(p_options, variant, nullptr, "playing");
    // The runs repeat exactly: a second run of each takes its pictures at the moments the first found.
    std::map<std::string, std::string> busiest;
    // Keyed by level name and kept as the JSON text of the number, which serves both as the
    // option's value and for the file name. A level whose sim left no outcome gets no entry and is
    // pictured only at the start.
    for (const app::LevelProof& proof : proofs)
        if (proof.result.is_object())
            busiest[proof.level] = proof.result["busiest_seconds"].dump();
    // The proofs of this pass are dropped, since only the picture files matter. First attempts are
    // switched off because they would cost sims that add nothing to the page.
    Prove(
        p_options, variant,
        [&](const std::string& p_level) -> std::vector<std::string>
        {
            std::vector<std::string> args{"--out", (dir / "shots").string(), "--screenshot-at", "0"};
            // find() leaves the map unchanged. operator[] would insert missing names, which is not
            // allowed here because several workers call this at the same time.
            if (auto it = busiest.find(p_level); it != busiest.end())
            {
                args.push_back("--screenshot-at");
                args.push_back(it->second);
            }
            return args;
        },
        "taking pictures of", false);

    std::ofstream page(dir / "index.html");
    page << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Levels</title>\n"
            "<style>body{font-family:sans-serif}td,th{padding:4px 8px;border-bottom:1px solid "
            "#ccc;text-align:right}"
            "img{width:320px}.miss{background:#fdd}</style></head><body>\n<h1>Levels played by the automatic "
            "player</h1>\n"
            "<pre>"
         << Escape(app::ProofTable(proofs)) << "</pre>\n<pre>"
         << Escape(app::CurvePicture(app::FirstAttemptCurve(proofs)))
         << "</pre>\n<table>\n<tr><th>level</th><th>score</th><th>targets</th>"
            "<th>stars</th><th>seconds</th><th>strokes</th><th>run-up</th><th>warning</th><th>first "
            "attempts</th><th>start</th>"
            "<th>busiest moment</th></tr>\n";
    for (const app::LevelProof& proof : proofs)
    {
        const nlohmann::json& r = proof.result;
        // The same test as in Missing(), so the marked rows are exactly the levels that make the
        // command return 2.
        page << "<tr" << (proof.Proven() && proof.FirstAttemptsOneStar() ? "" : " class=\"miss\"") << "><td>"
             << Escape(proof.level) << "</td>";
        // The error fills the rest of the row: eleven columns less the one for the name make ten.
        // Adding a column to the heading means changing this number too.
        if (!r.is_object())
        {
            page << "<td colspan=\"10\">" << Escape(proof.error) << "</td></tr>\n";
            continue;
        }
        // Writes a value as its JSON text, so the targets appear as a list such as [4,8,12]. A key
        // that is absent gives "-", while one that is present but null gives "null".
        auto cell = [&](const std::string& p_key)
        { page << "<td>" << Escape(r.contains(p_key) ? r[p_key].dump() : "-") << "</td>"; };
        page << "<td>" << r.value("score", 0) << " / " << r.value("pods", 0) << "</td>";
        cell("targets");
        page << "<td>" << r.value("stars", 0)
             << (r.value("state", "") == "GAME_RESULTS" ? "" : " (no results)") << "</td>";
        cell("simulated_seconds");
        cell("strokes");
        cell("run_up_seconds");
        cell("shortest_warning_seconds");
        page << "<td>" << Escape(proof.FirstAttemptScores())
             << (proof.FirstAttemptsOneStar() ? "" : " (below one star)") << "</td>";
        page << "<td><img src=\"shots/" << Escape(ShotName(proof.level, "0")) << "\" alt=\"start\"></td><td>";
        if (auto it = busiest.find(proof.level); it != busiest.end())
            page << "<img src=\"shots/" << Escape(ShotName(proof.level, it->second))
                 << "\" alt=\"busiest\"><br>at " << Escape(it->second) << " s";
        page << "</td></tr>\n";
    }
    page << "</table>\n</body></html>\n";
    // A stream that has failed ignores further writes and stays failed, so this one check covers
    // opening the file as well as the writes before it.
    if (!page)
        throw CommandError{(dir / "index.html").string() + ": cannot be written"};
    std::cout << app::ProofTable(proofs) << app::CurvePicture(app::FirstAttemptCurve(proofs))
              << "report: " << (dir / "index.html").string() << std::endl;
    ReportMissing(proofs);
    return Missing(proofs) == 0 ? 0 : 2;
}

// What the command is asked for, checked before any sim starts: every --level an entry of the
// level list, and the report's folder one that takes files.
void CheckOptions(const LevelsOptions& p_options)
{
    // Reading the level list means building an engine, so it is done only when there are names to
    // look up.
    if (!p_options.only.empty())
    {
        std::vector<std::string> entries = app::ListLevelEntries();
        for (const std::string& level : p_options.only)
            if (std::find(entries.begin(), entries.end(), level) == entries.end())
                throw CommandError{"--level \"" + level +
                                   "\": no such level entry (CHARACTER:STAGE, from Tovia:0 to " +
                                   entries.back() + ")"};
    }
    if (p_options.dir)
    {
        // Both folders are checked before the long runs start, so that a bad path does not show up
        // only after every level has been played.
        app::CommandFiles::CheckOutputFolder("levels report", *p_options.dir);
        app::CommandFiles::CheckOutputFolder("levels report", *p_options.dir / "shots");
    }
}

// Handles both actions. For prove it goes through the variants one after another, each with its
// own table on standard output and its complaints on standard error, and judges the campaign's
// shape at the end. It returns 0 when nothing failed and 2 otherwise.
int RunLevels(const app::CommandLine& p_command)
{
    LevelsOptions options = ParseOptions(p_command.args);
    CheckOptions(options);
    if (options.action == "report")
        return Report(options);
    std::vector<Variant> variants = Variants(options);
    // Added up over the variants, so a level that fails at two sizes counts twice; only whether
    // the sum is zero matters.
    int missing = 0;
    std::vector<app::LevelProof> first;
    for (size_t v = 0; v < variants.size(); ++v)
    {
        // The run without input is judged once: the screen and the frames change nothing there.
        std::vector<app::LevelProof> proofs =
            Prove(options, variants[v], nullptr, "proving", true, options.campaign && v == 0);
        if (variants.size() > 1)
            std::cout << "at " << variants[v].Name() << ":\n";
        // Flushed before ReportMissing() writes to standard error, so that the complaints follow
        // their table when both go to the same place.
        std::cout << app::ProofTable(proofs) << app::CurvePicture(app::FirstAttemptCurve(proofs))
                  << std::flush;
        ReportMissing(proofs);
        missing += Missing(proofs);
        // Kept for the campaign check, because only the first variant has the runs without input.
        // The move empties proofs, so it must stay after the last use of them in this pass.
        if (v == 0)
            first = std::move(proofs);
    }
    int faults = 0;
    if (options.campaign)
    {
        // Taken from the proofs themselves, so the layouts are read for the same levels in the
        // same order.
        std::vector<std::string> levels;
        for (const app::LevelProof& proof : first)
            levels.push_back(proof.level);
        std::vector<std::string> found = app::CampaignFaults(first, app::ReadLayouts(levels));
        // The limits are stored as fractions; multiplied by 100 and cut to whole numbers they read
        // as points and percent, so 0.25 prints as 25.
        std::cout << "campaign (" << variants.front().Name() << "): " << found.size()
                  << (found.size() == 1 ? " fault" : " faults") << " in its shape (curve steps of at most "
                  << static_cast<int>(app::MAX_CURVE_STEP * 100.0) << " points, levels sharing at most "
                  << static_cast<int>(app::MAX_SHARED_CELLS * 100.0) << "% of their cells)\n";
        for (const std::string& fault : found)
            std::cout << "  " << fault << "\n";
        std::cout << std::flush;
        // Repeated on standard error, so that the verdict is still seen when the table goes to a
        // file.
        if (!found.empty())
            std::cerr << "chalkdash: the campaign's shape has " << found.size()
                      << (found.size() == 1 ? " fault\n" : " faults\n");
        faults = static_cast<int>(found.size());
    }
    return missing == 0 && faults == 0 ? 0 : 2;
}

// Registers the command while the program's static objects are being built, so no other code has
// to name RunLevels, which is private to this file.
app::CommandRegistration s_registration{
    {"levels",
     "levels prove [DIR] [--jobs N] [--attempts N] [--size WxH]... [--frame-times T]... [--level C:S]... "
     "[--speed 1|2|3] [--campaign] | "
     "levels report DIR [--jobs N] [--attempts N] [--size WxH]",
     "play every level entry (or every level file in DIR, as the custom levels' folder holds them) with the "
     "automatic player and N first attempts (3), several at once, at every size and "
     "frame times given (at fast-forward with --speed): a table of score, stars, time, strokes, run-up, "
     "warning time and the first attempts' scores, "
     "and the first attempts' curve (report: as an HTML page with screenshots); exit 2 when one misses three "
     "stars, "
     "leaves under 3 s of run-up or 2 s of warning, or most first attempts miss one star, or (the whole "
     "campaign, or "
     "--campaign) when the campaign's shape has a fault",
     RunLevels}};

} // namespace

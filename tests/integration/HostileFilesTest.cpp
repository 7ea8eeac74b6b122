// What a hostile or careless user puts where the game reads and writes, through the built binary:
// a FIFO or a device at a file's name, output paths that cannot be written, names that are not
// level entries. Each must end in one clear line (or, for the game's own files, the game playing
// on), never a hang or a silent exit 0.
#include "support/RunChalkdash.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace
{
using Result = testsupport::CommandResult;

// A run that hangs is killed (SIGKILL: a process stuck in an open may not heed SIGTERM) and
// shows as exit 137.
constexpr const char* WITHIN_A_MINUTE = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 60";

Result RunGame(const std::string& p_args)
{
    return testsupport::RunChalkdash(p_args, "", WITHIN_A_MINUTE);
}

fs::path Fresh(const std::string& p_name)
{
    fs::path dir = testsupport::ScratchDir("hostile") / p_name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

void MakeFifo(const fs::path& p_path)
{
    ASSERT_EQ(::mkfifo(p_path.c_str(), 0600), 0) << p_path;
}

bool IsFifo(const fs::path& p_path)
{
    struct stat info
    {
    };
    return ::lstat(p_path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

std::string Quoted(const fs::path& p_path)
{
    return "'" + p_path.string() + "'";
}
} // namespace

TEST(HostileFilesTest, AFifoAtAFileOfTheGameNeverHangsTheWindow)
{
    // The rasters of a first run are what a second run reads: turned into FIFOs, each must be
    // passed over and drawn afresh. Steady frames: both runs show the same three frames, drawing
    // the same art (at real frame times what they show depends on how long they took).
    fs::path warm = Fresh("rasters");
    ASSERT_EQ(RunGame("--data-dir " + Quoted(warm) + " --frames 3 --steady-frames").exitCode, 0);
    std::vector<fs::path> rasters;
    for (const auto& entry : fs::directory_iterator(warm / "cache" / "rasters"))
        rasters.push_back(entry.path());
    ASSERT_FALSE(rasters.empty());

    for (const char* file : {"data.dat", "settings.cfg", "analytics.log", "cache/rasters"})
    {
        SCOPED_TRACE(file);
        fs::path dir = std::string(file) == "cache/rasters" ? warm : Fresh("fifo");
        std::vector<fs::path> fifos;
        if (std::string(file) == "cache/rasters")
            fifos = rasters;
        else
            fifos = {dir / file};
        for (const fs::path& fifo : fifos)
        {
            fs::remove(fifo);
            MakeFifo(fifo);
        }
        Result result = RunGame("--data-dir " + Quoted(dir) + " --frames 3 --steady-frames");
        EXPECT_EQ(result.exitCode, 0) << result.err;
        // The save and the settings are the player's, left as they are; a raster is the
        // cache's own, made afresh in its place.
        for (const fs::path& fifo : fifos)
            EXPECT_EQ(IsFifo(fifo), std::string(file) != "cache/rasters") << fifo;
    }
}

TEST(HostileFilesTest, ACommandGivenAFifoADeviceOrAFolderNamesItAndExitsOne)
{
    fs::path dir = Fresh("inputs");
    fs::path fifo = dir / "fifo";
    MakeFifo(fifo);
    struct Case
    {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"save dump " + Quoted(fifo), fifo.string() + ": not a regular file"},
        {"level dump " + Quoted(fifo), fifo.string() + ": not a regular file"},
        {"analytics " + Quoted(fifo), fifo.string() + ": not a regular file"},
        {"sim --replay " + Quoted(fifo), fifo.string() + ": not a regular file"},
        {"sim --level Tovia:0 --strokes " + Quoted(fifo), fifo.string() + ": not a regular file"},
        {"sim --level-file " + Quoted(fifo) + " --character Tovia", fifo.string() + ": not a regular file"},
        {"--replay " + Quoted(fifo), fifo.string() + ": not a regular file"},
        // Once "no such file", whatever the fault.
        {"sim --replay /dev/zero", "/dev/zero: not a regular file"},
        {"sim --replay " + Quoted(dir), dir.string() + ": is a folder, not a file"},
        // Regular to fstat, unreadable at offset 0: the message still names the file.
        {"sim --replay /proc/self/mem", "/proc/self/mem: cannot be read"},
        {"level dump /proc/self/mem", "/proc/self/mem: cannot be read"},
    };
    for (const Case& c : cases)
    {
        Result result = RunGame(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args << "\n" << result.err;
        EXPECT_NE(result.err.find("chalkdash: " + c.message), std::string::npos) << c.args << "\n"
                                                                                 << result.err;
    }
    EXPECT_TRUE(IsFifo(fifo));
}

TEST(HostileFilesTest, OutputPathsAreCheckedBeforeTheRunWithOneLineAndExitOne)
{
    fs::path dir = Fresh("outputs");
    std::ofstream(dir / "plain") << "a file, not a folder";
    const fs::path missing = dir / "missing" / "out";
    const fs::path underFile = dir / "plain" / "out";
    struct Case
    {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--screen action --level Tovia:0 --record " + Quoted(missing / "r.json") + " --frames 1",
         "--record " + (missing / "r.json").string() + ": cannot be written"},
        {"--screen action --level Tovia:0 --record " + Quoted(dir / "r.json") + " --trace " +
             Quoted(missing / "t.csv") + " --frames 1",
         "--trace " + (missing / "t.csv").string() + ": cannot be written"},
        {"--screenshot " + Quoted(underFile / "s.png"), "--screenshot " + (underFile / "s.png").string()},
        {"sim --level Tovia:0 --trace " + Quoted(missing / "t.csv"),
         "--trace " + (missing / "t.csv").string()},
        {"sim --level Tovia:0 --screenshot-at 1 --out " + Quoted(underFile), "--out " + underFile.string()},
        {"sim --level Tovia:0 --screenshot-at 1 --out /proc/self/shots", "--out /proc/self/shots"},
        {"sim --level Tovia:0 --autoplay --write-strokes " + Quoted(dir),
         "--write-strokes " + dir.string() + ": is a folder"},
        {"shots /proc/self/shots", "shots /proc/self/shots: cannot be made"},
        {"shots " + Quoted(underFile), "shots " + underFile.string() + ": cannot be made"},
        {"levels report \"\"", "levels report \"\": not a folder name"},
        {"ui-sample --screenshot " + Quoted(missing / "u.png"),
         "--screenshot " + (missing / "u.png").string()},
        {"sample --screenshot " + Quoted(missing / "s.png"), "--screenshot " + (missing / "s.png").string()},
    };
    for (const Case& c : cases)
    {
        Result result = RunGame(c.args);
        EXPECT_EQ(result.exitCode, 1) << c.args << "\n" << result.err;
        EXPECT_EQ(result.err.rfind("chalkdash: " + c.message, 0), 0u) << c.args << "\n" << result.err;
        EXPECT_EQ(std::count(result.err.begin(), result.err.end(), '\n'), 1) << c.args << "\n" << result.err;
    }
    EXPECT_FALSE(fs::exists(dir / "missing"));
    EXPECT_FALSE(fs::exists(dir / "r.json")) << "nothing recorded before the check";
}

TEST(HostileFilesTest, LevelsProveNamesALevelThatIsNoEntry)
{
    for (const char* name : {"", "Nobody:0", "Tovia:3", "Tovia:0:0"})
    {
        Result result = RunGame(std::string("levels prove --attempts 0 --level '") + name + "'");
        EXPECT_EQ(result.exitCode, 1) << name << "\n" << result.err << result.out;
        EXPECT_NE(result.err.find(std::string("--level \"") + name + "\": no such level entry"),
                  std::string::npos)
            << name << "\n"
            << result.err;
    }
}

TEST(HostileFilesTest, AReplayOfTheWrongShapeSaysWhatIsWrongInItsOwnWords)
{
    fs::path dir = Fresh("replays");
    const std::pair<std::string, std::string> cases[] = {
        {R"({"replay":2,"level":"Tovia:0"})", "the field \"level_file\" is missing"},
        {R"({"replay":2,"level":7})", "a field has the wrong type"},
        {"{", "not a readable replay"},
    };
    for (const auto& [text, message] : cases)
    {
        std::ofstream(dir / "r.json") << text;
        Result result = RunGame("sim --replay " + Quoted(dir / "r.json"));
        EXPECT_EQ(result.exitCode, 1) << text;
        EXPECT_NE(result.err.find(message), std::string::npos) << text << "\n" << result.err;
        EXPECT_EQ(result.err.find("json.exception"), std::string::npos) << text << "\n" << result.err;
    }
}

TEST(HostileFilesTest, ALevelFileWithFarMoreObjectsThanAnyLevelIsRefusedBeforeItRuns)
{
    fs::path dir = Fresh("levels");
    std::ofstream level(dir / "huge.xml");
    level << R"(<Level id="1" oneStar="1" twoStar="2" threeStar="3" width="400" height="20"><Objects>)";
    for (int i = 0; i < 2001; ++i)
        level << R"(<Object type="pod"><Position x=")" << (i % 400) << R"(" y="2"/></Object>)";
    level << "</Objects></Level>";
    level.close();
    for (const std::string& args :
         {"sim --max-seconds 1 --character Tovia --level-file " + Quoted(dir / "huge.xml"),
          "level dump " + Quoted(dir / "huge.xml")})
    {
        Result result = RunGame(args);
        EXPECT_EQ(result.exitCode, 1) << args;
        EXPECT_NE(result.err.find("holds 2001 objects, more than the 2000 a level may hold"),
                  std::string::npos)
            << args << "\n"
            << result.err;
    }
}

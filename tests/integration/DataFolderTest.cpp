// The private data folder as the built game keeps it: one game at a time (a second process is
// refused rather than overwriting the first one's progress), temporaries of killed saves gone at
// start, and private permissions whatever the umask.
#include "engine/serial/DataFolder.h"

#include "support/RunChalkdash.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using Result = testsupport::CommandResult;

// Empties only p_name's own folder, so files of an earlier run can't affect a test and one test
// can hold several folders at once.
fs::path Fresh(const std::string& p_name)
{
    fs::path dir = testsupport::ScratchDir("datafolder") / p_name;
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The 120 second limit kills a game that hangs, so the test fails instead of stalling the whole
// run.
Result RunGame(const std::string& p_args, const std::string& p_stdin = "")
{
    return testsupport::RunChalkdash(p_args, p_stdin,
                                     "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout -s KILL 120");
}

std::string Quoted(const fs::path& p_path)
{
    return "'" + p_path.string() + "'";
}

/// A game window playing on p_dir in a process of its own until Stop.
class BackgroundGame
{
  public:
    explicit BackgroundGame(const fs::path& p_dir)
    {
        // The child becomes the game through execl. Should that fail, _exit ends it at once, so it
        // neither goes on running the parent's tests nor runs their exit handlers.
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::setenv("SDL_VIDEODRIVER", "dummy", 1);
            ::setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execl(CHALKDASH_BINARY, CHALKDASH_BINARY, "--data-dir", p_dir.c_str(), nullptr);
            ::_exit(127);
        }
    }
    // Also ends the game when a failed ASSERT leaves the test early.
    ~BackgroundGame() { Stop(); }
    /// SIGTERM, as a desktop closing the window; the exit status.
    int Stop()
    {
        // After a stop m_pid is -1, so the destructor's call after a test's own Stop just returns
        // the stored status. The guard covers a failed fork too: kill with -1 would signal every
        // process the user may signal.
        if (m_pid <= 0)
            return m_status;
        ::kill(m_pid, SIGTERM);
        // Gives the game up to 200 waits of 50 ms, about 10 seconds, to end by itself. waitpid
        // returns 0 while the child still runs.
        for (int wait = 0; wait < 200 && ::waitpid(m_pid, &m_status, WNOHANG) == 0; ++wait)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // If the loop has already reaped the child, this returns -1, not 0, and the kill is
        // skipped. The blocking wait after SIGKILL leaves no zombie behind.
        if (::waitpid(m_pid, &m_status, WNOHANG) == 0)
        {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, &m_status, 0);
        }
        m_pid = -1;
        return m_status;
    }
    bool Running() const { return m_pid > 0 && ::waitpid(m_pid, nullptr, WNOHANG) == 0; }

  private:
    pid_t m_pid = -1;
    // Holds the status as waitpid encodes it, not a plain exit code; -1 until a child has been
    // reaped.
    int m_status = -1;
};

// Gives the permission bits without the file type, and of a link itself rather than its target. A
// missing path gives 0, which matches none of the modes expected below.
mode_t Mode(const fs::path& p_path)
{
    struct stat info
    {
    };
    return ::lstat(p_path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}
} // namespace

TEST(DataFolderTest, ASecondGameOnTheSameFolderIsRefusedAndTheFirstKeepsItsProgress)
{
    fs::path dir = Fresh("two");
    BackgroundGame first(dir);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // The folder is taken before the first save is written: wait for both.
    auto started = [&]
    { return engine::DataFolder::IsBusy(dir) && !testsupport::ReadFile(dir / "data.dat").empty(); };
    // Stops early if the game dies, so a crash at start doesn't cost the full 60 seconds.
    while (!started() && first.Running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    ASSERT_TRUE(started()) << "the first game never took the folder";
    std::string saved = testsupport::ReadFile(dir / "data.dat");

    // Each command below gets this dump on its standard input, so save write has real data to
    // write and is turned away for the busy folder, not for lack of input.
    const std::string reset = RunGame("save dump " + Quoted(dir / "data.dat")).out;
    const std::string busy = "already using the data folder " + dir.string();
    for (const std::string& args :
         {"--data-dir " + Quoted(dir) + " --frames 1",
          "--data-dir " + Quoted(dir) + " sim --level Tovia:0 --max-seconds 1",
          "save reset " + Quoted(dir / "data.dat"), "save write " + Quoted(dir / "data.dat")})
    {
        Result second = RunGame(args, reset);
        EXPECT_EQ(second.exitCode, 1) << args << "\n" << second.err;
        EXPECT_NE(second.err.find(busy), std::string::npos) << args << "\n" << second.err;
    }
    EXPECT_EQ(testsupport::ReadFile(dir / "data.dat"), saved);
    EXPECT_TRUE(first.Running());

    // Stop returns only once the process has been reaped, so the folder can be checked straight
    // away without polling.
    first.Stop();
    EXPECT_FALSE(engine::DataFolder::IsBusy(dir));
    Result after = RunGame("--data-dir " + Quoted(dir) + " --frames 1");
    EXPECT_EQ(after.exitCode, 0) << after.err;
}

TEST(DataFolderTest, TemporariesLeftByKilledSavesAreRemovedAtStart)
{
    fs::path dir = Fresh("stale");
    fs::path outside = Fresh("outside") / "kept";
    std::ofstream(outside) << "not the game's";
    // The first three names end in six characters after the dash and belong to the game's files.
    // The others each miss on one point: abc is too short, notes.txt is not the game's, and
    // .damaged is no temporary.
    for (const char* name : {"data.dat.tmp-k3Jx9Q", "data.dat.tmp-000001", "settings.cfg.tmp-aB3dE5",
                             "data.dat.tmp-abc", "notes.txt.tmp-abcdef", "data.dat.damaged"})
        std::ofstream(dir / name) << "x";
    // The name has the right form, with six characters after the dash, so only its being a link
    // can spare it.
    fs::create_symlink(outside, dir / "data.dat.tmp-link00");

    Result run = RunGame("--data-dir " + Quoted(dir) + " --frames 1");
    ASSERT_EQ(run.exitCode, 0) << run.err;
    for (const char* gone : {"data.dat.tmp-k3Jx9Q", "data.dat.tmp-000001", "settings.cfg.tmp-aB3dE5"})
        EXPECT_FALSE(fs::exists(dir / gone)) << gone;
    // Not a temporary of the game's own files, or a link: left alone.
    for (const char* kept :
         {"data.dat.tmp-abc", "notes.txt.tmp-abcdef", "data.dat.damaged", "data.dat.tmp-link00"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(dir / kept))) << kept;
    EXPECT_EQ(testsupport::ReadFile(outside), "not the game's");
}

TEST(DataFolderTest, FoldersArePrivateAndFilesTooWhateverTheUmask)
{
    fs::path dir = Fresh("umask") / "chalkdash";
    for (const char* mask : {"022", "000"})
    {
        SCOPED_TRACE(mask);
        // Fresh made just the parent; the game has to create this folder itself in each round, or
        // the modes would be those of an earlier one.
        fs::remove_all(dir);
        // The umask is set in the child shell, so the test process keeps its own. Under 022
        // default modes would come out as 0755 and 0644, and under 000 as 0777 and 0666, so the
        // modes below show that the game asks for private ones.
        std::string command = std::string("umask ") + mask +
                              "; SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '" + CHALKDASH_BINARY +
                              "' --data-dir " + Quoted(dir) + " --frames 3 >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        for (const fs::path& folder : {dir, dir / "cache", dir / "cache" / "rasters"})
            EXPECT_EQ(Mode(folder), 0700u) << folder;
        for (const char* file : {"data.dat", "analytics.log", engine::DataFolder::LOCK_FILENAME})
            EXPECT_EQ(Mode(dir / file), 0600u) << file;
    }
}

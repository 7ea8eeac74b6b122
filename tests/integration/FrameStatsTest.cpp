// The window's frame-time file (--stats) and its renderer option, as a player runs them.
#include "support/RunChalkdash.h"

#include <cerrno>
#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

TEST(FrameStatsTest, WritesALineOfTimesForEveryFrameTheWindowShows)
{
    std::filesystem::path dir = testsupport::ScratchDir("frame-stats");
    std::filesystem::path file = dir / "frames.csv";
    testsupport::CommandResult result =
        testsupport::RunChalkdash("--screen title --frames 6 --debug --stats '" + file.string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(result.err.find("renderer: software"), std::string::npos) << "the choice is in the log\n"
                                                                        << result.err;
    std::istringstream lines(testsupport::ReadFile(file));
    std::string line;
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "frame,interval_ms,physics_ms,update_ms,draw_ms,present_ms");
    int frames = 0;
    while (std::getline(lines, line))
    {
        ++frames;
        std::istringstream fields(line);
        std::string field;
        std::vector<double> values;
        while (std::getline(fields, field, ','))
            values.push_back(std::stod(field));
        ASSERT_EQ(values.size(), 6u) << line;
        EXPECT_EQ(values[0], frames) << line;
        for (size_t i = 1; i < values.size(); ++i)
            EXPECT_GE(values[i], 0.0) << line;
    }
    EXPECT_EQ(frames, 6);
}

TEST(FrameStatsTest, APathThatCannotBeWrittenOrABadRendererStopsBeforeTheWindowOpens)
{
    std::filesystem::path dir = testsupport::ScratchDir("frame-stats-bad");
    const std::pair<std::string, std::string> cases[] = {
        {"--frames 1 --stats '" + (dir / "missing" / "frames.csv").string() + "'", "cannot be written"},
        {"--frames 1 --stats '" + dir.string() + "'", "is a folder, not a file"},
        {"--frames 1 --stats", "option --stats needs a value"},
        {"--frames 1 --renderer fast", "--renderer takes auto, software or accelerated, not \"fast\""},
    };
    for (const auto& [args, message] : cases)
    {
        testsupport::CommandResult result = testsupport::RunChalkdash(args);
        EXPECT_EQ(result.exitCode, 1) << args;
        EXPECT_NE(result.err.find(message), std::string::npos) << args << "\nstderr: " << result.err;
        EXPECT_EQ(result.err.find("renderer:"), std::string::npos) << "no window was opened: " << args;
    }
}

namespace
{
// An X server of the test's own (Xvfb, which offers no direct rendering), on a display number it
// picks itself; stopped when this goes out of scope. No display when Xvfb is not installed.
class VirtualDisplay
{
  public:
    VirtualDisplay()
    {
        int fds[2];
        if (::pipe(fds) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0)
        {
            ::close(fds[0]);
            std::string fd = std::to_string(fds[1]);
            ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "640x360x24", "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(fds[1]);
        // Xvfb writes the number and a newline once it listens; read up to the newline, through
        // signals and short reads (the number may come in pieces on a busy machine).
        std::string number;
        char c = 0;
        while (m_pid > 0 && number.size() < 16)
        {
            ssize_t got = ::read(fds[0], &c, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0 || c == '\n')
                break;
            number += c;
        }
        ::close(fds[0]);
        if (!number.empty() && number.find_first_not_of("0123456789") == std::string::npos)
            m_display = ":" + number;
    }
    ~VirtualDisplay()
    {
        if (m_pid > 0)
        {
            ::kill(m_pid, SIGTERM);
            ::waitpid(m_pid, nullptr, 0);
        }
    }
    const std::string& Name() const { return m_display; }

  private:
    pid_t m_pid = -1;
    std::string m_display;
};
} // namespace

// On a display whose OpenGL could only be Mesa's software rasteriser, the window takes SDL's own
// software renderer without making a GL context first (that alone maps tens of megabytes of
// rasteriser for the rest of the run); asked for the accelerated one, it still gets OpenGL.
TEST(FrameStatsTest, OnAServerWithoutDirectRenderingTheWindowDrawsInSoftwareWithoutTryingOpenGL)
{
    VirtualDisplay display;
    if (display.Name().empty())
        GTEST_SKIP() << "no Xvfb to open a window on";
    // SDL's X11 video keeps a D-Bus connection that it never frees: the sanitizer build's leak
    // check would fail the run on the system library's account, not the game's.
    const std::string env = "DISPLAY=" + display.Name() + " SDL_VIDEODRIVER=x11 ASAN_OPTIONS=detect_leaks=0";
    struct Case
    {
        std::string args;
        std::string renderer; // the log's line
    };
    const Case cases[] = {
        {"", "renderer: software, vsync: the X server has no direct rendering"},
        {"--renderer software", "renderer: software, vsync: as asked"},
        {"--renderer accelerated", "renderer: accelerated (opengl)"},
    };
    for (const Case& c : cases)
    {
        testsupport::CommandResult result =
            testsupport::RunChalkdash("--screen title --frames 3 " + c.args, "", env);
        ASSERT_EQ(result.exitCode, 0) << c.args << "\n" << result.err;
        EXPECT_NE(result.err.find(c.renderer), std::string::npos) << c.args << "\n" << result.err;
    }
}

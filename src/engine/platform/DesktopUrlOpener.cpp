#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace engine
{

namespace
{
constexpr int REPORT_ERRNO = 1;
constexpr int REPORT_STATUS = 2;
// How long the opener is watched for an immediate failure: 20 polls of 50 ms.
constexpr long HANDOFF_POLL_NANOSECONDS = 50'000'000;
constexpr int HANDOFF_POLLS = 20;
} // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string p_program) : m_program(std::move(p_program)) {}

bool DesktopUrlOpener::Open(const std::string& p_url)
{
    if (!Url::IsWeb(p_url))
    {
        Log::Error("refusing to open \"", p_url, "\": only http and https URLs are opened");
        return false;
    }

    // Everything the children need is prepared before fork: between fork and exec only
    // async-signal-safe calls are allowed (other threads may hold locks).
    std::vector<char*> argv = {m_program.data(), const_cast<char*>(p_url.c_str()), nullptr};
    int errorPipe[2];
    if (pipe2(errorPipe, O_CLOEXEC) != 0)
    {
        Log::Error("cannot open ", p_url, ": pipe: ", std::strerror(errno));
        return false;
    }

    // Fork twice so the opener is adopted by init: no zombie is left behind and a browser it
    // runs in the foreground does not tie up this process. The intermediate child watches the
    // opener for a moment, so one that fails at once (no browser configured) is reported; the
    // close-on-exec pipe carries that exit status, or exec's errno, back here.
    pid_t child = fork();
    if (child < 0)
    {
        int error = errno;
        close(errorPipe[0]);
        close(errorPipe[1]);
        Log::Error("cannot open ", p_url, ": fork: ", std::strerror(error));
        return false;
    }
    if (child == 0)
    {
        close(errorPipe[0]);
        pid_t grandchild = fork();
        if (grandchild < 0)
        {
            int report[2] = {REPORT_ERRNO, errno};
            (void)!write(errorPipe[1], report, sizeof report);
            _exit(1);
        }
        if (grandchild == 0)
        {
            setsid();
            // Standard error stays: the opener's own complaint is the best diagnostic.
            int devNull = open("/dev/null", O_RDWR);
            if (devNull >= 0)
            {
                dup2(devNull, STDIN_FILENO);
                dup2(devNull, STDOUT_FILENO);
                close(devNull);
            }
            execvp(argv[0], argv.data());
            int report[2] = {REPORT_ERRNO, errno};
            (void)!write(errorPipe[1], report, sizeof report);
            _exit(127);
        }
        const timespec step{0, HANDOFF_POLL_NANOSECONDS};
        for (int waited = 0; waited < HANDOFF_POLLS; ++waited)
        {
            int status = 0;
            pid_t done = waitpid(grandchild, &status, WNOHANG);
            if (done == grandchild)
            {
                if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
                {
                    int report[2] = {REPORT_STATUS, status};
                    (void)!write(errorPipe[1], report, sizeof report);
                }
                break;
            }
            if (done < 0 && errno != EINTR)
                break;
            nanosleep(&step, nullptr);
        }
        _exit(0);
    }

    close(errorPipe[1]);
    int report[2] = {0, 0};
    size_t got = 0;
    while (got < sizeof report)
    {
        ssize_t n = read(errorPipe[0], reinterpret_cast<char*>(report) + got, sizeof report - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        got += static_cast<size_t>(n);
    }
    close(errorPipe[0]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    if (got == sizeof report && report[0] == REPORT_ERRNO)
    {
        Log::Error("cannot open ", p_url, ": cannot run ", m_program, ": ", std::strerror(report[1]));
        return false;
    }
    if (got == sizeof report && report[0] == REPORT_STATUS)
    {
        if (WIFEXITED(report[1]))
            Log::Error("cannot open ", p_url, ": ", m_program, " exited with status ", WEXITSTATUS(report[1]));
        else
            Log::Error("cannot open ", p_url, ": ", m_program, " was killed by signal ", WTERMSIG(report[1]));
        return false;
    }
    return true;
}

} // namespace engine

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
// How long the watcher looks at the opener for an immediate failure: 20 polls of 50 ms.
constexpr long HANDOFF_POLL_NANOSECONDS = 50'000'000;
constexpr int HANDOFF_POLLS = 20;

// The opener, in the grandchild: its own session, no terminal input or output, and exec's errno
// back through the pipe if it cannot start. Only async-signal-safe calls from here on.
[[noreturn]] void RunOpener(char* const* p_argv, int p_reportFd)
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
    execvp(p_argv[0], p_argv);
    int report[2] = {REPORT_ERRNO, errno};
    (void)!write(p_reportFd, report, sizeof report);
    _exit(127);
}

// The watcher, in the child: starts the opener and looks at it for a moment, reporting an
// opener that fails at once. Only async-signal-safe calls.
[[noreturn]] void RunWatcher(char* const* p_argv, int p_reportFd)
{
    pid_t grandchild = fork();
    if (grandchild < 0)
    {
        int report[2] = {REPORT_ERRNO, errno};
        (void)!write(p_reportFd, report, sizeof report);
        _exit(1);
    }
    if (grandchild == 0)
        RunOpener(p_argv, p_reportFd);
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
                (void)!write(p_reportFd, report, sizeof report);
            }
            break;
        }
        if (done < 0 && errno != EINTR)
            break;
        nanosleep(&step, nullptr);
    }
    _exit(0);
}
} // namespace

DesktopUrlOpener::DesktopUrlOpener(std::string p_program) : m_program(std::move(p_program)) {}

DesktopUrlOpener::~DesktopUrlOpener()
{
    for (Pending& pending : m_pending)
    {
        if (pending.reportPipe >= 0)
            close(pending.reportPipe);
        if (pending.watcher > 0)
            while (waitpid(pending.watcher, nullptr, 0) < 0 && errno == EINTR)
            {
            }
    }
}

void DesktopUrlOpener::Open(const std::string& p_url, Result p_onResult)
{
    Pending pending{p_url, std::move(p_onResult)};
    if (!Url::IsWeb(p_url))
    {
        Log::Error("refusing to open \"", p_url, "\": only http and https URLs are opened");
        m_pending.push_back(std::move(pending));
        return;
    }

    // Everything the children need is prepared before fork: between fork and exec only
    // async-signal-safe calls are allowed (other threads may hold locks).
    std::vector<char*> argv = {m_program.data(), const_cast<char*>(p_url.c_str()), nullptr};
    int reportPipe[2];
    if (pipe2(reportPipe, O_CLOEXEC) != 0)
    {
        Log::Error("cannot open ", p_url, ": pipe: ", std::strerror(errno));
        m_pending.push_back(std::move(pending));
        return;
    }

    // Fork twice so the opener is adopted by init: no zombie is left behind and a browser it
    // runs in the foreground does not tie up this process. The intermediate child (the
    // watcher) looks at the opener for a moment, so one that fails at once (no browser
    // configured) is reported; the close-on-exec pipe carries that exit status, or exec's
    // errno, back here, and its end of file says the watcher is done. Nothing here waits:
    // DeliverResults reads the pipe when there is something to read.
    pid_t child = fork();
    if (child < 0)
    {
        int error = errno;
        close(reportPipe[0]);
        close(reportPipe[1]);
        Log::Error("cannot open ", p_url, ": fork: ", std::strerror(error));
        m_pending.push_back(std::move(pending));
        return;
    }
    if (child == 0)
    {
        close(reportPipe[0]);
        RunWatcher(argv.data(), reportPipe[1]);
    }

    close(reportPipe[1]);
    fcntl(reportPipe[0], F_SETFL, fcntl(reportPipe[0], F_GETFL) | O_NONBLOCK);
    pending.ran = true;
    pending.watcher = child;
    pending.reportPipe = reportPipe[0];
    m_pending.push_back(std::move(pending));
}

bool DesktopUrlOpener::Finished(Pending& p_pending)
{
    if (p_pending.reportPipe < 0)
        return true;
    char buffer[64];
    for (;;)
    {
        ssize_t n = read(p_pending.reportPipe, buffer, sizeof buffer);
        if (n > 0)
        {
            p_pending.report.insert(p_pending.report.end(), buffer, buffer + n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK))
            return false;
        break; // end of file (the watcher has exited) or a broken pipe
    }
    close(p_pending.reportPipe);
    p_pending.reportPipe = -1;
    // The watcher has closed its end by exiting; reaping it takes no time.
    while (waitpid(p_pending.watcher, nullptr, 0) < 0 && errno == EINTR)
    {
    }
    p_pending.watcher = -1;
    return true;
}

bool DesktopUrlOpener::Interpret(const Pending& p_pending) const
{
    int report[2] = {0, 0};
    if (p_pending.report.size() < sizeof report)
        return true; // the watcher saw no failure
    std::memcpy(report, p_pending.report.data(), sizeof report);
    const std::string& url = p_pending.url;
    if (report[0] == REPORT_ERRNO)
    {
        Log::Error("cannot open ", url, ": cannot run ", m_program, ": ", std::strerror(report[1]));
        return false;
    }
    if (report[0] == REPORT_STATUS)
    {
        if (WIFEXITED(report[1]))
            Log::Error("cannot open ", url, ": ", m_program, " exited with status ", WEXITSTATUS(report[1]));
        else
            Log::Error("cannot open ", url, ": ", m_program, " was killed by signal ", WTERMSIG(report[1]));
        return false;
    }
    return true;
}

void DesktopUrlOpener::DeliverResults()
{
    // Taken out first: a result may open another URL.
    std::vector<Pending> done;
    for (auto it = m_pending.begin(); it != m_pending.end();)
    {
        if (Finished(*it))
        {
            done.push_back(std::move(*it));
            it = m_pending.erase(it);
        }
        else
            ++it;
    }
    for (const Pending& pending : done)
    {
        bool handedOff = pending.ran && Interpret(pending);
        if (pending.onResult)
            pending.onResult(handedOff);
    }
}

} // namespace engine

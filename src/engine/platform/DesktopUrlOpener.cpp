#include "engine/platform/DesktopUrlOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/Url.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace engine
{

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

    // Fork twice so the opener is adopted by init: no zombie is left behind and the browser
    // it may start does not tie up this process. The close-on-exec pipe carries exec's errno
    // back, so a missing program is still reported.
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
            int error = errno;
            (void)!write(errorPipe[1], &error, sizeof error);
            _exit(1);
        }
        if (grandchild > 0)
            _exit(0);
        setsid();
        int devNull = open("/dev/null", O_RDONLY);
        if (devNull >= 0)
        {
            dup2(devNull, STDIN_FILENO);
            close(devNull);
        }
        execvp(argv[0], argv.data());
        int error = errno;
        (void)!write(errorPipe[1], &error, sizeof error);
        _exit(127);
    }

    close(errorPipe[1]);
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR)
    {
    }
    int childError = 0;
    ssize_t got;
    do
        got = read(errorPipe[0], &childError, sizeof childError);
    while (got < 0 && errno == EINTR);
    close(errorPipe[0]);
    if (got > 0)
    {
        Log::Error("cannot open ", p_url, ": cannot run ", m_program, ": ", std::strerror(childError));
        return false;
    }
    return true;
}

} // namespace engine

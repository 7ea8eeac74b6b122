#include "app/SimServer.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <string_view>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace app
{

namespace
{
// The process's one server, by the end of the socket this process keeps; -1 without one. Set
// once at the top of main, before any thread, and only read after.
int s_server = -1;

// Requests are the arguments NUL-separated, in one datagram of at most this many bytes.
constexpr size_t MAX_REQUEST = 64 * 1024;
// Ends the output of every sim: how it ended. Nothing a sim prints starts a line with it.
constexpr std::string_view EXIT_MARK = "\x1f"
                                       "chalkdash-sim-exit ";

void WriteAll(int p_fd, std::string_view p_text)
{
    while (!p_text.empty())
    {
        ssize_t written = ::write(p_fd, p_text.data(), p_text.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return;
        p_text.remove_prefix(static_cast<size_t>(written));
    }
}

// In a child of the server: runs one sim in a grandchild, its output into p_out, and adds the
// way it ended. The grandchild is what a fresh launch of the binary would be at main.
[[noreturn]] void Watch(int p_out, std::vector<std::string> p_words, SimServer::Main p_main)
{
    std::signal(SIGCHLD, SIG_DFL);
    pid_t sim = ::fork();
    if (sim == 0)
    {
        ::dup2(p_out, STDOUT_FILENO);
        ::dup2(p_out, STDERR_FILENO);
        ::close(p_out);
        std::vector<char*> argv;
        for (std::string& word : p_words)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        int code = p_main(static_cast<int>(p_words.size()), argv.data());
        std::cout.flush();
        std::cerr.flush();
        std::exit(code); // as returning from main would
    }
    int status = 0;
    while (sim > 0 && ::waitpid(sim, &status, 0) < 0 && errno == EINTR)
    {
    }
    int code = sim > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    WriteAll(p_out, "\n" + std::string(EXIT_MARK) + std::to_string(code) + "\n");
    ::_exit(0);
}

// The server: one request at a time from p_socket, each handed to a watcher of its own, until
// the process that made it closes its end (or ends).
[[noreturn]] void Serve(int p_socket, SimServer::Main p_main)
{
    // What the sims print goes to their own pipes; the server holds none of the caller's.
    int null = ::open("/dev/null", O_RDWR);
    if (null >= 0)
    {
        ::dup2(null, STDOUT_FILENO);
        ::dup2(null, STDERR_FILENO);
        ::close(null);
    }
    std::signal(SIGCHLD, SIG_IGN); // watchers are reaped by the system
    std::vector<char> buffer(MAX_REQUEST);
    for (;;)
    {
        iovec part{buffer.data(), buffer.size()};
        alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))];
        msghdr message{};
        message.msg_iov = &part;
        message.msg_iovlen = 1;
        message.msg_control = control;
        message.msg_controllen = sizeof(control);
        ssize_t got = ::recvmsg(p_socket, &message, MSG_CMSG_CLOEXEC);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            ::_exit(0);
        int out = -1;
        for (cmsghdr* header = CMSG_FIRSTHDR(&message); header != nullptr;
             header = CMSG_NXTHDR(&message, header))
            if (header->cmsg_level == SOL_SOCKET && header->cmsg_type == SCM_RIGHTS)
                std::memcpy(&out, CMSG_DATA(header), sizeof(int));
        if (out < 0)
            continue;
        // A request cut short is dropped: its output ends without a mark, which reads as failed.
        if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) == 0)
        {
            std::vector<std::string> words;
            std::string_view rest(buffer.data(), static_cast<size_t>(got));
            while (!rest.empty())
            {
                size_t end = rest.find('\0');
                words.emplace_back(rest.substr(0, end));
                rest.remove_prefix(end == std::string_view::npos ? rest.size() : end + 1);
            }
            if (!words.empty() && ::fork() == 0)
            {
                ::close(p_socket);
                Watch(out, std::move(words), p_main);
            }
        }
        ::close(out);
    }
}

bool Wanted(int p_argc, char** p_argv)
{
    for (int i = 1; i + 1 < p_argc; ++i)
        if (std::strcmp(p_argv[i], "levels") == 0)
            return std::strcmp(p_argv[i + 1], "prove") == 0 || std::strcmp(p_argv[i + 1], "report") == 0;
    return false;
}
} // namespace

void SimServer::StartIfWanted(int p_argc, char** p_argv, Main p_main)
{
    if (s_server >= 0 || !Wanted(p_argc, p_argv))
        return;
    int ends[2];
    if (::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0)
        return;
    std::fflush(nullptr);
    pid_t server = ::fork();
    if (server == 0)
    {
        ::close(ends[0]);
        Serve(ends[1], p_main);
    }
    ::close(ends[1]);
    if (server < 0)
    {
        ::close(ends[0]);
        return;
    }
    s_server = ends[0];
}

std::optional<SimOutput> SimServer::Run(const std::vector<std::string>& p_args)
{
    if (s_server < 0 || p_args.empty())
        return std::nullopt;
    std::string request;
    for (const std::string& word : p_args)
    {
        if (word.find('\0') != std::string::npos)
            return std::nullopt;
        request += word;
        request += '\0';
    }
    if (request.size() > MAX_REQUEST)
        return std::nullopt;
    int pipe[2];
    if (::pipe2(pipe, O_CLOEXEC) != 0)
        return std::nullopt;
    iovec part{request.data(), request.size()};
    alignas(cmsghdr) char control[CMSG_SPACE(sizeof(int))] = {};
    msghdr message{};
    message.msg_iov = &part;
    message.msg_iovlen = 1;
    message.msg_control = control;
    message.msg_controllen = sizeof(control);
    cmsghdr* header = CMSG_FIRSTHDR(&message);
    header->cmsg_level = SOL_SOCKET;
    header->cmsg_type = SCM_RIGHTS;
    header->cmsg_len = CMSG_LEN(sizeof(int));
    std::memcpy(CMSG_DATA(header), &pipe[1], sizeof(int));
    ssize_t sent = -1;
    do
        sent = ::sendmsg(s_server, &message, MSG_NOSIGNAL);
    while (sent < 0 && errno == EINTR);
    ::close(pipe[1]);
    if (sent != static_cast<ssize_t>(request.size()))
    {
        ::close(pipe[0]);
        return std::nullopt;
    }
    SimOutput result;
    char buffer[4096];
    for (;;)
    {
        ssize_t got = ::read(pipe[0], buffer, sizeof(buffer));
        if (got > 0)
            result.output.append(buffer, static_cast<size_t>(got));
        else if (got == 0 || errno != EINTR)
            break;
    }
    ::close(pipe[0]);
    // The mark the watcher adds, on a line of its own at the very end.
    size_t mark = result.output.rfind("\n" + std::string(EXIT_MARK));
    if (mark == std::string::npos)
        return result; // the watcher itself was lost: a failure
    result.exitCode = std::atoi(result.output.c_str() + mark + 1 + EXIT_MARK.size());
    result.output.erase(mark);
    return result;
}

} // namespace app

#pragma once
// Runs a program as a child process and measures it from outside: wall time to its first frame
// on screen and to its exit, and peak resident memory.
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <spawn.h>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace bench
{

struct Outcome
{
    double seconds = 0.0;
    /// When the child wrote FIRST_FRAME on its standard output (0: it never did).
    double firstFrameSeconds = 0.0;
    double peakMegabytes = 0.0;
    std::string output;
};

/// The line a child writes once its first frame is on screen (see CHALKDASH_FIRST_FRAME_NOTICE).
inline const std::string FIRST_FRAME = "first frame\n";

/// Runs p_args with SDL_VIDEODRIVER set as asked (empty: inherited) and waits for it; throws
/// when it fails. Standard output is read as it comes (to time FIRST_FRAME), standard error
/// dropped.
inline Outcome Run(const std::vector<std::string>& p_args, const std::string& p_videoDriver)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            environment.emplace_back(*e);
    if (!p_videoDriver.empty())
        environment.push_back("SDL_VIDEODRIVER=" + p_videoDriver);
    environment.push_back("SDL_AUDIODRIVER=dummy");
    environment.push_back("CHALKDASH_FIRST_FRAME_NOTICE=1");
    std::vector<char*> envp, argv;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = p_args;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        throw std::runtime_error("cannot make a pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[0]);
    posix_spawn_file_actions_addclose(&actions, pipeEnds[1]);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeEnds[1]);
    if (spawned != 0)
    {
        ::close(pipeEnds[0]);
        throw std::runtime_error("cannot start " + args[0]);
    }
    Outcome outcome;
    char buffer[65536];
    for (;;)
    {
        ssize_t got = ::read(pipeEnds[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            break;
        outcome.output.append(buffer, static_cast<size_t>(got));
        if (outcome.firstFrameSeconds == 0.0 && outcome.output.find(FIRST_FRAME) != std::string::npos)
            outcome.firstFrameSeconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    ::close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    outcome.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error(args[0] + " failed: " + outcome.output);
    return outcome;
}

/// The number after "p_key": in a line of JSON (0 when it is missing).
inline double JsonNumber(const std::string& p_json, const std::string& p_key)
{
    auto at = p_json.find("\"" + p_key + "\":");
    return at == std::string::npos ? 0.0 : std::strtod(p_json.c_str() + at + p_key.size() + 3, nullptr);
}

} // namespace bench

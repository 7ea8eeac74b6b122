#pragma once
// Runs a program as a child process and measures it from outside: wall time to its exit and
// peak resident memory.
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
    double peakMegabytes = 0.0;
    std::string output;
};

/// Runs p_args with SDL_VIDEODRIVER set as asked (empty: inherited) and waits for it; throws
/// when it fails. Standard output is kept, standard error dropped.
inline Outcome Run(const std::vector<std::string>& p_args, const std::string& p_videoDriver)
{
    std::vector<std::string> environment;
    for (char** e = environ; *e != nullptr; ++e)
        if (std::strncmp(*e, "SDL_VIDEODRIVER=", 16) != 0 && std::strncmp(*e, "SDL_AUDIODRIVER=", 16) != 0)
            environment.emplace_back(*e);
    if (!p_videoDriver.empty())
        environment.push_back("SDL_VIDEODRIVER=" + p_videoDriver);
    environment.push_back("SDL_AUDIODRIVER=dummy");
    std::vector<char*> envp, argv;
    for (std::string& e : environment)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::vector<std::string> args = p_args;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    namespace fs = std::filesystem;
    fs::path out = fs::temp_directory_path() / ("chalkdash-bench-" + std::to_string(getpid()) + ".out");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data()) != 0)
        throw std::runtime_error("cannot start " + args[0]);
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Outcome outcome;
    outcome.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    posix_spawn_file_actions_destroy(&actions);
    outcome.peakMegabytes = static_cast<double>(usage.ru_maxrss) / 1024.0;
    std::ifstream in(out);
    outcome.output.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    fs::remove(out);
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

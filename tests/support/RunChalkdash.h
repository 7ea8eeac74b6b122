#pragma once
// Runs the built chalkdash binary as a user would, capturing its exit code and output.
#include "support/IsolatedDataDir.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport
{

struct CommandResult
{
    int exitCode = -1;
    std::string out;
    std::string err;
};

inline std::string ReadFile(const std::filesystem::path& p_path)
{
    std::ifstream in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

/// A scratch folder of this test process's own, made if absent (ctest runs cases side by side).
inline std::filesystem::path ScratchDir(const std::string& p_name)
{
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("chalkdash-" + p_name + "-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

/// `chalkdash <p_args>` with p_stdin on standard input, its data directory the test process's own.
/// p_env: assignments put before the command ("HOME=/x", "env -u CHALKDASH_DATA_DIR"). Output
/// goes through files of each call's own, as ctest runs cases side by side and a test may run
/// several commands at once.
inline CommandResult RunChalkdash(const std::string& p_args, const std::string& p_stdin = "",
                                  const std::string& p_env = "")
{
    static std::atomic<int> s_calls{0};
    std::filesystem::path stem =
        std::filesystem::temp_directory_path() /
        ("chalkdash-run-" + std::to_string(::getpid()) + "-" + std::to_string(s_calls++));
    std::filesystem::path in = stem.string() + ".in", out = stem.string() + ".out",
                          err = stem.string() + ".err";
    std::ofstream(in, std::ios::binary) << p_stdin;
    // The binary keeps its data where this test process does, unless p_env says otherwise: a run
    // without a data directory would make one in the player's home.
    std::string command = "CHALKDASH_DATA_DIR='" + ProcessDataDir().string() + "' " + p_env + " '" +
                          CHALKDASH_BINARY + "' " + p_args + " <'" + in.string() + "' >'" + out.string() +
                          "' 2>'" + err.string() + "'";
    int status = std::system(command.c_str());
    CommandResult result{WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(out), ReadFile(err)};
    for (const auto& file : {in, out, err})
        std::filesystem::remove(file);
    return result;
}

} // namespace testsupport

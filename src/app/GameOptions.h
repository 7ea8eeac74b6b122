#pragma once
// Options shared by the game window and the subcommands.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace app
{

struct GameOptions
{
    std::optional<std::filesystem::path> dataDir;
    bool fullscreen = false;
    bool debug = false;
    bool help = false;

    /// Takes the global options out of p_args and returns the rest (the command and its arguments).
    /// Throws CommandError on an option that lacks its value.
    std::vector<std::string> Parse(const std::vector<std::string>& p_args);
};

/// Opens the window and runs the game until it is closed; returns the exit code.
int RunGameWindow(const GameOptions& p_options);

} // namespace app

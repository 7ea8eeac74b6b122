#pragma once
// Subcommands of the chalkdash binary. Each command file registers itself with a static
// CommandRegistration, so adding a command never touches main.
#include "engine/core/AppDirs.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace app
{

struct CommandLine
{
    std::vector<std::string> args; // arguments after the subcommand name, global options removed
    /// Where the command's engines keep their data: the environment and --data-dir.
    engine::DirSettings dirs;
};

struct Command
{
    std::string name;
    std::string usage;   // one line: "save dump FILE"
    std::string summary; // one line of help
    std::function<int(const CommandLine&)> run;
};

class CommandRegistry
{
  public:
    static std::map<std::string, Command>& All();
};

struct CommandRegistration
{
    explicit CommandRegistration(Command p_command);
};

/// Thrown by commands for bad usage or bad input; main prints it on standard error and exits 1.
struct CommandError
{
    std::string message;
};

} // namespace app

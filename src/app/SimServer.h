#pragma once
// The sims of `levels prove` and `levels report` (a few hundred of them) started by forking a
// copy of the process taken at the top of main, before anything ran: each sim begins from the
// very state a fresh launch of the binary reaches there, without loading and linking its
// libraries again, which is most of what a short sim costs.
#include <optional>
#include <string>
#include <vector>

namespace app
{

/// What a sim wrote (standard output and error together) and how it ended.
struct SimOutput
{
    int exitCode = -1; // -1: ended by a signal or lost
    std::string output;
};

class SimServer
{
  public:
    using Main = int (*)(int, char**);

    /// Called first thing in main: for a command line that runs many sims (levels prove or
    /// levels report), forks the server that runs p_main for each of them. Does nothing for
    /// any other command, or when the server cannot be made (sims are then launched as before).
    static void StartIfWanted(int p_argc, char** p_argv, Main p_main);

    /// Runs p_main with p_args as its command line (p_args[0] the program) in a fresh copy of the
    /// process taken at the top of main, and waits for it. nullopt without a server or when it
    /// cannot take the request; the caller launches the binary itself then. Safe to call from
    /// several threads at once.
    static std::optional<SimOutput> Run(const std::vector<std::string>& p_args);
};

} // namespace app

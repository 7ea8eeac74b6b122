/*
 * Keeps the subcommands in one map by name, which each registration fills as it is constructed.
 */
#include "app/Command.h"

namespace app
{

std::map<std::string, Command>& CommandRegistry::All()
{
    // Built on first use, so registrations in other files can run before main in whatever order.
    static std::map<std::string, Command> s_commands;
    return s_commands;
}

CommandRegistration::CommandRegistration(Command p_command)
{
    // Copied first, since the next line moves p_command, name included.
    std::string name = p_command.name;
    CommandRegistry::All().emplace(std::move(name), std::move(p_command));
}

} // namespace app

// chalkdash edit FILE: the level editor's window with a level file on its bench. main runs it
// with the window's options; this entry gives it its place in the command list.
#include "app/Command.h"
#include "app/GameOptions.h"

namespace
{
app::CommandRegistration s_registration{{"edit", "edit FILE",
                                         "open the level editor on a level file; saving keeps it (once the "
                                         "automatic player has proven it) in levels/ "
                                         "of the data folder",
                                         [](const app::CommandLine& p_line)
                                         { return app::RunEditor(app::GameOptions{}, p_line.args); }}};
}

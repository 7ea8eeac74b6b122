// Replay files for sim --replay and the window's --replay: any text either reads as a replay or
// raises CommandError; a replay that reads writes back out and reads again the same.
#include "app/Command.h"
#include "app/Replay.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    fuzz::QuietLogs();
    try
    {
        app::Replay replay = app::Replay::FromJson(fuzz::Text(p_data, p_size), "fuzz.json");
        fuzz::MarkRead();
        std::string json = replay.ToJson();
        if (app::Replay::FromJson(json, "again.json").ToJson() != json)
            std::abort();
    }
    catch (const app::CommandError&)
    {
    }
    return 0;
}

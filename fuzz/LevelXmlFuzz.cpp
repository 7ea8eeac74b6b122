// Level files: any text either reads as a Stage (and then passes or fails the playability check
// with an XmlMappingError) or fails with an XmlMappingError; nothing else escapes.
#include "engine/serial/XmlMappingError.h"
#include "fuzz/FuzzSupport.h"
#include "game/level/StageSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    fuzz::QuietLogs();
    try
    {
        game::Stage stage = game::StageSerializer::Deserialize(fuzz::Text(p_data, p_size), "Levels/fuzz");
        fuzz::MarkRead(); // the playability check may still refuse it
        stage.getTotalObjects("pod");
        game::StageSerializer::CheckPlayable(stage, "Levels/fuzz");
    }
    catch (const engine::XmlMappingError&)
    {
    }
    return 0;
}

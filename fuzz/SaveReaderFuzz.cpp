// The save-file reader: any input either decodes or raises SaveFormatError, and a decoded record
// re-encodes into a file that decodes to the same record.
#include "fuzz/FuzzSupport.h"
#include "game/progress/SaveDataSerializer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    using game::SaveDataSerializer;
    try
    {
        auto record = SaveDataSerializer::Deserialize(std::span(p_data, p_size));
        fuzz::MarkRead();
        if (SaveDataSerializer::Deserialize(SaveDataSerializer::Serialize(record)) != record)
            std::abort();
    }
    catch (const game::SaveFormatError&)
    {
    }
    return 0;
}

// libFuzzer target for the save-file reader: any input must either decode or raise
// SaveFormatError, and a decoded record must re-encode into a file that decodes to the same record.
// Build (not part of the CMake build):
//   clang++ -std=c++20 -g -O1 -fsanitize=fuzzer,address,undefined -Isrc fuzz/SaveReaderFuzz.cpp \
//     src/engine/serial/NrbfReader.cpp src/engine/serial/NrbfWriter.cpp \
//     src/game/progress/SaveDataSerializer.cpp -o build/save_reader_fuzz
//   build/save_reader_fuzz -max_len=4096 tests/fixtures/save
#include "game/progress/SaveDataSerializer.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    using game::SaveDataSerializer;
    try
    {
        auto record = SaveDataSerializer::Deserialize(std::span(p_data, p_size));
        if (SaveDataSerializer::Deserialize(SaveDataSerializer::Serialize(record)) != record)
            std::abort();
    }
    catch (const game::SaveFormatError&)
    {
    }
    return 0;
}

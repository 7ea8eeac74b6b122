#pragma once
// The save file's bytes: the record as the .NET binary object serializer writes it (MS-NRBF), and
// a strict reader that takes exactly that shape back.
#include "game/progress/SaveData.h"
#include "game/progress/SaveFormatError.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace game
{

class SaveDataSerializer
{
  public:
    /// The name of the code library in the library record; the same in every save.
    static constexpr const char* LIBRARY_NAME =
        "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

    static std::vector<std::uint8_t> Serialize(const SaveData::SaveDataFile& p_data);
    /// Throws SaveFormatError for a damaged, truncated or differently shaped stream.
    static SaveData::SaveDataFile Deserialize(std::span<const std::uint8_t> p_bytes);
    /// Reads and decodes a save file. Throws engine::FileReadError (a std::system_error) when it
    /// cannot be opened or read or is not a regular file (the save may be fine), SaveFormatError when it was
    /// read and is far larger than any save or does not decode.
    static SaveData::SaveDataFile ReadFile(const std::filesystem::path& p_path);
    /// A save is about two kilobytes; a file past this size is not one and is not read into memory.
    static constexpr std::size_t MAX_FILE_BYTES = 64 * 1024;
};

} // namespace game

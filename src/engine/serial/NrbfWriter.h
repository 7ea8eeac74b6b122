#pragma once
// Writes an NrbfDocument as the .NET binary object serializer would: the same records, the same
// object ids, the same order, so the bytes match that serializer's output.
#include "engine/serial/NrbfDocument.h"

#include <cstdint>
#include <vector>

namespace engine
{

class NrbfWriter
{
  public:
    /// Throws NrbfError when two records of one type disagree on their members.
    static std::vector<std::uint8_t> Write(const NrbfDocument& p_document);
};

} // namespace engine

#pragma once
// A strict reader for the MS-NRBF streams NrbfWriter produces. It is meant for files from disk
// that may be truncated, damaged or hostile: every size is checked against the bytes left before
// anything is allocated, every id must resolve, and the graph must be a tree.
#include "engine/serial/NrbfDocument.h"

#include <cstdint>
#include <span>

namespace engine
{

class NrbfReader
{
  public:
    /// Throws NrbfError (naming the byte offset) for anything but a well-formed stream of the
    /// shape NrbfDocument describes; never reads outside p_bytes. Bytes after the message-end
    /// record are ignored.
    static NrbfDocument Read(std::span<const std::uint8_t> p_bytes);
};

} // namespace engine

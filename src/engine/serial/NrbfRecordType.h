#pragma once
// Record and type codes of MS-NRBF shared by the writer and the reader.
#include <cstdint>

namespace engine::nrbf
{

enum class RecordType : std::uint8_t
{
    SerializedStreamHeader = 0,
    ClassWithId = 1,
    ClassWithMembersAndTypes = 5,
    BinaryArray = 7,
    MemberReference = 9,
    ObjectNull = 10,
    MessageEnd = 11,
    BinaryLibrary = 12,
};

enum class BinaryType : std::uint8_t
{
    Primitive = 0,
    Class = 4,
};

enum class PrimitiveType : std::uint8_t
{
    Boolean = 1,
    Int32 = 8,
};

constexpr std::uint8_t BINARY_ARRAY_SINGLE = 0;

} // namespace engine::nrbf

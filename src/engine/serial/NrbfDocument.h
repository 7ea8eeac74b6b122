#pragma once
// The object graph of an MS-NRBF stream, limited to what value-record data files need: a root
// class record whose members are Booleans, Int32s and references to single-dimension arrays of
// value records (written inline in the array), which may again hold such members.
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

namespace engine
{

struct NrbfArray;

/// A member value. The alternative also fixes the member's declared type in the stream.
using NrbfValue = std::variant<bool, std::int32_t, std::unique_ptr<NrbfArray>>;

struct NrbfMember
{
    std::string Name;
    NrbfValue Value;
};

/// A class record: its full type name and its members in declaration order.
struct NrbfClass
{
    std::string TypeName;
    std::vector<NrbfMember> Members;
};

/// A single-dimension array whose elements are value records of one class.
struct NrbfArray
{
    std::string ElementTypeName;
    std::vector<NrbfClass> Elements;
};

/// A whole stream: every type lives in the one library named LibraryName; Root is the boxed root
/// object. The document owns the whole tree; arrays are never shared.
struct NrbfDocument
{
    std::string LibraryName;
    NrbfClass Root;
};

} // namespace engine

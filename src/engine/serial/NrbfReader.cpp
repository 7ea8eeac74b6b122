/*
 * Parses an MS-NRBF byte stream into an NrbfDocument in two passes, throwing NrbfError at the
 * first fault. The first pass walks the records through a bounds-checked cursor and stores
 * top-level classes and arrays by object id, with references left as bare ids because their target
 * may come later in the stream. The second pass starts at the root id from the header and
 * alternates between Build, which copies a class, and Resolve, which turns a reference into an
 * owned array. A stored object that the second pass never reached makes the whole stream fail.
 */
#include "engine/serial/NrbfReader.h"

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfRecordType.h"

#include <map>
#include <set>
#include <string>
#include <variant>

namespace engine
{

namespace
{
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Arrays nest through members; a chain deeper than this is not a data file but an attack on the stack.
constexpr int MAX_DEPTH = 32;
// The smallest element record (a class-with-id: code, id, metadata id).
constexpr std::size_t MIN_ELEMENT_BYTES = 9;

// Reads forward through the input and checks the remaining length before each access. m_pos never
// passes the end, so the subtraction in Remaining cannot wrap around.
class Cursor
{
  public:
    explicit Cursor(std::span<const std::uint8_t> p_bytes) : m_bytes(p_bytes) {}

    std::size_t Offset() const { return m_pos; }
    std::size_t Remaining() const { return m_bytes.size() - m_pos; }

    [[noreturn]] void Fail(const std::string& p_what, std::size_t p_offset) const
    {
        throw NrbfError("at byte " + std::to_string(p_offset) + ": " + p_what);
    }
    [[noreturn]] void Fail(const std::string& p_what) const { Fail(p_what, m_pos); }

    std::uint8_t U8()
    {
        Need(1);
        return m_bytes[m_pos++];
    }

    // Little-endian, whatever the host: 2C 01 00 00 gives 300 and FF FF FF FF gives -1. The bits
    // are gathered unsigned so that shifting the top byte cannot overflow a signed value.
    std::int32_t I32()
    {
        Need(4);
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits |= std::uint32_t{m_bytes[m_pos + i]} << (8 * i);
        m_pos += 4;
        return static_cast<std::int32_t>(bits);
    }

    // The length prefix holds seven bits per byte, lowest first, and a set high bit means another
    // byte follows. AC 02 is 0x2C + (2 << 7) = 44 + 256 = 300 bytes of text.
    std::string String()
    {
        std::size_t start = m_pos;
        std::uint32_t length = 0;
        for (int shift = 0;; shift += 7)
        {
            if (shift == 35)
                Fail("text length takes more than 5 bytes", start);
            std::uint8_t part = U8();
            // The fifth byte supplies bits 28 and up, so only its low three bits may be set, which
            // caps the length at 2^31 - 1. A set continuation bit is refused here too.
            if (shift == 28 && part > 0x07)
                Fail("text length does not fit 31 bits", start);
            length |= std::uint32_t{part & 0x7Fu} << shift;
            if ((part & 0x80) == 0)
                break;
        }
        // Compared before the string is built, so a false length neither reads past the input nor
        // allocates for text that is not there.
        if (length > Remaining())
            Fail("text of " + std::to_string(length) + " bytes runs past the end of the data", start);
        std::string text(reinterpret_cast<const char*>(m_bytes.data() + m_pos), length);
        m_pos += length;
        return text;
    }

  private:
    void Need(std::size_t p_count) const
    {
        if (Remaining() < p_count)
            Fail("the data ends early (truncated)");
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
};

enum class MemberKind
{
    Boolean,
    Int32,
    Reference,
};

struct MemberInfo
{
    std::string name;
    MemberKind kind = MemberKind::Boolean;
    std::string className; // for references: the declared class, "Element[]"
};

struct Metadata
{
    std::string typeName;
    std::vector<MemberInfo> members;
    std::int32_t libraryId = 0;
};

// A reference as read, not yet looked up. The offset is that of the member's record, kept so that
// an error found in the second pass can still point into the stream.
struct Reference
{
    std::int32_t id = 0;
    std::size_t offset = 0;
};

// The values line up by index with metadata->members. The metadata pointer leads into
// StreamReader's m_metadata, so a parsed class must not outlive its reader.
struct ParsedClass
{
    const Metadata* metadata = nullptr;
    std::vector<std::variant<bool, std::int32_t, Reference>> values;
};

struct ParsedArray
{
    std::string elementType;
    std::vector<ParsedClass> elements;
    std::size_t offset = 0;
};

// Holds all the state of one parse. Run consumes the cursor and fills the tables, so an instance
// serves for a single stream.
class StreamReader
{
  public:
    explicit StreamReader(std::span<const std::uint8_t> p_bytes) : m_in(p_bytes) {}

    NrbfDocument Run()
    {
        if (static_cast<RecordType>(m_in.U8()) != RecordType::SerializedStreamHeader)
            m_in.Fail("the data does not start with a serialization header", 0);
        std::int32_t rootId = m_in.I32();
        std::int32_t headerId = m_in.I32();
        std::int32_t major = m_in.I32();
        std::int32_t minor = m_in.I32();
        // Header faults are reported at byte 1, where the four header integers begin after the
        // record type.
        if (headerId != -1 || major != 1 || minor != 0)
            m_in.Fail("unsupported serialization header (header id " + std::to_string(headerId) +
                          ", version " + std::to_string(major) + "." + std::to_string(minor) + ")",
                      1);

        for (bool done = false; !done;)
        {
            std::size_t start = m_in.Offset();
            auto type = static_cast<RecordType>(m_in.U8());
            switch (type)
            {
            case RecordType::BinaryLibrary:
                ReadLibrary(start);
                break;
            case RecordType::ClassWithMembersAndTypes:
            // Both forms go through ReadClass, which needs the type to know whether member
            // information follows or is borrowed from an earlier record.
            case RecordType::ClassWithId:
            {
                std::int32_t id = 0;
                ParsedClass parsed = ReadClass(type, id);
                // RegisterId has already refused a repeated id, so emplace never finds the key
                // taken and silently drops the new object.
                m_objects.emplace(id, std::move(parsed));
                break;
            }
            case RecordType::BinaryArray:
            {
                std::int32_t id = 0;
                ParsedArray parsed = ReadArray(id);
                m_objects.emplace(id, std::move(parsed));
                break;
            }
            case RecordType::MessageEnd:
                done = true;
                break;
            default:
                m_in.Fail("unexpected record type " + std::to_string(static_cast<int>(type)), start);
            }
        }
        // Whatever follows the end of the message is not part of it; the reference reader stops
        // there too, so a good save with a tail still loads.

        auto root = m_objects.find(rootId);
        if (root == m_objects.end() || !std::holds_alternative<ParsedClass>(root->second))
            m_in.Fail("the root object " + std::to_string(rootId) + " is not a class record", 1);
        // Marked by hand because no member refers to the root; otherwise the check for
        // unreferenced objects below would reject it.
        m_used.insert(rootId);
        NrbfDocument document;
        auto& rootClass = std::get<ParsedClass>(root->second);
        // The id passed through Library() when the metadata was read, so at() finds it.
        document.LibraryName = m_libraries.at(rootClass.metadata->libraryId);
        document.Root = Build(rootClass, 0);
        // Members resolve only to arrays, so any top-level class besides the root is refused here,
        // as is an array that nothing reachable from the root points to.
        for (const auto& [id, object] : m_objects)
            if (m_used.count(id) == 0)
                m_in.Fail("object " + std::to_string(id) + " is never referenced", 0);
        return document;
    }

  private:
    // Libraries, top-level objects and inline array elements share one set of ids, so a library
    // and a class cannot both be 1. Zero is refused; negative ids are accepted.
    void RegisterId(std::int32_t p_id, std::size_t p_offset)
    {
        if (p_id == 0)
            m_in.Fail("object id 0", p_offset);
        if (!m_ids.insert(p_id).second)
            m_in.Fail("object id " + std::to_string(p_id) + " is used twice", p_offset);
    }

    // Reads a library id and accepts it only if its record has already been read, so the library
    // record must precede the classes and arrays that name it.
    std::int32_t Library()
    {
        std::size_t start = m_in.Offset();
        std::int32_t id = m_in.I32();
        if (m_libraries.count(id) == 0)
            m_in.Fail("library " + std::to_string(id) + " is not defined", start);
        return id;
    }

    void ReadLibrary(std::size_t p_start)
    {
        std::int32_t id = m_in.I32();
        RegisterId(id, p_start + 1);
        if (!m_libraries.empty())
            m_in.Fail("a second library record", p_start);
        m_libraries.emplace(id, m_in.String());
    }

    // Reads a class record whose type byte is already consumed, and hands its object id back
    // through p_id. The metadata is settled before the values, since it alone tells how many bytes
    // each value takes.
    ParsedClass ReadClass(RecordType p_type, std::int32_t& p_id)
    {
        std::size_t start = m_in.Offset();
        p_id = m_in.I32();
        RegisterId(p_id, start);
        ParsedClass parsed;
        if (p_type == RecordType::ClassWithId)
        {
            std::size_t metadataAt = m_in.Offset();
            // The metadata id is the object id of an earlier class record that carried its own
            // member information. A class-with-id record adds no entry of its own, so later
            // records cannot name it here.
            auto known = m_metadata.find(m_in.I32());
            if (known == m_metadata.end())
                m_in.Fail("class record refers to member information that is not defined", metadataAt);
            // Keeping this address is sound because std::map does not move its entries when more
            // are added.
            parsed.metadata = &known->second;
        }
        else
            parsed.metadata = &m_metadata.emplace(p_id, ReadMetadata()).first->second;
        ReadMemberValues(parsed);
        return parsed;
    }

    // A class record's own member information: its type name, its members' names and types,
    // and its library.
    Metadata ReadMetadata()
    {
        Metadata metadata;
        metadata.typeName = m_in.String();
        std::size_t countAt = m_in.Offset();
        // Checked before the resize so that a false count cannot force a huge allocation: with 30
        // bytes left, 10 members pass and 11 fail.
        std::int32_t count = m_in.I32();
        // Each member takes at least a name byte, a type byte and a value byte.
        if (count < 0 || static_cast<std::size_t>(count) > m_in.Remaining() / 3)
            m_in.Fail("member count " + std::to_string(count) + " does not fit the data", countAt);
        metadata.members.resize(static_cast<std::size_t>(count));
        std::set<std::string> names;
        for (auto& member : metadata.members)
        {
            std::size_t nameAt = m_in.Offset();
            member.name = m_in.String();
            if (!names.insert(member.name).second)
                m_in.Fail("member \"" + member.name + "\" appears twice", nameAt);
        }
        // The stream gives all type bytes in one run and the details of each type afterwards, so
        // the types are kept for the second loop.
        std::vector<BinaryType> types;
        for (std::size_t i = 0; i < metadata.members.size(); ++i)
        {
            auto type = static_cast<BinaryType>(m_in.U8());
            if (type != BinaryType::Primitive && type != BinaryType::Class)
                m_in.Fail("member type " + std::to_string(static_cast<int>(type)) + " is not supported",
                          m_in.Offset() - 1);
            types.push_back(type);
        }
        for (std::size_t i = 0; i < metadata.members.size(); ++i)
        {
            MemberInfo& member = metadata.members[i];
            if (types[i] == BinaryType::Primitive)
            {
                auto primitive = static_cast<PrimitiveType>(m_in.U8());
                if (primitive == PrimitiveType::Boolean)
                    member.kind = MemberKind::Boolean;
                else if (primitive == PrimitiveType::Int32)
                    member.kind = MemberKind::Int32;
                else
                    m_in.Fail("primitive type " + std::to_string(static_cast<int>(primitive)) +
                                  " is not supported",
                              m_in.Offset() - 1);
            }
            else
            {
                member.kind = MemberKind::Reference;
                // Kept as written and compared in Resolve with the element type of the array
                // actually found.
                member.className = m_in.String();
                // The id is checked and stepped over; its value is not needed, as only one library
                // can be defined.
                Library();
            }
        }
        metadata.libraryId = Library();
        return metadata;
    }

    // The values of a class record's members, in the order its member information gives.
    void ReadMemberValues(ParsedClass& p_parsed)
    {
        for (const MemberInfo& member : p_parsed.metadata->members)
        {
            std::size_t at = m_in.Offset();
            switch (member.kind)
            {
            case MemberKind::Boolean:
            {
                std::uint8_t flag = m_in.U8();
                if (flag > 1)
                    m_in.Fail("Boolean member \"" + member.name + "\" holds " + std::to_string(flag), at);
                p_parsed.values.emplace_back(flag == 1);
                break;
            }
            case MemberKind::Int32:
                p_parsed.values.emplace_back(m_in.I32());
                break;
            case MemberKind::Reference:
                // Only a member reference is accepted, so a null record or an array written in
                // place is an error.
                if (static_cast<RecordType>(m_in.U8()) != RecordType::MemberReference)
                    m_in.Fail("member \"" + member.name + "\" is not a reference", at);
                p_parsed.values.emplace_back(Reference{m_in.I32(), at});
                break;
            }
        }
    }

    ParsedArray ReadArray(std::int32_t& p_id)
    {
        ParsedArray parsed;
        // The caller has already consumed the type byte, so the record starts one byte back and
        // its object id sits at offset + 1.
        parsed.offset = m_in.Offset() - 1;
        p_id = m_in.I32();
        RegisterId(p_id, parsed.offset + 1);
        if (m_in.U8() != nrbf::BINARY_ARRAY_SINGLE)
            m_in.Fail("only single-dimension arrays are supported", m_in.Offset() - 1);
        if (std::int32_t rank = m_in.I32(); rank != 1)
            m_in.Fail("array of rank " + std::to_string(rank), m_in.Offset() - 4);
        std::size_t lengthAt = m_in.Offset();
        std::int32_t length = m_in.I32();
        if (static_cast<BinaryType>(m_in.U8()) != BinaryType::Class)
            m_in.Fail("only arrays of class records are supported", m_in.Offset() - 1);
        parsed.elementType = m_in.String();
        Library();
        // Tested after the type name and library id so that Remaining covers only what follows
        // them: 90 bytes allow at most 10 elements. This keeps the reserve below in proportion to
        // the input, and the error still points at the length field.
        if (length < 0 || static_cast<std::size_t>(length) > m_in.Remaining() / MIN_ELEMENT_BYTES)
            m_in.Fail("array length " + std::to_string(length) + " does not fit the data", lengthAt);
        parsed.elements.reserve(static_cast<std::size_t>(length));
        for (std::int32_t i = 0; i < length; ++i)
        {
            std::size_t at = m_in.Offset();
            auto type = static_cast<RecordType>(m_in.U8());
            if (type != RecordType::ClassWithMembersAndTypes && type != RecordType::ClassWithId)
                m_in.Fail("array element " + std::to_string(i) + " is not a class record (record type " +
                              std::to_string(static_cast<int>(type)) + ")",
                          at);
            std::int32_t elementId = 0;
            // The element's id is registered but the element goes only into this array, not into
            // m_objects, so no member can refer to it and the unreferenced check does not see it.
            // Its member information does enter m_metadata, so later elements can reuse it by id.
            ParsedClass element = ReadClass(type, elementId);
            // Names are compared, not metadata, so elements may carry separate member information
            // as long as the type name is the same.
            if (element.metadata->typeName != parsed.elementType)
                m_in.Fail("an element of type \"" + element.metadata->typeName + "\" in an array of \"" +
                              parsed.elementType + "\"",
                          at);
            parsed.elements.push_back(std::move(element));
        }
        return parsed;
    }

    // Copies a parsed class into the result and follows its references through Resolve, which
    // calls back here for each array element. p_depth is the number of arrays above this class, 0
    // for the root.
    NrbfClass Build(ParsedClass& p_parsed, int p_depth)
    {
        NrbfClass result;
        result.TypeName = p_parsed.metadata->typeName;
        result.Members.reserve(p_parsed.values.size());
        for (std::size_t i = 0; i < p_parsed.values.size(); ++i)
        {
            const MemberInfo& info = p_parsed.metadata->members[i];
            // The false is a placeholder; one of the branches below sets the value and, with it,
            // the variant's type.
            NrbfMember member{info.name, false};
            if (const bool* flag = std::get_if<bool>(&p_parsed.values[i]))
                member.Value = *flag;
            else if (const std::int32_t* number = std::get_if<std::int32_t>(&p_parsed.values[i]))
                member.Value = *number;
            else
                member.Value = Resolve(std::get<Reference>(p_parsed.values[i]), info, p_depth);
            result.Members.push_back(std::move(member));
        }
        return result;
    }

    // Finds the array a reference names and builds it as an owned tree. The checks come before any
    // element is built, so the recursion goes down only into an array that has not been visited.
    std::unique_ptr<NrbfArray> Resolve(const Reference& p_ref, const MemberInfo& p_member, int p_depth)
    {
        auto target = m_objects.find(p_ref.id);
        if (target == m_objects.end() || !std::holds_alternative<ParsedArray>(target->second))
            m_in.Fail("member \"" + p_member.name + "\" refers to object " + std::to_string(p_ref.id) +
                          ", which is not an array record",
                      p_ref.offset);
        // One use per array lets the unique_ptr own it outright. It also ends cycles: an array
        // whose element refers back to it is already in m_used when met again.
        if (!m_used.insert(p_ref.id).second)
            m_in.Fail("object " + std::to_string(p_ref.id) + " is referenced twice", p_ref.offset);
        // Arrays held by the root count as depth 1, so a chain of 32 is accepted and the 33rd is
        // refused.
        if (p_depth + 1 > MAX_DEPTH)
            m_in.Fail("arrays nest more than " + std::to_string(MAX_DEPTH) + " deep", p_ref.offset);
        auto& parsed = std::get<ParsedArray>(target->second);
        // An array of "Item" elements must sit in a member declared "Item[]".
        if (parsed.elementType + "[]" != p_member.className)
            m_in.Fail("member \"" + p_member.name + "\" is declared as \"" + p_member.className +
                          "\" but refers to an array of \"" + parsed.elementType + "\"",
                      p_ref.offset);
        auto array = std::make_unique<NrbfArray>();
        array->ElementTypeName = parsed.elementType;
        array->Elements.reserve(parsed.elements.size());
        for (auto& element : parsed.elements)
            array->Elements.push_back(Build(element, p_depth + 1));
        return array;
    }

    Cursor m_in;
    // Every id registered so far, including those of the library and of inline elements.
    std::set<std::int32_t> m_ids;
    // The root and each array already resolved; filled in the second pass only.
    std::set<std::int32_t> m_used;
    std::map<std::int32_t, std::string> m_libraries;
    // Member information under the object id of the class record that carried it. Parsed classes
    // point into these entries, so none may be erased while they are in use.
    std::map<std::int32_t, Metadata> m_metadata;
    // Top-level classes and arrays only. Being sorted by id, it makes the unreferenced check
    // report the lowest such id.
    std::map<std::int32_t, std::variant<ParsedClass, ParsedArray>> m_objects;
};
} // namespace

// Each call gets a fresh reader, so no ids carry over between streams. The document holds its own
// copies of all text, so p_bytes need only last until the return.
NrbfDocument NrbfReader::Read(std::span<const std::uint8_t> p_bytes)
{
    return StreamReader(p_bytes).Run();
}

} // namespace engine

/*
 * Writes a document tree as a binary object stream, starting with the header, the library and the
 * root. A reference to an array gets its id at once, but the array itself goes into a queue and is
 * written after the current object, so arrays come out level by level. One counter supplies all
 * ids, which makes the order of the calls part of the output. The first record of a type carries
 * its member list, and later ones refer back to it.
 */
#include "engine/serial/NrbfWriter.h"

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfRecordType.h"

#include <deque>
#include <map>
#include <string>

namespace engine
{

namespace
{
using nrbf::BinaryType;
using nrbf::PrimitiveType;
using nrbf::RecordType;

// Serves one call of Run, which moves the output buffer out at the end. The document is held by
// reference and must stay alive and unchanged meanwhile, since the queue points into it.
class StreamWriter
{
  public:
    explicit StreamWriter(const NrbfDocument& p_document) : m_document(p_document) {}

    std::vector<std::uint8_t> Run()
    {
        // The serializer numbers objects (and libraries) in the order it first meets them:
        // the root is 1, its library 2; value records inside arrays get negated numbers.
        std::int32_t rootId = NextId();
        Byte(RecordType::SerializedStreamHeader);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);

        // The library id must be set and its record written before any class, because class and
        // array records name it and the reader requires it to be defined already.
        m_libraryId = NextId();
        Byte(RecordType::BinaryLibrary);
        Int32(m_libraryId);
        String(m_document.LibraryName);

        WriteClass(m_document.Root, rootId);
        while (!m_pending.empty())
        {
            // The entry is copied out before pop_front destroys it. WriteArray may add further
            // arrays to the back of the queue, so the loop runs until no new ones appear.
            auto [id, array] = m_pending.front();
            m_pending.pop_front();
            WriteArray(*array, id);
        }
        Byte(RecordType::MessageEnd);
        return std::move(m_out);
    }

  private:
    std::int32_t NextId() { return ++m_lastId; }

    void Byte(std::uint8_t p_value) { m_out.push_back(p_value); }
    void Byte(RecordType p_value) { Byte(static_cast<std::uint8_t>(p_value)); }
    void Byte(BinaryType p_value) { Byte(static_cast<std::uint8_t>(p_value)); }
    void Byte(PrimitiveType p_value) { Byte(static_cast<std::uint8_t>(p_value)); }

    void Int32(std::int32_t p_value)
    {
        // Shifting an unsigned copy gives the low byte first for negative values as well; -1
        // becomes four bytes of FF.
        auto bits = static_cast<std::uint32_t>(p_value);
        for (int i = 0; i < 4; ++i)
            m_out.push_back(static_cast<std::uint8_t>(bits >> (8 * i)));
    }

    // Length-prefixed UTF-8 text; the length is written 7 bits at a time, low bits first.
    void String(const std::string& p_text)
    {
        auto length = static_cast<std::uint32_t>(p_text.size());
        // The loop runs at least once, so empty text still writes a single zero length byte. A
        // length of 300 gives 44 | 0x80 = AC, then 300 >> 7 = 2, so AC 02.
        do
        {
            std::uint8_t part = length & 0x7F;
            length >>= 7;
            Byte(static_cast<std::uint8_t>(length != 0 ? part | 0x80 : part));
        } while (length != 0);
        m_out.insert(m_out.end(), p_text.begin(), p_text.end());
    }

    // A null array gives an empty name here instead of an exception, so Signature can run over it.
    // WriteClass then refuses the record, either because the signatures differ or through Array.
    static std::string ArrayElementTypeOrEmpty(const NrbfValue& p_value)
    {
        const auto* array = std::get_if<std::unique_ptr<NrbfArray>>(&p_value);
        return array != nullptr && *array ? (*array)->ElementTypeName : std::string();
    }

    // Describes the shape of a record and not its values: names in order, which alternative each
    // member holds, and the element type of arrays. An Int32 member "Count" adds "Count", 1 and an
    // empty type, whatever number it holds.
    static std::string Signature(const NrbfClass& p_class)
    {
        std::string signature;
        for (const auto& member : p_class.Members)
            signature += member.Name + '\n' + std::to_string(member.Value.index()) + '\n' +
                         ArrayElementTypeOrEmpty(member.Value);
        return signature;
    }

    // Writes a class record under the given id. Types are recognized by name alone, so the root
    // and array elements of the same type share one member list.
    void WriteClass(const NrbfClass& p_class, std::int32_t p_id)
    {
        std::string signature = Signature(p_class);
        auto known = m_metadata.find(p_class.TypeName);
        if (known != m_metadata.end())
        {
            // A later record carries no names or types of its own, so one with a different shape
            // would be read back against the wrong list.
            if (known->second.signature != signature)
                throw NrbfError("records of type \"" + p_class.TypeName + "\" disagree on their members");
            // Later records of a type only point at the first one's member list.
            Byte(RecordType::ClassWithId);
            Int32(p_id);
            Int32(known->second.objectId);
        }
        else
        {
            // Keeps the id exactly as written, sign included. If the first element of a type is
            // -4, the next one is written with its own id -5 and a pointer to -4.
            m_metadata.emplace(p_class.TypeName, Metadata{p_id, signature});
            Byte(RecordType::ClassWithMembersAndTypes);
            Int32(p_id);
            String(p_class.TypeName);
            Int32(static_cast<std::int32_t>(p_class.Members.size()));
            // All names come first, then all type codes, then the details of each member, and last
            // the library id. The reader takes them in this order, so the three loops cannot be
            // merged.
            for (const auto& member : p_class.Members)
                String(member.Name);
            for (const auto& member : p_class.Members)
                Byte(std::holds_alternative<std::unique_ptr<NrbfArray>>(member.Value)
                         ? BinaryType::Class
                         : BinaryType::Primitive);
            for (const auto& member : p_class.Members)
            {
                if (std::holds_alternative<bool>(member.Value))
                    Byte(PrimitiveType::Boolean);
                else if (std::holds_alternative<std::int32_t>(member.Value))
                    Byte(PrimitiveType::Int32);
                else
                {
                    String(ArrayElementType(member) + "[]");
                    Int32(m_libraryId);
                }
            }
            Int32(m_libraryId);
        }

        // Values follow without type codes, in member order; the list written or pointed to above
        // is what tells a reader their sizes.
        for (const auto& member : p_class.Members)
        {
            if (const bool* flag = std::get_if<bool>(&member.Value))
                Byte(static_cast<std::uint8_t>(*flag ? 1 : 0));
            else if (const std::int32_t* number = std::get_if<std::int32_t>(&member.Value))
                Int32(*number);
            else
            {
                // Arrays are written after the current object, in the order they are referenced.
                std::int32_t arrayId = NextId();
                Byte(RecordType::MemberReference);
                Int32(arrayId);
                m_pending.emplace_back(arrayId, Array(member));
            }
        }
    }

    void WriteArray(const NrbfArray& p_array, std::int32_t p_id)
    {
        Byte(RecordType::BinaryArray);
        Int32(p_id);
        Byte(nrbf::BINARY_ARRAY_SINGLE);
        Int32(1);
        Int32(static_cast<std::int32_t>(p_array.Elements.size()));
        Byte(BinaryType::Class);
        String(p_array.ElementTypeName);
        Int32(m_libraryId);
        for (const auto& element : p_array.Elements)
        {
            if (element.TypeName != p_array.ElementTypeName)
                throw NrbfError("an element of type \"" + element.TypeName + "\" in an array of \"" +
                                p_array.ElementTypeName + "\"");
            // NextId runs before the element is written, so arrays its members refer to are
            // numbered after it. If this element is -5 and holds one array, that array becomes 6
            // and the next element -7.
            WriteClass(element, -NextId());
        }
    }

    // Gives a pointer that the document still owns, and throws for a null array because the stream
    // would otherwise refer to an object that is not there.
    static const NrbfArray* Array(const NrbfMember& p_member)
    {
        const auto& array = std::get<std::unique_ptr<NrbfArray>>(p_member.Value);
        if (!array)
            throw NrbfError("member \"" + p_member.Name + "\" holds no array");
        return array.get();
    }
    static const std::string& ArrayElementType(const NrbfMember& p_member)
    {
        return Array(p_member)->ElementTypeName;
    }

    struct Metadata
    {
        std::int32_t objectId;
        std::string signature;
    };

    const NrbfDocument& m_document;
    std::vector<std::uint8_t> m_out;
    std::int32_t m_lastId = 0;
    std::int32_t m_libraryId = 0;
    std::map<std::string, Metadata> m_metadata;
    // Arrays already referred to but not yet written, each with the id its reference used.
    std::deque<std::pair<std::int32_t, const NrbfArray*>> m_pending;
};
} // namespace

std::vector<std::uint8_t> NrbfWriter::Write(const NrbfDocument& p_document)
{
    return StreamWriter(p_document).Run();
}

} // namespace engine

/*
 * Converts the progress record to and from a tree of NRBF classes and arrays, while the engine's
 * writer and reader deal with the bytes. Serialize builds the tree with one small converter for
 * each kind of record; Deserialize walks it from the root through Shape, which insists on the same
 * type names, member order and array lengths. The two functions therefore have to change together,
 * and a changed shape no longer accepts saves written before. Whatever does not fit ends in a
 * SaveFormatError, which SaveData::Load answers by moving the file aside, whereas a read error
 * makes it leave the file alone.
 */
#include "game/progress/SaveDataSerializer.h"

#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"
#include "engine/serial/RegularFile.h"

#include <cerrno>
#include <string>
#include <system_error>

namespace game
{

namespace
{
using engine::NrbfArray;
using engine::NrbfClass;
using engine::NrbfDocument;
using engine::NrbfMember;

// These names are written into the file and compared again on reading, so changing one makes
// existing saves fail to decode.
constexpr const char* SAVE_DATA_FILE = "SaveData+SaveDataFile";
constexpr const char* STAGE_SET_INFO = "SaveData+StageSetInfo";
constexpr const char* STAGE_INFO = "SaveData+StageInfo";
constexpr const char* CG_INFO = "SaveData+CgInfo";

// Keeps the order of the items, so that index c in the C++ array is also entry c in the file;
// Deserialize relies on that. The element type name is stored even though each record carries its
// own, because Shape::Array checks it.
template <typename T, std::size_t N, typename Convert>
std::unique_ptr<NrbfArray> MakeArray(const char* p_elementType, const std::array<T, N>& p_items,
                                     Convert p_convert)
{
    auto array = std::make_unique<NrbfArray>();
    array->ElementTypeName = p_elementType;
    for (const T& item : p_items)
        array->Elements.push_back(p_convert(item));
    return array;
}

// Checks one record against the shape the game writes and hands out its members by position.
class Shape
{
  public:
    // Only a reference to the record is kept, so the document it belongs to must outlive the
    // Shape. p_where is the start of each error text, as in "CharacterSets[0].Stages[2] has 3
    // members, expected 4".
    Shape(const NrbfClass& p_record, const char* p_typeName, std::string p_where)
        : m_record(p_record), m_where(std::move(p_where))
    {
        if (p_record.TypeName != p_typeName)
            Fail("is a \"" + p_record.TypeName + "\", expected \"" + p_typeName + "\"");
    }

    // Call this before the accessors: Get indexes the members without a bounds check and depends
    // on the count being right.
    void ExpectMemberCount(std::size_t p_count) const
    {
        if (m_record.Members.size() != p_count)
            Fail("has " + std::to_string(m_record.Members.size()) + " members, expected " +
                 std::to_string(p_count));
    }

    bool Boolean(std::size_t p_index, const char* p_name) const
    {
        return Get<bool>(p_index, p_name, "a Boolean");
    }
    std::int32_t Int32(std::size_t p_index, const char* p_name) const
    {
        return Get<std::int32_t>(p_index, p_name, "an Int32");
    }
    // Since the length is checked here, callers may index the entries up to p_length without
    // testing again.
    const NrbfArray& Array(std::size_t p_index, const char* p_name, const char* p_elementType,
                           std::size_t p_length) const
    {
        const NrbfArray& array = *Get<std::unique_ptr<NrbfArray>>(p_index, p_name, "an array");
        if (array.ElementTypeName != p_elementType)
            Fail("member \"" + std::string(p_name) + "\" is an array of \"" + array.ElementTypeName +
                 "\", expected \"" + p_elementType + "\"");
        if (array.Elements.size() != p_length)
            Fail("member \"" + std::string(p_name) + "\" has " + std::to_string(array.Elements.size()) +
                 " entries, expected " + std::to_string(p_length));
        return array;
    }

  private:
    // Position, name and kind must all match; a member with the right name in another place is
    // refused.
    template <typename T> const T& Get(std::size_t p_index, const char* p_name, const char* p_kind) const
    {
        const NrbfMember& member = m_record.Members[p_index];
        // The message counts members from 1, so index 0 is reported as member 1.
        if (member.Name != p_name)
            Fail("member " + std::to_string(p_index + 1) + " is \"" + member.Name + "\", expected \"" +
                 p_name + "\"");
        // get_if looks for exactly the type T and converts nothing, so an Int32 of 1 does not pass
        // for a Boolean.
        const T* value = std::get_if<T>(&member.Value);
        if (value == nullptr)
            Fail("member \"" + std::string(p_name) + "\" is not " + p_kind);
        return *value;
    }

    [[noreturn]] void Fail(const std::string& p_what) const { throw SaveFormatError(m_where + " " + p_what); }

    const NrbfClass& m_record;
    std::string m_where;
};
} // namespace

std::vector<std::uint8_t> SaveDataSerializer::Serialize(const SaveData::SaveDataFile& p_data)
{
    // Members in declaration order; the writer derives the records, ids and order from this tree.
    auto stageRecord = [](const SaveData::StageInfo& p_stage)
    {
        NrbfClass stage{STAGE_INFO, {}};
        stage.Members.push_back({"IsUnlocked", p_stage.IsUnlocked});
        stage.Members.push_back({"IsNew", p_stage.IsNew});
        stage.Members.push_back({"Goal", p_stage.Goal});
        stage.Members.push_back({"Stars", p_stage.Stars});
        return stage;
    };
    // Captures stageRecord by reference, which is fine because both lambdas are used only within
    // this call.
    auto setRecord = [&](const SaveData::StageSetInfo& p_set)
    {
        NrbfClass set{STAGE_SET_INFO, {}};
        set.Members.push_back({"Stages", MakeArray(STAGE_INFO, p_set.Stages, stageRecord)});
        return set;
    };
    auto cgRecord = [](const SaveData::CgInfo& p_cg)
    {
        NrbfClass cg{CG_INFO, {}};
        cg.Members.push_back({"Unlocked", p_cg.Unlocked});
        cg.Members.push_back({"Viewed", p_cg.Viewed});
        return cg;
    };

    NrbfDocument document;
    document.LibraryName = LIBRARY_NAME;
    document.Root.TypeName = SAVE_DATA_FILE;
    // The order of these three members fixes the positions 0, 1 and 2 that Deserialize asks for.
    document.Root.Members.push_back({"SeenFirstPlay", p_data.SeenFirstPlay});
    document.Root.Members.push_back(
        {"CharacterSets", MakeArray(STAGE_SET_INFO, p_data.CharacterSets, setRecord)});
    document.Root.Members.push_back({"CgStatus", MakeArray(CG_INFO, p_data.CgStatus, cgRecord)});
    return engine::NrbfWriter::Write(document);
}

SaveData::SaveDataFile SaveDataSerializer::Deserialize(std::span<const std::uint8_t> p_bytes)
{
    NrbfDocument document;
    try
    {
        document = engine::NrbfReader::Read(p_bytes);
    }
    catch (const engine::NrbfError& error)
    {
        // Translated so that a caller meets a single error type, whether the bytes are broken or
        // merely hold another shape.
        throw SaveFormatError(error.what());
    }

    // Filled as a local, so an exception halfway through never hands a partly read record to the
    // caller.
    SaveData::SaveDataFile data;
    Shape root(document.Root, SAVE_DATA_FILE, "the root object");
    root.ExpectMemberCount(3);
    data.SeenFirstPlay = root.Boolean(0, "SeenFirstPlay");

    // The expected lengths come from the arrays of the record itself, so a file made for another
    // number of characters, stages or images is refused, not cut or padded.
    const NrbfArray& sets = root.Array(1, "CharacterSets", STAGE_SET_INFO, data.CharacterSets.size());
    for (std::size_t c = 0; c < data.CharacterSets.size(); ++c)
    {
        Shape set(sets.Elements[c], STAGE_SET_INFO, "CharacterSets[" + std::to_string(c) + "]");
        set.ExpectMemberCount(1);
        const NrbfArray& stages = set.Array(0, "Stages", STAGE_INFO, data.CharacterSets[c].Stages.size());
        // The bound is taken from the file's list, but Array has just made sure that it equals the
        // size of Stages, so s fits both.
        for (std::size_t s = 0; s < stages.Elements.size(); ++s)
        {
            Shape stage(stages.Elements[s], STAGE_INFO,
                        "CharacterSets[" + std::to_string(c) + "].Stages[" + std::to_string(s) + "]");
            stage.ExpectMemberCount(4);
            SaveData::StageInfo& info = data.CharacterSets[c].Stages[s];
            info.IsUnlocked = stage.Boolean(0, "IsUnlocked");
            info.IsNew = stage.Boolean(1, "IsNew");
            info.Goal = stage.Int32(2, "Goal");
            info.Stars = stage.Int32(3, "Stars");
        }
    }

    const NrbfArray& images = root.Array(2, "CgStatus", CG_INFO, data.CgStatus.size());
    for (std::size_t i = 0; i < data.CgStatus.size(); ++i)
    {
        // The index in the label is the image index of SaveData: with 2·c and 2·c + 1,
        // "CgStatus[3]" is the special image of character 1.
        Shape cg(images.Elements[i], CG_INFO, "CgStatus[" + std::to_string(i) + "]");
        cg.ExpectMemberCount(2);
        data.CgStatus[i].Unlocked = cg.Boolean(0, "Unlocked");
        data.CgStatus[i].Viewed = cg.Boolean(1, "Viewed");
    }
    return data;
}

SaveData::SaveDataFile SaveDataSerializer::ReadFile(const std::filesystem::path& p_path)
{
    std::vector<std::uint8_t> bytes;
    try
    {
        // The limit is 65536 bytes, and exceeding it arrives as a FileReadError with EFBIG, which
        // the handler below sorts out from real read faults.
        bytes = engine::RegularFile::ReadBytes(p_path, MAX_FILE_BYTES);
    }
    catch (const engine::FileReadError& error)
    {
        // Too large is a file of the wrong shape, not one that could not be read.
        if (error.code().value() == EFBIG)
            throw SaveFormatError("is larger than " + std::to_string(MAX_FILE_BYTES) +
                                  " bytes, not a save file");
        // Rethrown unchanged so that Load sees a std::system_error and holds its writes; as a
        // SaveFormatError it would cause a possibly good file to be moved aside.
        throw;
    }
    // Stands outside the try block because decoding reports its own SaveFormatError, which goes
    // straight to the caller.
    return Deserialize(bytes);
}

} // namespace game

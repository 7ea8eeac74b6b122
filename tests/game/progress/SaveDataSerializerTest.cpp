/*
 * Holds the binary save format to fixed bytes. Serialize and Deserialize are compared with two
 * stored files in both directions, then Deserialize is given shortened, bit-flipped and reshaped
 * streams, which must end in SaveFormatError or in a valid record. The reshaped streams come from
 * reading a good save into an NRBF document, changing its tree and writing it out again. They are
 * therefore well formed, and only the check of the record's shape can refuse them.
 */
#include "game/progress/SaveDataSerializer.h"

#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

using game::SaveData;
using game::SaveDataSerializer;
using game::SaveFormatError;

namespace
{
using Bytes = std::vector<std::uint8_t>;

Bytes Fixture(const char* p_name)
{
    // Binary mode keeps the bytes as they are. A file that cannot be opened gives an empty vector,
    // which the size checks in the first test catch.
    std::ifstream in(std::string(CHALKDASH_FIXTURES) + "/save/" + p_name, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The state the fixture README lists for sample.dat.
SaveData::SaveDataFile SampleState()
{
    SaveData::SaveDataFile data;
    data.SeenFirstPlay = true;
    data.CharacterSets[0].Stages[0] = {true, false, 12, 2};
    data.CharacterSets[0].Stages[1] = {true, true, 0, 0};
    // In hexadecimal this goal is 12345678, four different bytes, so a wrong byte order would
    // show. The -5 below does the same for the sign, and the entries at both ends of the lists
    // reveal a shifted index.
    data.CharacterSets[5].Stages[1] = {false, true, 305419896, 1};
    data.CharacterSets[11].Stages[2] = {false, true, -5, 3};
    data.CgStatus[0] = {true, false};
    data.CgStatus[23] = {true, true};
    return data;
}

std::string DecodeError(const Bytes& p_bytes)
{
    try
    {
        SaveDataSerializer::Deserialize(p_bytes);
        // An empty string means the bytes were accepted, so a change that goes unnoticed fails the
        // comparison with the expected message.
        return "";
    }
    catch (const SaveFormatError& error)
    {
        return error.what();
    }
}
} // namespace

TEST(SaveDataSerializerTest, WritesTheFixturesByteForByteAndReadsThemBack)
{
    Bytes reset = Fixture("reset.dat");
    Bytes sample = Fixture("sample.dat");
    // Both files have the same length although their contents differ: the values take a fixed
    // number of bytes. Stopping here also avoids comparing against a fixture that was not found.
    ASSERT_EQ(reset.size(), 2037u);
    ASSERT_EQ(sample.size(), 2037u);
    // A default-constructed record is the reset state; there is no separate step that fills it in.
    EXPECT_EQ(SaveDataSerializer::Serialize(SaveData::SaveDataFile{}), reset);
    EXPECT_EQ(SaveDataSerializer::Serialize(SampleState()), sample);
    EXPECT_EQ(SaveDataSerializer::Deserialize(reset), SaveData::SaveDataFile{});
    EXPECT_EQ(SaveDataSerializer::Deserialize(sample), SampleState());
}

TEST(SaveDataSerializerTest, TruncatedAndBitFlippedFilesAreErrorsOrValidRecords)
{
    Bytes sample = Fixture("sample.dat");
    // Every shorter prefix must fail, from no bytes at all to 2036, where just the last byte is
    // gone.
    for (std::size_t length = 0; length < sample.size(); ++length)
        EXPECT_THROW(SaveDataSerializer::Deserialize(std::span(sample.data(), length)), SaveFormatError)
            << length;

    SaveData::SaveDataFile expected = SampleState();
    // Each bit of the 2037 bytes is flipped alone in a fresh copy, 16296 streams in all.
    for (std::size_t i = 0; i < sample.size(); ++i)
        for (int bit = 0; bit < 8; ++bit)
        {
            Bytes flipped = sample;
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            try
            {
                // An accepted flip either changed a value (the bytes re-encode as they are) or an id
                // nothing refers to (the record is unchanged).
                SaveData::SaveDataFile read = SaveDataSerializer::Deserialize(flipped);
                // A changed record must write back to exactly the flipped bytes. Otherwise the
                // reader would have corrected or dropped something without reporting it.
                if (read != expected)
                {
                    EXPECT_EQ(SaveDataSerializer::Serialize(read), flipped) << "byte " << i << " bit " << bit;
                }
            }
            catch (const SaveFormatError&)
            {
            }
        }
}

TEST(SaveDataSerializerTest, WellFormedStreamsOfAnotherShapeAreRejected)
{
    // Builds a valid save of the reset state, lets p_change alter the root object and returns the
    // new bytes.
    auto withRoot = [](auto p_change)
    {
        engine::NrbfDocument document =
            engine::NrbfReader::Read(SaveDataSerializer::Serialize(SaveData::SaveDataFile{}));
        p_change(document.Root);
        return engine::NrbfWriter::Write(document);
    };
    // Returns a reference into the document, which keeps ownership of the array. The member must
    // hold an array, or std::get throws.
    auto array = [](engine::NrbfClass& p_root, std::size_t p_member) -> engine::NrbfArray&
    { return *std::get<std::unique_ptr<engine::NrbfArray>>(p_root.Members[p_member].Value); };

    EXPECT_EQ(DecodeError(withRoot([&](engine::NrbfClass& p_root) { array(p_root, 1).Elements.pop_back(); })),
              "the root object member \"CharacterSets\" has 11 entries, expected 12");
    EXPECT_EQ(DecodeError(withRoot([&](engine::NrbfClass& p_root) { p_root.TypeName = "SaveData+Other"; })),
              "the root object is a \"SaveData+Other\", expected \"SaveData+SaveDataFile\"");
    // The message counts members from one, so Members[0] is reported as member 1. The indices in
    // CharacterSets[0].Stages[0] further down count from zero.
    EXPECT_EQ(
        DecodeError(withRoot([&](engine::NrbfClass& p_root) { p_root.Members[0].Name = "SeenTutorial"; })),
        "the root object member 1 is \"SeenTutorial\", expected \"SeenFirstPlay\"");
    EXPECT_EQ(
        DecodeError(withRoot([&](engine::NrbfClass& p_root) { p_root.Members[0].Value = std::int32_t{1}; })),
        "the root object member \"SeenFirstPlay\" is not a Boolean");
    EXPECT_EQ(DecodeError(withRoot([&](engine::NrbfClass& p_root) { p_root.Members.pop_back(); })),
              "the root object has 2 members, expected 3");
    EXPECT_EQ(DecodeError(withRoot(
                  [&](engine::NrbfClass& p_root)
                  {
                      // Changed in every stage, not just one: in NRBF, later objects of a class
                      // can refer back to the first one's type information, so they have to agree.
                      // The error names the first stage met.
                      for (auto& set : array(p_root, 1).Elements)
                          for (auto& stage :
                               std::get<std::unique_ptr<engine::NrbfArray>>(set.Members[0].Value)->Elements)
                              stage.Members[3].Value = false;
                  })),
              "CharacterSets[0].Stages[0] member \"Stars\" is not an Int32");
}

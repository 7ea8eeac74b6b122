#include "engine/serial/NrbfError.h"
#include "engine/serial/NrbfReader.h"
#include "engine/serial/NrbfWriter.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <optional>

using engine::NrbfArray;
using engine::NrbfClass;
using engine::NrbfDocument;
using engine::NrbfError;
using engine::NrbfReader;
using engine::NrbfWriter;

namespace
{
using Bytes = std::vector<std::uint8_t>;

NrbfClass Leaf(std::int32_t p_value)
{
    NrbfClass leaf{"T+Leaf", {}};
    // Members are pushed one by one because a member value can hold a unique_ptr, and an
    // initializer list would have to copy it.
    leaf.Members.push_back({"V", p_value});
    return leaf;
}

std::unique_ptr<NrbfArray> Array(const char* p_type, std::vector<NrbfClass> p_elements)
{
    auto array = std::make_unique<NrbfArray>();
    array->ElementTypeName = p_type;
    array->Elements = std::move(p_elements);
    return array;
}

// Root { Flag, Count, Items: [Item { On, Kids: [Leaf...] } x2], More: [Leaf] }
NrbfDocument Sample()
{
    NrbfDocument document{"Lib", {"T+Root", {}}};
    document.Root.Members.push_back({"Flag", true});
    document.Root.Members.push_back({"Count", std::int32_t{-5}});
    std::vector<NrbfClass> items;
    for (int i = 0; i < 2; ++i)
    {
        // Item 0 has On false and leaves 0 and 1; item 1 has On true and leaves 10 and 11, so a
        // value shows which place in the graph it came from.
        NrbfClass item{"T+Item", {}};
        item.Members.push_back({"On", i == 1});
        std::vector<NrbfClass> kids;
        kids.push_back(Leaf(10 * i));
        kids.push_back(Leaf(10 * i + 1));
        item.Members.push_back({"Kids", Array("T+Leaf", std::move(kids))});
        items.push_back(std::move(item));
    }
    document.Root.Members.push_back({"Items", Array("T+Item", std::move(items))});
    std::vector<NrbfClass> more;
    more.push_back(Leaf(99));
    document.Root.Members.push_back({"More", Array("T+Leaf", std::move(more))});
    return document;
}

// Replaces the first occurrence of p_from (which must exist) by p_to.
Bytes Patch(Bytes p_bytes, const Bytes& p_from, const Bytes& p_to)
{
    // The match is overwritten in place and nothing is inserted, so p_to must fit in the bytes
    // from the match onward. Callers pass patterns of equal length, which keeps the later records
    // where they were.
    auto at = std::search(p_bytes.begin(), p_bytes.end(), p_from.begin(), p_from.end());
    EXPECT_NE(at, p_bytes.end());
    // The ASSERT macros need a void function, so a missing pattern is recorded as a failure and
    // the bytes go back unchanged.
    if (at != p_bytes.end())
        std::copy(p_to.begin(), p_to.end(), at);
    return p_bytes;
}

// Accepted input gives an empty string, in which no expected phrase is found, so a test looking
// for one fails. Exceptions of other types pass through.
std::string ReadError(const Bytes& p_bytes)
{
    try
    {
        NrbfReader::Read(p_bytes);
        return "";
    }
    catch (const NrbfError& error)
    {
        return error.what();
    }
}
} // namespace

TEST(NrbfTest, ReadGivesBackWhatWasWritten)
{
    Bytes bytes = NrbfWriter::Write(Sample());
    NrbfDocument read = NrbfReader::Read(bytes);
    EXPECT_EQ(read.LibraryName, "Lib");
    ASSERT_EQ(read.Root.Members.size(), 4u);
    EXPECT_EQ(std::get<bool>(read.Root.Members[0].Value), true);
    EXPECT_EQ(std::get<std::int32_t>(read.Root.Members[1].Value), -5);
    const NrbfArray& items = *std::get<std::unique_ptr<NrbfArray>>(read.Root.Members[2].Value);
    ASSERT_EQ(items.Elements.size(), 2u);
    // Member 1 of the second item is Kids, and its second leaf was built as 10 * 1 + 1 = 11.
    const NrbfArray& kids = *std::get<std::unique_ptr<NrbfArray>>(items.Elements[1].Members[1].Value);
    EXPECT_EQ(std::get<std::int32_t>(kids.Elements[1].Members[0].Value), 11);
    // Comparing the bytes of a second write covers values not checked one by one, such as the 99
    // in More.
    EXPECT_EQ(NrbfWriter::Write(read), bytes);

    // The message ends at its end record, whatever follows it.
    Bytes trailing = bytes;
    trailing.insert(trailing.end(), {0x0B, 0xFF, 0x00});
    EXPECT_EQ(NrbfWriter::Write(NrbfReader::Read(trailing)), bytes);
}

TEST(NrbfTest, WriterRejectsRecordsOfOneTypeWithDifferentMembers)
{
    NrbfDocument document = Sample();
    auto& more = std::get<std::unique_ptr<NrbfArray>>(document.Root.Members[3].Value);
    // The leaves under Kids still call their member V, so T+Leaf now has two different member
    // lists.
    more->Elements[0].Members[0].Name = "W";
    EXPECT_THROW(NrbfWriter::Write(document), NrbfError);
}

TEST(NrbfTest, EveryTruncationIsAnError)
{
    Bytes bytes = NrbfWriter::Write(Sample());
    // The loop stops one short of the full size, since the complete message is valid.
    for (std::size_t length = 0; length < bytes.size(); ++length)
        EXPECT_THROW(NrbfReader::Read(std::span(bytes.data(), length)), NrbfError) << "length " << length;
}

TEST(NrbfTest, EveryBitFlipIsReadOrRejectedWithoutHarm)
{
    // A flipped bit gives either NrbfError and nothing else, or a whole document: one the
    // writer writes (or refuses with NrbfError) and whose bytes read back to the same bytes.
    Bytes bytes = NrbfWriter::Write(Sample());
    int rejected = 0;
    int read = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i)
        for (int bit = 0; bit < 8; ++bit)
        {
            Bytes flipped = bytes;
            flipped[i] ^= static_cast<std::uint8_t>(1u << bit);
            std::optional<NrbfDocument> document;
            try
            {
                document = NrbfReader::Read(flipped);
            }
            catch (const NrbfError&)
            {
                ++rejected;
                continue;
            }
            catch (const std::exception& error)
            {
                ADD_FAILURE() << "byte " << i << " bit " << bit << ": " << error.what();
                continue;
            }
            ++read;
            try
            {
                Bytes again = NrbfWriter::Write(*document);
                EXPECT_EQ(NrbfWriter::Write(NrbfReader::Read(again)), again)
                    << "byte " << i << " bit " << bit;
            }
            catch (const NrbfError&)
            {
            }
        }
    // Both ways out were taken: a flipped record type is refused, a flipped digit of a value is read.
    EXPECT_GT(rejected, 0);
    EXPECT_GT(read, 0);
}

TEST(NrbfTest, HostileGraphsAndSizesAreRejected)
{
    // An array may be referenced once, in keeping with the unique_ptr that owns it after reading.
    // A 9 followed by a little-endian id is such a reference, so changing the id redirects the
    // member.
    Bytes bytes = NrbfWriter::Write(Sample());
    // Ids: root 1, library 2, Items 3, More 4, then the items (-5, Kids 6, -7, Kids 8) and leaves.
    EXPECT_NE(ReadError(Patch(bytes, {9, 4, 0, 0, 0}, {9, 3, 0, 0, 0})).find("referenced twice"),
              std::string::npos);
    // A Kids array that points back at the array holding its item: a cycle.
    EXPECT_NE(ReadError(Patch(bytes, {9, 8, 0, 0, 0}, {9, 3, 0, 0, 0})).find("referenced twice"),
              std::string::npos);
    // Id 1 exists but is the root, a class.
    EXPECT_NE(ReadError(Patch(bytes, {9, 8, 0, 0, 0}, {9, 1, 0, 0, 0})).find("not an array record"),
              std::string::npos);
    // Id 0x63 belongs to no record and gets the same message as a record of the wrong kind.
    EXPECT_NE(ReadError(Patch(bytes, {9, 8, 0, 0, 0}, {9, 0x63, 0, 0, 0})).find("not an array record"),
              std::string::npos);
    // Items and More swapped: each member's declared type disagrees with the array it gets.
    Bytes swapped = Patch(bytes, {9, 4, 0, 0, 0}, {9, 0x33, 0, 0, 0});
    // The swap goes through the unused id 0x33. Without it both references would read 4 after the
    // first change, and Patch would find the wrong one.
    swapped = Patch(Patch(swapped, {9, 3, 0, 0, 0}, {9, 4, 0, 0, 0}), {9, 0x33, 0, 0, 0}, {9, 3, 0, 0, 0});
    EXPECT_NE(ReadError(swapped).find(R"(declared as "T+Item[]" but refers to an array of "T+Leaf")"),
              std::string::npos);
    // An array length far beyond the data is refused before anything is allocated.
    EXPECT_NE(ReadError(Patch(bytes, {7, 3, 0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0},
                              {7, 3, 0, 0, 0, 0, 1, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F}))
                  .find("does not fit the data"),
              std::string::npos);
    EXPECT_NE(ReadError(Patch(bytes, {7, 3, 0, 0, 0, 0, 1, 0, 0, 0}, {7, 3, 0, 0, 0, 0, 2, 0, 0, 0}))
                  .find("rank 2"),
              std::string::npos);

    // The pattern is the library id 2, Flag as 1, then Count -5 as FB FF FF FF. The neighbours are
    // needed because a lone 1 also occurs elsewhere, for example as an array's rank.
    Bytes badFlag = bytes;
    // The root's Flag value byte follows its library id (2) at the end of its member list.
    badFlag =
        Patch(badFlag, {2, 0, 0, 0, 1, 0xFB, 0xFF, 0xFF, 0xFF}, {2, 0, 0, 0, 7, 0xFB, 0xFF, 0xFF, 0xFF});
    EXPECT_NE(ReadError(badFlag).find("Boolean member \"Flag\" holds 7"), std::string::npos);
}

TEST(NrbfTest, DeepNestingIsRefusedInsteadOfRunningOffTheStack)
{
    // Gives p_depth arrays nested in each other: the innermost is empty and each of the p_depth -
    // 1 turns wraps one more around it. For p_depth 1 the root holds just the empty array.
    auto chain = [](int p_depth)
    {
        NrbfDocument document{"Lib", {"T+Node", {}}};
        auto inner = Array("T+Node", {});
        for (int i = 0; i < p_depth - 1; ++i)
        {
            NrbfClass node{"T+Node", {}};
            node.Members.push_back({"Next", std::move(inner)});
            std::vector<NrbfClass> wrap;
            wrap.push_back(std::move(node));
            inner = Array("T+Node", std::move(wrap));
        }
        document.Root.Members.push_back({"Next", std::move(inner)});
        return NrbfWriter::Write(document);
    };
    // 32 levels are the deepest accepted, so these two calls pin both sides of the limit.
    EXPECT_NO_THROW(NrbfReader::Read(chain(32)));
    EXPECT_NE(ReadError(chain(33)).find("nest more than 32"), std::string::npos);
}

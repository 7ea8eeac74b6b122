// The level command run as a user would, through the built binary.
#include "support/RunChalkdash.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace
{
using Result = testsupport::CommandResult;
using testsupport::ReadFile;

// The single quotes keep a path with spaces as one argument, so p_file must not contain a single
// quote itself.
Result RunLevelDump(const std::string& p_file)
{
    return testsupport::RunChalkdash("level dump '" + p_file + "'");
}

std::string Level(const char* p_name)
{
    return std::string(CHALKDASH_FIXTURES) + "/levels/" + p_name;
}
} // namespace

// Objects nest, so the dump has to recurse: the platform carries two children, and the second has
// neither type nor position yet still appears, with nulls, rather than being dropped.
TEST(LevelCommandTest, DumpsEveryNodeWithNullForAbsentOnes)
{
    Result result = RunLevelDump(Level("full.xml"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Compared as text, not as parsed JSON, so that key order, the form of whole floats (12.0, not
    // 12), the spelling of types ("pod" and "Pod" stay apart) and the single closing newline are
    // all pinned.
    EXPECT_EQ(result.out,
              R"({"id":7,"oneStar":5,"twoStar":10,"threeStar":15,"width":42.5,"height":12.0,"objects":[)"
              R"({"type":"start","position":{"x":1.0,"y":2.5},"children":null},)"
              R"({"type":"pod","position":{"x":4.25,"y":10.0},"children":null},)"
              R"({"type":"Pod","position":{"x":5.0,"y":0.0},"children":null},)"
              R"({"type":"platform","position":{"x":8.0,"y":0.0},"children":[)"
              R"({"type":"pod","position":{"x":9.0,"y":3.0},"children":null},)"
              R"({"type":null,"position":null,"children":null}]},)"
              R"({"type":"pod","position":null,"children":null}]})"
              "\n");

    // An empty list and a null are different answers, so each gets its own fixture. Only this
    // field matters here, hence the parse; if the command failed and printed nothing, the parse
    // would throw and fail the test.
    Result empty = RunLevelDump(Level("empty-objects.xml"));
    EXPECT_EQ(nlohmann::json::parse(empty.out)["objects"], nlohmann::json::array());
    Result absent = RunLevelDump(Level("no-objects.xml"));
    EXPECT_TRUE(nlohmann::json::parse(absent.out)["objects"].is_null());
}

TEST(LevelCommandTest, BadFilesNameTheFileAndTheFaultAndExitOne)
{
    // Each message is matched from the first character of stderr. Those ending in a newline also
    // pin where the first line ends; the README one stops earlier, leaving room for further detail
    // after it.
    const std::pair<std::string, std::string> cases[] = {
        {Level("bad-number.xml"),
         "chalkdash: " + Level("bad-number.xml") +
             ": /Level/Objects/Object[2]/Position: attribute \"x\" has the value \"1,5\", "
             "which is not a float\n"},
        {Level("wrong-root.xml"),
         "chalkdash: " + Level("wrong-root.xml") + ": the root element is <level>, expected <Level>\n"},
        {Level("missing.xml"), "chalkdash: " + Level("missing.xml") + ": no such file\n"},
        // What sim and the game refuse, the dump refuses with the same words.
        {Level("not-finite.xml"),
         "chalkdash: " + Level("not-finite.xml") +
             ": /Level: attribute \"width\" is inf, outside the 0 to 4096 cells the game can play\n"},
        {Level("README.md"), "chalkdash: " + Level("README.md") + ": not well-formed XML"},
    };
    for (const auto& [file, message] : cases)
    {
        Result result = RunLevelDump(file);
        EXPECT_EQ(result.exitCode, 1) << file;
        // When stderr is shorter than the message, substr returns what there is, so the comparison
        // fails with both texts shown instead of throwing.
        EXPECT_EQ(result.err.substr(0, message.size()), message) << file;
        // A refused file must leave stdout empty, so that whoever reads the dump from there never
        // gets part of one.
        EXPECT_TRUE(result.out.empty()) << file;
    }
}

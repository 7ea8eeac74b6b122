// The save command run as a user would, through the built binary.
#include "support/RunChalkdash.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace
{
using Result = testsupport::CommandResult;
using testsupport::ReadFile;

// Each test gets an empty folder, and Run points the binary's data directory at it, so nothing one
// case saves is there when another begins.
class SaveCommandTest : public ::testing::Test
{
  protected:
    // A folder of this process's own: two suites running at once never share it.
    void SetUp() override
    {
        // The running test's name goes into the folder's name, which keeps the cases of this suite
        // apart from each other as well.
        m_dir = testsupport::ScratchDir(
            "savecmd-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clearing first matters when an earlier run was killed before TearDown: its files would
        // otherwise be read as this test's. Removing a path that does not exist is no error.
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // p_args is pasted onto the command line as it stands, so callers put single quotes round the
    // paths they pass.
    Result Run(const std::string& p_args, const std::string& p_stdin = "")
    {
        return testsupport::RunChalkdash("--data-dir '" + m_dir.string() + "' " + p_args, p_stdin);
    }

    static std::string Fixture(const char* p_name)
    {
        return std::string(CHALKDASH_FIXTURES) + "/save/" + p_name;
    }

    fs::path m_dir;
};
} // namespace

TEST_F(SaveCommandTest, DumpPrintsTheRecordAndWriteTurnsItBackIntoTheSameBytes)
{
    Result dump = Run("save dump '" + Fixture("sample.dat") + "'");
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    // The ordered type keeps keys as printed, which the next check needs: plain nlohmann::json
    // sorts them and would put CgStatus first.
    auto json = nlohmann::ordered_json::parse(dump.out);
    EXPECT_EQ(json.begin().key(), "SeenFirstPlay");
    EXPECT_EQ(json["SeenFirstPlay"], true);
    ASSERT_EQ(json["CharacterSets"].size(), 12u);
    // Comparing two ordered objects also compares the order of their keys. The Goal is 0x12345678,
    // four different bytes, so a reader that took them in another order would get another number.
    EXPECT_EQ(
        json["CharacterSets"][5]["Stages"][1],
        nlohmann::ordered_json::parse(R"({"IsUnlocked":false,"IsNew":true,"Goal":305419896,"Stars":1})"));
    // A negative Goal in the last of the 12 sets shows that the field is signed and that nothing
    // has shifted by the end of the sets.
    EXPECT_EQ(json["CharacterSets"][11]["Stages"][2]["Goal"], -5);
    ASSERT_EQ(json["CgStatus"].size(), 24u);
    EXPECT_EQ(json["CgStatus"][23], nlohmann::ordered_json::parse(R"({"Unlocked":true,"Viewed":true})"));

    fs::path written = m_dir / "copy.dat";
    // The dump goes back in untouched, so equal bytes afterwards mean that the JSON loses nothing
    // of the record.
    Result write = Run("save write '" + written.string() + "'", dump.out);
    ASSERT_EQ(write.exitCode, 0) << write.err;
    EXPECT_EQ(ReadFile(written), ReadFile(Fixture("sample.dat")));

    // The file still holds the sample record here, so reset has to replace real content, not just
    // create a file.
    Result reset = Run("save reset '" + written.string() + "'");
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(ReadFile(written), ReadFile(Fixture("reset.dat")));
}

TEST_F(SaveCommandTest, BadInputNamesTheFileAndTheFaultAndExitsOne)
{
    std::ofstream(m_dir / "plain-file") << "not a directory";
    std::string truncated = (m_dir / "short.dat").string();
    // The stream is a temporary, closed and flushed at the end of the statement, so the child
    // process sees all 600 bytes. The same holds for the other files written this way.
    std::ofstream(truncated, std::ios::binary) << ReadFile(Fixture("sample.dat")).substr(0, 600);
    std::string reset = ReadFile(Fixture("reset.dat"));
    // A full, accepted record: the cases below change one thing in it, so only that change can be
    // the reason for the refusal.
    std::string valid = Run("save dump '" + Fixture("reset.dat") + "'").out;
    std::string target = (m_dir / "target.dat").string();
    std::ofstream(target, std::ios::binary) << reset;

    struct Case
    {
        std::string args;
        std::string input;
        std::string message;
    };
    // Messages are prefixes. The truncated file's ends before the offset, which leaves the exact
    // byte open.
    const Case cases[] = {
        {"save dump '" + truncated + "'", "", "chalkdash: " + truncated + ": at byte "},
        {"save dump '" + (m_dir / "missing.dat").string() + "'", "",
         "chalkdash: " + (m_dir / "missing.dat").string() + ": no such file"},
        {"save write '" + target + "'", "{not json", "chalkdash: standard input: not valid JSON"},
        {"save write '" + target + "'", R"({"SeenFirstPlay":true})",
         "chalkdash: standard input: the record lacks the key"},
        {"save write '" + target + "'",
         [&]
         {
             auto json = nlohmann::json::parse(valid);
             json["SeenFirstPlay"] = 1;
             return json.dump();
         }(),
         "chalkdash: standard input: SeenFirstPlay is not true or false"},
        {"save write '" + target + "'",
         [&]
         {
             auto json = nlohmann::json::parse(valid);
             // This is 2 to the 32nd, one past the unsigned range. Cut to 32 bits it would become
             // 0 and pass as a valid goal, so the check has to come before any narrowing.
             json["CharacterSets"][3]["Stages"][2]["Goal"] = 4294967296LL;
             return json.dump();
         }(),
         "chalkdash: standard input: CharacterSets[3].Stages[2].Goal is not a 32-bit integer"},
        {"save write '" + target + "'",
         [&]
         {
             auto json = nlohmann::json::parse(valid);
             json["CgStatus"].erase(0);
             return json.dump();
         }(),
         "chalkdash: standard input: CgStatus has 23 entries, expected 24"},
        // A regular file where the directory should be: the write fails and says where.
        {"save write '" + (m_dir / "plain-file" / "data.dat").string() + "'", valid,
         "chalkdash: " + (m_dir / "plain-file" / "data.dat").string() + ": cannot create the directory"},
        {"save shred '" + target + "'", "", "chalkdash: save: unknown action \"shred\""},
        {"save dump", "", "chalkdash: usage: chalkdash save dump|write|reset FILE"},
    };
    for (const Case& c : cases)
    {
        Result result = Run(c.args, c.input);
        EXPECT_EQ(result.exitCode, 1) << c.args;
        // rfind with position 0 can match only at the start, so this asks whether stderr begins
        // with the message.
        EXPECT_EQ(result.err.rfind(c.message, 0), 0u) << c.args << "\n" << result.err;
        EXPECT_TRUE(result.out.empty()) << c.args;
    }
    // Rejected input never touched the file.
    EXPECT_EQ(ReadFile(target), reset);
}

TEST_F(SaveCommandTest, AGameStartedAfterACrashGivesBackTheUnlocksItsStoredResultsEarned)
{
    // What a kill between the run's result save and the results' unlock save leaves: Tovia 2 won
    // with three stars, Tovia 3 and Bellun 1 (which it unlocks) still locked.
    auto json = nlohmann::ordered_json::parse(Run("save dump '" + Fixture("reset.dat") + "'").out);
    // Indexes count from 0 and names from 1: levels 0 and 1 are Tovia 1 and Tovia 2.
    for (int level = 0; level < 2; ++level)
    {
        json["CharacterSets"][0]["Stages"][level] =
            nlohmann::ordered_json::parse(R"({"IsUnlocked":true,"IsNew":false,"Goal":30,"Stars":3})");
    }
    fs::path save = m_dir / "data.dat";
    ASSERT_EQ(Run("save write '" + save.string() + "'", json.dump()).exitCode, 0);

    // Run has no parameter for the environment, so the binary is called directly. The dummy
    // drivers let it start without a screen or sound device, and it quits by itself after two
    // frames.
    Result window = testsupport::RunChalkdash("--data-dir '" + m_dir.string() + "' --frames 2", "",
                                              "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(window.exitCode, 0) << window.err;
    auto after = nlohmann::ordered_json::parse(Run("save dump '" + save.string() + "'").out);
    EXPECT_EQ(after["CharacterSets"][0]["Stages"][2]["IsUnlocked"], true);
    EXPECT_EQ(after["CharacterSets"][1]["Stages"][0]["IsUnlocked"], true);
    // The repair goes one link only: Bellun 1 is opened by Tovia 2's result, but being open is not
    // a result and must not open Bellun 2.
    EXPECT_EQ(after["CharacterSets"][1]["Stages"][1]["IsUnlocked"], false) << "Bellun 1 has no result";
    EXPECT_EQ(after["CharacterSets"][0]["Stages"][1]["Goal"], 30);
}

// The player's own levels in the data folder: every file listed, the ones that do not read with
// their reason (never a throw), names kept to what a file name can safely be, best stars kept.
#include "game/editor/CustomLevels.h"

#include "game/editor/LevelDraft.h"
#include "game/editor/StageWriter.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
namespace fs = std::filesystem;
using game::CustomLevels;

// Gives each test an empty data folder of its own. The process id in the path keeps test programs
// running side by side apart, and clearing it in SetUp removes what a broken-off run with the same
// id may have left.
class CustomLevelsTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_data = fs::temp_directory_path() / ("chalkdash-customlevels-" + std::to_string(::getpid()));
        fs::remove_all(m_data);
        m_folder = CustomLevels::Folder(m_data);
    }
    void TearDown() override { fs::remove_all(m_data); }
    // Writes straight to disk, past the name check in Save, so a test can plant broken files and
    // damaged records.
    void Write(const std::string& p_name, const std::string& p_text)
    {
        std::ofstream(m_folder / p_name) << p_text;
    }

    fs::path m_data;
    fs::path m_folder;
};

TEST_F(CustomLevelsTest, EveryFileIsListedAndTheBrokenOnesSayWhy)
{
    // This declares a zeroed variable called info. The word struct is needed because stat is also
    // the name of a function.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(m_folder.c_str(), &info), 0);
    // The mask drops the file type bits from st_mode and leaves the permissions: 0700 is full
    // access for the owner and none for others.
    EXPECT_EQ(info.st_mode & 0777, 0700u) << "made private";
    CustomLevels::Save(m_folder, "good", game::StageWriter::Write(game::LevelDraft().GetStage()));
    Write("not-xml.xml", "<Level");
    Write("too-wide.xml", "<Level width=\"99999\" height=\"10\"><Objects/></Level>");
    Write("notes.txt", "not a level");
    // Opening a pipe for reading would wait for a writer, so List has to turn it away by its type
    // or this test would hang.
    ASSERT_EQ(::mkfifo((m_folder / "pipe.xml").c_str(), 0600), 0);

    std::vector<game::CustomLevel> levels = CustomLevels::List(m_folder);
    ASSERT_EQ(levels.size(), 4u) << "only *.xml";
    struct Want
    {
        const char* name;
        const char* says; // empty: it reads
    };
    // In name order, not the order written. For "good" the empty text is found in any error
    // string, so the has_value check is the one that counts.
    const Want wants[] = {
        {"good", ""}, {"not-xml", "not well-formed"}, {"pipe", "not a regular file"}, {"too-wide", "width"}};
    for (size_t i = 0; i < levels.size(); ++i)
    {
        EXPECT_EQ(levels[i].name, wants[i].name);
        EXPECT_EQ(levels[i].stage.has_value(), std::string(wants[i].says).empty()) << levels[i].name;
        EXPECT_NE(levels[i].error.find(wants[i].says), std::string::npos) << levels[i].error;
    }
    EXPECT_EQ(levels[0].stage->getTotalObjects("start"), 1);
    EXPECT_TRUE(CustomLevels::List(m_data / "missing").empty());
}

TEST_F(CustomLevelsTest, NamesAreSafeFileNamesAndFreeNamesCountOn)
{
    for (const char* bad : {"", "../up", "a/b", "with space", ".hidden", "x.xml"})
    {
        EXPECT_FALSE(CustomLevels::IsValidName(bad)) << bad;
        EXPECT_THROW(CustomLevels::Save(m_folder, bad, "<Level/>"), std::invalid_argument) << bad;
    }
    EXPECT_FALSE(CustomLevels::IsValidName(std::string(41, 'a')));
    EXPECT_TRUE(CustomLevels::IsValidName("My_level-2"));
    EXPECT_EQ(CustomLevels::FreeName(m_folder), "my-level-1");
    // With 1 and 3 taken, the free name is the gap at 2 and not 4.
    CustomLevels::Save(m_folder, "my-level-1", "<Level/>");
    CustomLevels::Save(m_folder, "my-level-3", "<Level/>");
    EXPECT_EQ(CustomLevels::FreeName(m_folder), "my-level-2");
    EXPECT_EQ(fs::directory_iterator(m_data).operator*().path().filename(), "levels")
        << "nothing outside the folder";
}

TEST_F(CustomLevelsTest, TheBestStarsOnlyRiseAndADamagedRecordStartsAgain)
{
    EXPECT_EQ(CustomLevels::BestStars(m_folder, "a"), 0);
    CustomLevels::RecordStars(m_folder, "a", 2);
    CustomLevels::RecordStars(m_folder, "a", 1);
    CustomLevels::RecordStars(m_folder, "b", 3);
    EXPECT_EQ(CustomLevels::BestStars(m_folder, "a"), 2);
    EXPECT_EQ(CustomLevels::BestStars(m_folder, "b"), 3);
    // The closing brace is missing, so the whole record is unreadable and "a" counts as 0 rather
    // than 9. The next RecordStars then writes a record that reads again.
    Write(CustomLevels::BEST_FILE, "{\"a\": 9, \"b\": \"three\"");
    EXPECT_EQ(CustomLevels::BestStars(m_folder, "a"), 0);
    CustomLevels::RecordStars(m_folder, "a", 1);
    EXPECT_EQ(CustomLevels::BestStars(m_folder, "a"), 1);
    // This one is well-formed and only the value is out of range, so it is cut to 3 instead of
    // being thrown away.
    Write(CustomLevels::BEST_FILE, "{\"a\": 9}");
    EXPECT_EQ(CustomLevels::BestStars(m_folder, "a"), 3) << "held to three";
}
} // namespace

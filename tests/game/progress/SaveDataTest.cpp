#include "game/progress/SaveData.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"
#include "engine/serial/AtomicFileWriter.h"
#include "game/progress/SaveDataSerializer.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>

namespace fs = std::filesystem;
using game::CharacterId;
using game::SaveData;

namespace
{
std::string Read(const fs::path& p_path)
{
    std::ifstream in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FixtureText(const char* p_name)
{
    return Read(fs::path(CHALKDASH_FIXTURES) / "save" / p_name);
}

class SaveDataFileTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_dir = fs::temp_directory_path() /
                ("chalkdash-save-" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_file = m_dir / SaveData::SAVE_FILENAME;
        engine::Log::SetSink(
            [this](engine::LogLevel p_level, const std::string& p_line)
            {
                if (p_level == engine::LogLevel::Error)
                    m_errors.push_back(p_line);
            });
    }
    void TearDown() override
    {
        engine::Log::SetSink({});
        fs::remove_all(m_dir);
    }

    void WriteFile(const fs::path& p_path, const std::string& p_text)
    {
        std::ofstream(p_path, std::ios::binary) << p_text;
    }

    fs::path m_dir;
    fs::path m_file;
    std::vector<std::string> m_errors;
};
} // namespace

TEST(SaveDataTest, SetStageInfoKeepsThePairOfOneRun)
{
    struct Case
    {
        int goal, stars;
        SaveData::StageInfo expected;
    };
    // Stored 10/2 before each run.
    const Case cases[] = {
        {12, 2, {false, true, 12, 2}}, {8, 2, {false, true, 10, 2}},  {10, 2, {false, true, 10, 2}},
        {9, 3, {false, true, 9, 3}},   {10, 1, {false, true, 10, 2}}, {-1, 0, {false, true, 10, 2}},
    };
    for (const Case& c : cases)
    {
        SaveData save("unused");
        save.SetStageInfo(CharacterId::Gilla, 1, 10, 2);
        save.SetStageInfo(CharacterId::Gilla, 1, c.goal, c.stars);
        EXPECT_EQ(save.GetStageState(CharacterId::Gilla, 1), c.expected) << c.goal << "/" << c.stars;
    }

    SaveData save("unused");
    save.SetStageInfo(CharacterId::Tovia, -1, 50, 3);
    EXPECT_EQ(save.Data(), SaveData::SaveDataFile{});
}

TEST(SaveDataTest, UnlocksPlayedFlagsAndCopies)
{
    SaveData save("unused");
    EXPECT_TRUE(save.UnlockStage(CharacterId::Corvi, 2));
    EXPECT_FALSE(save.UnlockStage(CharacterId::Corvi, 2));
    EXPECT_TRUE(save.GetStageState(CharacterId::Corvi, 2).IsUnlocked);
    EXPECT_FALSE(save.GetStageState(CharacterId::Corvi, 1).IsUnlocked);

    save.SetStagePlayed(CharacterId::Corvi, 0);
    EXPECT_FALSE(save.GetStageState(CharacterId::Corvi, 0).IsNew);
    EXPECT_TRUE(save.GetStageState(CharacterId::Corvi, 1).IsNew);

    SaveData::StageInfo copy = save.GetStageState(CharacterId::Corvi, 1);
    copy.Stars = 3;
    EXPECT_NE(save.GetStageState(CharacterId::Corvi, 1), copy);
    EXPECT_EQ(save.GetStageState(CharacterId::Corvi, 1).Stars, 0);

    EXPECT_FALSE(save.HasSeenTutorial());
    save.SetSeenTutorial();
    EXPECT_TRUE(save.HasSeenTutorial());

    // Indices the callers never pass are refused rather than written past the arrays.
    EXPECT_THROW(save.UnlockStage(CharacterId::None, 0), std::out_of_range);
    EXPECT_THROW(save.SetStageInfo(CharacterId::Tovia, 3, 1, 1), std::out_of_range);
    EXPECT_THROW(save.SetCgViewed(24), std::out_of_range);
}

TEST(SaveDataTest, RewardImagesUnlockAtTwoAndThreeStarsOnAllThreeStages)
{
    struct Case
    {
        int stars[3];
        bool normal, special;
    };
    const Case cases[] = {
        {{2, 2, 1}, false, false}, {{2, 2, 2}, true, false},  {{3, 3, 2}, true, false},
        {{3, 3, 3}, true, true},   {{0, 0, 0}, false, false}, {{3, 1, 3}, false, false},
    };
    for (const Case& c : cases)
    {
        SaveData save("unused");
        for (int level = 0; level < 3; ++level)
            save.SetStageInfo(CharacterId::Orlu, level, 1, c.stars[level]);
        EXPECT_EQ(save.CanUnlockNormalCG(CharacterId::Orlu), c.normal)
            << c.stars[0] << c.stars[1] << c.stars[2];
        EXPECT_EQ(save.CanUnlockSpecialCG(CharacterId::Orlu), c.special)
            << c.stars[0] << c.stars[1] << c.stars[2];
        EXPECT_FALSE(save.CanUnlockNormalCG(CharacterId::Pelwin));
    }

    SaveData save("unused");
    for (int level = 0; level < 3; ++level)
        save.SetStageInfo(CharacterId::Orlu, level, 1, 3);
    EXPECT_EQ(SaveData::GetNormalCgIndex(CharacterId::Orlu), 18);
    EXPECT_EQ(SaveData::GetSpecialCgIndex(CharacterId::Orlu), 19);
    save.SetNormalCgUnlocked(CharacterId::Orlu);
    EXPECT_TRUE(save.IsCgUnlocked(18));
    EXPECT_FALSE(save.CanUnlockNormalCG(CharacterId::Orlu));
    EXPECT_TRUE(save.CanUnlockSpecialCG(CharacterId::Orlu));
    save.SetCgUnlocked(19);
    EXPECT_FALSE(save.CanUnlockSpecialCG(CharacterId::Orlu));
    EXPECT_FALSE(save.IsCgViewed(19));
    save.SetCgViewed(19);
    EXPECT_TRUE(save.IsCgViewed(19));
}

TEST_F(SaveDataFileTest, FirstLaunchWritesTheResetState)
{
    SaveData save(m_file);
    save.SetSeenTutorial(); // Load replaces whatever was in memory
    save.Load();
    EXPECT_EQ(save.Data(), SaveData::SaveDataFile{});
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
    EXPECT_TRUE(m_errors.empty());
}

TEST_F(SaveDataFileTest, LoadsAnExistingFileAndSavesItUnchanged)
{
    WriteFile(m_file, FixtureText("sample.dat"));
    SaveData save(m_file);
    save.Load();
    EXPECT_TRUE(save.HasSeenTutorial());
    EXPECT_EQ(save.GetStageState(CharacterId::Gilla, 1).Goal, 305419896);
    save.Save();
    save.Save();
    EXPECT_EQ(Read(m_file), FixtureText("sample.dat"));
    EXPECT_FALSE(fs::exists(engine::AtomicFileWriter::TemporaryPath(m_file)));
}

TEST_F(SaveDataFileTest, ADamagedFileIsKeptAsideAndTheResetStateSaved)
{
    std::string damaged = FixtureText("sample.dat").substr(0, 1500);
    WriteFile(m_file, damaged);
    SaveData save(m_file);
    save.Load();
    EXPECT_EQ(save.Data(), SaveData::SaveDataFile{});
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
    EXPECT_EQ(Read(m_dir / "data.dat.damaged"), damaged);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("data.dat.damaged"), std::string::npos) << m_errors[0];
    EXPECT_NE(m_errors[0].find("truncated"), std::string::npos) << m_errors[0];

    // A second damaged file does not replace the first one kept.
    WriteFile(m_file, "garbage");
    save.Load();
    EXPECT_EQ(Read(m_dir / "data.dat.damaged"), damaged);
    EXPECT_EQ(Read(m_dir / "data.dat.damaged.2"), "garbage");
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
}

TEST_F(SaveDataFileTest, AFailedSaveKeepsThePreviousFileAndLogs)
{
    WriteFile(m_file, FixtureText("sample.dat"));
    SaveData save(m_file);
    save.Load();
    save.SetCgViewed(0);
    // Block the temporary file: the save stops before it could reach the live file.
    fs::create_directories(engine::AtomicFileWriter::TemporaryPath(m_file) / "blocker");
    save.Save();
    EXPECT_EQ(Read(m_file), FixtureText("sample.dat"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("not saved"), std::string::npos) << m_errors[0];

    fs::remove_all(engine::AtomicFileWriter::TemporaryPath(m_file));
    save.Save();
    SaveData reloaded(m_file);
    reloaded.Load();
    EXPECT_TRUE(reloaded.IsCgViewed(0));
}

TEST_F(SaveDataFileTest, TheDefaultFileLivesInTheDataDirectory)
{
    engine::AppDirs::SetOverride(m_dir);
    SaveData save;
    EXPECT_EQ(save.FilePath(), m_file);
    save.Load();
    engine::AppDirs::SetOverride(std::nullopt);
    EXPECT_TRUE(fs::exists(m_file));
}

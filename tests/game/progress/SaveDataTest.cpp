/*
 * Tests the player's stored progress, first its rules in memory and then its file. The memory
 * tests build a store on an unused path and call neither Load nor Save. The file tests prepare
 * something under the save's name, call Load, change and save, then inspect the bytes, the folder,
 * the logged errors and the latest problem. What Load finds decides what follows: a damaged file
 * is moved aside and replaced by the reset state, while one that cannot be read stays in place and
 * holds back later writes.
 */
#include "game/progress/SaveData.h"

#include "engine/core/Log.h"
#include "game/progress/SaveDataSerializer.h"
#include "support/EngineFixture.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;
using game::CharacterId;
using game::SaveData;

namespace
{
// Reads in binary so that comparisons are byte for byte. A file that is not there reads as an
// empty string, so the comparison fails without an exception.
std::string Read(const fs::path& p_path)
{
    std::ifstream in(p_path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string FixtureText(const char* p_name)
{
    return Read(fs::path(CHALKDASH_FIXTURES) / "save" / p_name);
}

// Gives each test an empty folder for its save and collects the error lines logged meanwhile. The
// folder is named after the test, and leftovers of an earlier run are cleared first.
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
                // Only errors are kept, so other log lines do not upset the checks on their
                // number.
                if (p_level == engine::LogLevel::Error)
                    m_errors.push_back(p_line);
            });
    }
    void TearDown() override
    {
        // The sink points to this fixture, so it has to be taken out before the fixture is
        // destroyed.
        engine::Log::SetSink({});
        fs::remove_all(m_dir);
    }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no defined order, so the names are sorted before they are
        // compared.
        std::sort(names.begin(), names.end());
        return names;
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
        // The first two values are the defaults, not unlocked and still new; storing a result
        // changes neither.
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
        // More stars win even with a lower goal, so 9/3 replaces 10/2. With equal stars the higher
        // goal wins: 12/2 replaces it, 8/2 does not. Fewer stars never win. The goal always
        // belongs to the run that earned the stars, so 9/3 is stored with 9 and not with the
        // earlier 10.
        save.SetStageInfo(CharacterId::Gilla, 1, c.goal, c.stars);
        EXPECT_EQ(save.GetStageState(CharacterId::Gilla, 1), c.expected) << c.goal << "/" << c.stars;
    }

    SaveData save("unused");
    // A negative level is ignored without an error and leaves the data untouched, unlike a level
    // past the end, which throws.
    save.SetStageInfo(CharacterId::Tovia, -1, 50, 3);
    EXPECT_EQ(save.Data(), SaveData::SaveDataFile{});
}

TEST(SaveDataTest, UnlocksPlayedFlagsAndCopies)
{
    SaveData save("unused");
    // The result tells whether something changed: true for a new unlock, false when the stage was
    // open already.
    EXPECT_TRUE(save.UnlockStage(CharacterId::Corvi, 2));
    EXPECT_FALSE(save.UnlockStage(CharacterId::Corvi, 2));
    EXPECT_TRUE(save.GetStageState(CharacterId::Corvi, 2).IsUnlocked);
    EXPECT_FALSE(save.GetStageState(CharacterId::Corvi, 1).IsUnlocked);

    save.SetStagePlayed(CharacterId::Corvi, 0);
    EXPECT_FALSE(save.GetStageState(CharacterId::Corvi, 0).IsNew);
    EXPECT_TRUE(save.GetStageState(CharacterId::Corvi, 1).IsNew);

    // Changing the returned state must not reach the store; only the setters may do that.
    SaveData::StageInfo copy = save.GetStageState(CharacterId::Corvi, 1);
    copy.Stars = 3;
    EXPECT_NE(save.GetStageState(CharacterId::Corvi, 1), copy);
    EXPECT_EQ(save.GetStageState(CharacterId::Corvi, 1).Stars, 0);

    EXPECT_FALSE(save.HasSeenTutorial());
    save.SetSeenTutorial();
    EXPECT_TRUE(save.HasSeenTutorial());

    // Indices the callers never pass are refused rather than written past the arrays.
    EXPECT_THROW(save.UnlockStage(CharacterId::None, 0), std::out_of_range);
    // A character has levels 0 to 2, so 3 is the first one refused.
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
    // The lowest of the three results decides, not the sum: 2, 2, 2 earns the normal image with
    // six stars, while 3, 1, 3 earns nothing with seven.
    const Case cases[] = {
        {{2, 2, 1}, false, false}, {{2, 2, 2}, true, false},  {{3, 3, 2}, true, false},
        {{3, 3, 3}, true, true},   {{0, 0, 0}, false, false}, {{3, 1, 3}, false, false},
    };
    for (const Case& c : cases)
    {
        // A new store for each case, because a stored result is not replaced by one with fewer
        // stars.
        SaveData save("unused");
        for (int level = 0; level < 3; ++level)
            save.SetStageInfo(CharacterId::Orlu, level, 1, c.stars[level]);
        EXPECT_EQ(save.CanUnlockNormalCG(CharacterId::Orlu), c.normal)
            << c.stars[0] << c.stars[1] << c.stars[2];
        EXPECT_EQ(save.CanUnlockSpecialCG(CharacterId::Orlu), c.special)
            << c.stars[0] << c.stars[1] << c.stars[2];
        // Another character's results must not count towards this one's images.
        EXPECT_FALSE(save.CanUnlockNormalCG(CharacterId::Pelwin));
    }

    SaveData save("unused");
    for (int level = 0; level < 3; ++level)
        save.SetStageInfo(CharacterId::Orlu, level, 1, 3);
    EXPECT_EQ(SaveData::GetNormalCgIndex(CharacterId::Orlu), 18);
    EXPECT_EQ(SaveData::GetSpecialCgIndex(CharacterId::Orlu), 19);
    save.SetNormalCgUnlocked(CharacterId::Orlu);
    EXPECT_TRUE(save.IsCgUnlocked(18));
    // "Can unlock" means earned and not yet given, so it turns false once the image is unlocked
    // although the stars are still there. The special image is tracked separately and stays
    // available.
    EXPECT_FALSE(save.CanUnlockNormalCG(CharacterId::Orlu));
    EXPECT_TRUE(save.CanUnlockSpecialCG(CharacterId::Orlu));
    // Unlocking by index sets the same flag as unlocking by character, so the special image is no
    // longer on offer.
    save.SetCgUnlocked(19);
    EXPECT_FALSE(save.CanUnlockSpecialCG(CharacterId::Orlu));
    // Unlocked and viewed are two flags; giving an image does not mark it as seen.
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
    // A missing file counts as a first launch and not as an error: Load itself writes the reset
    // state, with no call to Save.
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
    EXPECT_TRUE(m_errors.empty());
    // A serial of 0 means that no problem has been raised yet.
    EXPECT_EQ(save.LatestProblem().Serial, 0);
}

TEST_F(SaveDataFileTest, LoadsAnExistingFileAndSavesItUnchanged)
{
    WriteFile(m_file, FixtureText("sample.dat"));
    SaveData save(m_file);
    save.Load();
    EXPECT_TRUE(save.HasSeenTutorial());
    EXPECT_EQ(save.GetStageState(CharacterId::Gilla, 1).Goal, 305419896);
    // Saved twice so that replacing a file the store wrote itself is covered too; neither save may
    // change a byte.
    save.Save();
    save.Save();
    EXPECT_EQ(Read(m_file), FixtureText("sample.dat"));
    EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"}); // no temporary left behind
}

TEST_F(SaveDataFileTest, AGoodSaveWithBytesAfterItsEndLoads)
{
    WriteFile(m_file, FixtureText("sample.dat") + "trailing bytes of an older, longer file");
    SaveData save(m_file);
    save.Load();
    EXPECT_TRUE(save.HasSeenTutorial());
    EXPECT_EQ(save.GetStageState(CharacterId::Gilla, 1).Goal, 305419896);
    EXPECT_TRUE(m_errors.empty());
    // No copy was moved aside, so extra bytes after a complete save do not make it damaged. They
    // are simply not read.
    EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"});
}

TEST_F(SaveDataFileTest, ADamagedFileIsKeptAsideAndTheResetStateSaved)
{
    // Cutting a good save short leaves a valid beginning, so the fault shows only when the data
    // runs out, and the log has to say so.
    std::string damaged = FixtureText("sample.dat").substr(0, 1500);
    WriteFile(m_file, damaged);
    SaveData save(m_file);
    save.Load();
    EXPECT_EQ(save.Data(), SaveData::SaveDataFile{});
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
    // The old bytes must be put aside before the reset state is written to the same name, or they
    // would be lost.
    EXPECT_EQ(Read(m_dir / "data.dat.damaged"), damaged);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("data.dat.damaged"), std::string::npos) << m_errors[0];
    EXPECT_NE(m_errors[0].find("truncated"), std::string::npos) << m_errors[0];
    EXPECT_EQ(save.LatestProblem().Message, SaveData::MSG_DAMAGED);
    // The serial grows by one with each problem, so a reader can tell a new one from the last even
    // when the message is the same.
    EXPECT_EQ(save.LatestProblem().Serial, 1);
    // The damaged bytes are kept under another name, so nothing stands in the way of further
    // saves.
    EXPECT_FALSE(save.WritesHeld());

    // A second damaged file does not replace the first one kept.
    WriteFile(m_file, "garbage");
    save.Load();
    EXPECT_EQ(Read(m_dir / "data.dat.damaged"), damaged);
    // The first copy gets the plain suffix and later ones a number starting at 2, taking a name
    // that is still free.
    EXPECT_EQ(Read(m_dir / "data.dat.damaged.2"), "garbage");
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
    EXPECT_EQ(save.LatestProblem().Serial, 2);
}

TEST_F(SaveDataFileTest, NoDamagedFileIsEverReplacedHoweverManyThereAre)
{
    WriteFile(m_dir / "data.dat.damaged", "kept 1");
    // Takes the plain name and the numbers 2 to 100, so the search has to go on to 101 and must
    // not give up or reuse a name.
    for (int n = 2; n <= 100; ++n)
        WriteFile(m_dir / ("data.dat.damaged." + std::to_string(n)), "kept " + std::to_string(n));
    WriteFile(m_file, "damaged 101");
    SaveData save(m_file);
    save.Load();
    EXPECT_EQ(Read(m_dir / "data.dat.damaged.100"), "kept 100");
    EXPECT_EQ(Read(m_dir / "data.dat.damaged.101"), "damaged 101");
    EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
}

TEST_F(SaveDataFileTest, AFileThatCannotBeReadIsLeftAloneAndNeverWrittenOver)
{
    // Something at the save's name that exists but cannot be read as a file. (Permissions would
    // do too, but not for root, who runs CI.)
    fs::create_directories(m_file / "inside");
    SaveData save(m_file);
    // Set before Load, so the comparison below shows that the memory is reset even when the file
    // cannot be read.
    save.SetSeenTutorial();
    save.Load();
    EXPECT_EQ(save.Data(), SaveData::SaveDataFile{});
    EXPECT_TRUE(save.WritesHeld());
    EXPECT_EQ(save.LatestProblem().Message, SaveData::MSG_UNREADABLE);
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find(m_file.string()), std::string::npos) << m_errors[0];

    save.UnlockStage(CharacterId::Tovia, 0);
    // While writes are held, Save leaves the disk alone and logs no further error, which is why
    // the count stays at 1.
    save.Save();
    EXPECT_TRUE(fs::is_directory(m_file / "inside"));
    EXPECT_EQ(Names(), std::vector<std::string>{"data.dat"}); // nothing moved aside, nothing written
    EXPECT_EQ(m_errors.size(), 1u);
}

TEST_F(SaveDataFileTest, AnUnreadableFileKeepsItsProgress)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root reads any file";
    WriteFile(m_file, FixtureText("sample.dat"));
    fs::permissions(m_file, fs::perms::none);
    SaveData save(m_file);
    save.Load();
    // Memory holds the reset state at this point, so writing it would wipe out progress that is
    // still intact on disk.
    save.Save();
    // Access is given back only so that the test can read the file and compare it.
    fs::permissions(m_file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(Read(m_file), FixtureText("sample.dat"));
    EXPECT_TRUE(save.WritesHeld());
}

TEST_F(SaveDataFileTest, AFailedSaveKeepsThePreviousFileLogsAndRaisesAProblem)
{
    WriteFile(m_file, FixtureText("sample.dat"));
    SaveData save(m_file);
    save.Load();
    save.SetCgViewed(0);
    // The live file replaced by something a rename cannot replace.
    fs::remove(m_file);
    // A file cannot be renamed onto a directory, so the new save cannot take its place and Save
    // has to report a failure.
    fs::create_directories(m_file / "inside");
    save.Save();
    EXPECT_TRUE(fs::is_directory(m_file / "inside"));
    ASSERT_EQ(m_errors.size(), 1u);
    EXPECT_NE(m_errors[0].find("not saved, the previous save file is kept"), std::string::npos)
        << m_errors[0];
    EXPECT_EQ(save.LatestProblem().Message, SaveData::MSG_SAVE_FAILED);
    EXPECT_EQ(save.LatestProblem().Serial, 1);

    // Once the obstacle is gone, the same store saves again: a failed save neither holds later
    // writes nor loses the change made in memory.
    fs::remove_all(m_file);
    save.Save();
    SaveData reloaded(m_file);
    reloaded.Load();
    EXPECT_TRUE(reloaded.IsCgViewed(0));
    EXPECT_EQ(save.LatestProblem().Serial, 1); // a good save raises nothing
}

TEST_F(SaveDataFileTest, ASaveThatIsALinkStaysALink)
{
    fs::create_directories(m_dir / "synced");
    WriteFile(m_dir / "synced" / "progress.dat", FixtureText("sample.dat"));
    // The link's target is relative, so it has to be resolved from the link's own folder and not
    // from the working directory.
    fs::create_symlink(fs::path("synced") / "progress.dat", m_file);
    SaveData save(m_file);
    save.Load();
    EXPECT_TRUE(save.HasSeenTutorial());
    save.SetCgViewed(5);
    save.Save();
    // Renaming a new file onto the link would replace the link itself. It must survive, and the
    // new data must arrive in the file it leads to, which the second store opens directly.
    EXPECT_TRUE(fs::is_symlink(m_file));
    SaveData reloaded(m_dir / "synced" / "progress.dat");
    reloaded.Load();
    EXPECT_TRUE(reloaded.IsCgViewed(5));
}

TEST_F(SaveDataFileTest, ADamagedSaveThatIsALinkIsMovedAsideInsideTheDataFolderOnly)
{
    // The link is what moves aside, still leading to the damaged bytes; what it points to is
    // neither renamed nor replaced, wherever it lies (a copy of /etc/passwd, another's file).
    fs::create_directories(m_dir / "elsewhere");
    fs::path victim = m_dir / "elsewhere" / "passwd";
    const struct
    {
        const char* name;
        // Tried with an absolute and a relative target, since the link's text has to survive the
        // move unchanged in both forms.
        fs::path link;
    } cases[] = {{"absolute", victim}, {"relative", fs::path("elsewhere") / "passwd"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Removing a link leaves its target alone. The copy from the previous case goes too, or
        // this one would be given a numbered name.
        fs::remove(m_file);
        fs::remove(m_dir / "data.dat.damaged");
        // This text is not a save, so Load takes it for a damaged one.
        WriteFile(victim, "root:x:0:0:root:/root:/bin/bash\n");
        fs::create_symlink(c.link, m_file);
        SaveData save(m_file);
        save.Load();
        EXPECT_EQ(save.LatestProblem().Message, SaveData::MSG_DAMAGED);
        EXPECT_EQ(Read(victim), "root:x:0:0:root:/root:/bin/bash\n");
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(m_dir / "elsewhere"))
            beside.push_back(entry.path().filename().string());
        // Nothing may appear beside the target, neither a renamed copy nor a temporary file.
        EXPECT_EQ(beside, std::vector<std::string>{"passwd"});
        ASSERT_TRUE(fs::is_symlink(m_dir / "data.dat.damaged"));
        // The link moves within its own folder, so even the relative target still leads to the
        // same file.
        EXPECT_EQ(fs::read_symlink(m_dir / "data.dat.damaged"), c.link);
        // The reset state goes into a new regular file; written through the link it would have
        // replaced the target's contents.
        EXPECT_FALSE(fs::is_symlink(m_file));
        EXPECT_EQ(Read(m_file), FixtureText("reset.dat"));
    }
}

TEST_F(SaveDataFileTest, ASaveIsWrittenThroughALinkOnlyToAPrivateFileOfThePlayer)
{
    // One place a link may lead to: the permissions of the folder around the target, and whether
    // the target belongs to another user. Each case breaks a single condition, so each has to be
    // enough for a refusal.
    struct Case
    {
        const char* name;
        fs::perms folder;
        bool othersFile;
    };
    const Case cases[] = {
        {"a folder anyone may write into, as /tmp", fs::perms::all | fs::perms::sticky_bit, false},
        {"a folder the group may write into", fs::perms::owner_all | fs::perms::group_all, false},
        {"another user's file", fs::perms::owner_all, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        if (c.othersFile && ::geteuid() != 0)
            continue; // only root can make a file of another user here
        fs::path shared = m_dir / "shared";
        fs::remove_all(shared);
        fs::remove(m_file);
        fs::create_directories(shared);
        // Set after the folder is created, because permissions given at creation would be cut down
        // by the umask.
        fs::permissions(shared, c.folder);
        fs::path target = shared / "progress.dat";
        WriteFile(target, FixtureText("sample.dat"));
        if (c.othersFile)
        {
            ASSERT_EQ(::chown(target.c_str(), 65534, 65534), 0);
        }
        fs::create_symlink(target, m_file);

        SaveData save(m_file);
        save.Load(); // reading through the link is harmless
        EXPECT_TRUE(save.HasSeenTutorial());
        save.SetCgViewed(5);
        save.Save();
        EXPECT_EQ(save.LatestProblem().Message, SaveData::MSG_SAVE_FAILED);
        ASSERT_FALSE(m_errors.empty());
        // The fixture lives through all cases and its errors add up, so only the newest line is
        // looked at.
        EXPECT_NE(m_errors.back().find("cannot write through the link"), std::string::npos)
            << m_errors.back();
        // The refusal has to come before anything is written: the target keeps its bytes, the link
        // stays, and the folder gains no file.
        EXPECT_EQ(Read(target), FixtureText("sample.dat"));
        EXPECT_TRUE(fs::is_symlink(m_file));
        std::vector<std::string> inShared;
        for (const auto& entry : fs::directory_iterator(shared))
            inShared.push_back(entry.path().filename().string());
        EXPECT_EQ(inShared, std::vector<std::string>{"progress.dat"}) << "no temporary left there";
    }
}

TEST_F(SaveDataFileTest, ASaveThatIsAFifoIsLeftAloneAndNeverWaitedFor)
{
    ASSERT_EQ(::mkfifo(m_file.c_str(), 0600), 0);
    SaveData save(m_file);
    save.Load(); // on a FIFO a blocking open would wait for a writer for good
    EXPECT_TRUE(save.WritesHeld());
    EXPECT_EQ(save.LatestProblem().Message, SaveData::MSG_UNREADABLE);
    save.SetSeenTutorial();
    // Writes are held after the failed load, so Save must not put a regular file in place of the
    // FIFO.
    save.Save();
    struct stat info
    {
    };
    // Looks at the name itself without opening it, since opening a FIFO could block here as well.
    ASSERT_EQ(::lstat(m_file.c_str(), &info), 0);
    EXPECT_TRUE(S_ISFIFO(info.st_mode));
}

TEST_F(SaveDataFileTest, StoredResultsGiveBackTheUnlocksTheyEarned)
{
    // Killed between the result's save and the unlocks' save: Tovia 2 holds a result, but what
    // it unlocks (Tovia 3, Bellun 1) and the reward image its stars reach were not saved.
    {
        // A store of its own in an inner scope, so only what reached the file is left for the
        // stores below, as after a real crash.
        SaveData before(m_file);
        before.Load();
        // Level indices are one below the numbers used in the comments, so index 2 is Tovia 3. It
        // is unlocked here already, which leaves Bellun's first stage as the one earned unlock
        // still missing.
        for (int level = 0; level < 3; ++level)
            before.UnlockStage(CharacterId::Tovia, level);
        before.SetStageInfo(CharacterId::Tovia, 0, 20, 2);
        before.SetStageInfo(CharacterId::Tovia, 1, 20, 2); // no result on Tovia 3
        before.Save();
    }
    // Each rule names a stage and the stages that a result on it opens.
    const std::vector<SaveData::UnlockRule> rules = {
        {CharacterId::Tovia, 0, {{CharacterId::Tovia, 1}}},
        {CharacterId::Tovia, 1, {{CharacterId::Tovia, 2}, {CharacterId::Bellun, 0}}},
        {CharacterId::Tovia, 2, {{CharacterId::Corvi, 0}}}, // made up: Tovia 3 has no result
    };
    SaveData save(m_file);
    save.Load();
    // Fills the one gap in memory only, without saving, so the next store still finds Bellun
    // locked in the file.
    save.UnlockStage(CharacterId::Bellun, 0);
    EXPECT_FALSE(save.RestoreEarnedUnlocks(rules)) << "nothing to give back";

    SaveData crashed(m_file);
    crashed.Load();
    EXPECT_FALSE(crashed.GetStageState(CharacterId::Bellun, 0).IsUnlocked);
    // 2, 2, 0 stars: the normal image is not earned yet.
    EXPECT_TRUE(crashed.RestoreEarnedUnlocks(rules));
    EXPECT_FALSE(crashed.IsCgUnlocked(SaveData::GetNormalCgIndex(CharacterId::Tovia)));

    // A fresh store sees only the file, so this proves that restoring saved the unlocks without a
    // call to Save.
    SaveData reloaded(m_file);
    reloaded.Load();
    EXPECT_TRUE(reloaded.GetStageState(CharacterId::Bellun, 0).IsUnlocked) << "saved at once";
    EXPECT_TRUE(reloaded.GetStageState(CharacterId::Tovia, 2).IsUnlocked);
    EXPECT_FALSE(reloaded.GetStageState(CharacterId::Corvi, 0).IsUnlocked)
        << "a stage with no result unlocks nothing";

    // The third result brings the stars to 2, 2, 2, which earns the normal image but not the
    // special one, and the made-up rule now opens Corvi's first stage.
    reloaded.SetStageInfo(CharacterId::Tovia, 2, 15, 2);
    EXPECT_TRUE(reloaded.RestoreEarnedUnlocks(rules));
    EXPECT_TRUE(reloaded.IsCgUnlocked(SaveData::GetNormalCgIndex(CharacterId::Tovia)));
    EXPECT_FALSE(reloaded.IsCgUnlocked(SaveData::GetSpecialCgIndex(CharacterId::Tovia)));
    EXPECT_TRUE(reloaded.GetStageState(CharacterId::Corvi, 0).IsUnlocked);
}

TEST(SaveDataEngine, TheEnginesFileLivesInItsDataDirectory)
{
    testsupport::EngineFixture fixture("chalkdash-save-engine");
    SaveData& save = SaveData::Instance(fixture.Engine());
    // The addresses are compared, because two stores on one file would overwrite each other's
    // changes.
    EXPECT_EQ(&save, &SaveData::Instance(fixture.Engine())) << "one store per engine";
    const fs::path file = fixture.DataDir() / SaveData::SAVE_FILENAME;
    EXPECT_EQ(save.FilePath(), file);
    save.Load();
    // The file exists because loading without one writes the reset state.
    EXPECT_TRUE(fs::exists(file));
}

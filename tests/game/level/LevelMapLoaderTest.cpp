/*
 * Tests the loader that lists level files and reads single levels, first through its file-name
 * ordering helpers and then against real files. The fixture tests write tiny levels into a
 * temporary folder, give that folder to an engine as its resource root, and recognise a loaded
 * level by the id written in it. The order of calls matters: after LoadLevels an id is a position
 * in the ordered list, while before it the same id is turned into a resource name.
 */
#include "game/level/LevelMapLoader.h"

#include "engine/core/Engine.h"
#include "engine/serial/XmlMappingError.h"

#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;
using game::LevelMapLoader;

namespace
{
class LevelMapLoaderTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The running test's name is part of the path, so tests of this fixture do not share a
        // folder.
        m_root = fs::temp_directory_path() /
                 ("chalkdash-levels-" +
                  std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what a run that died before TearDown may have left, which would otherwise show up
        // as extra levels.
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Levels");
    }
    void TearDown() override { fs::remove_all(m_root); }

    // A level whose id attribute tells which file it came from.
    void AddLevel(const std::string& p_fileName, int p_id)
    {
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a loader looks at it.
        std::ofstream(m_root / "Levels" / p_fileName) << "<Level id=\"" << p_id << "\"><Objects/></Level>";
    }

    static std::vector<std::string> Names(const LevelMapLoader& p_loader)
    {
        std::vector<std::string> names;
        // Dereferences the optional list, so this may be called only after LoadLevels.
        for (const auto& level : *p_loader.XmlLevels())
            names.push_back(level.name);
        return names;
    }

    fs::path m_root;
};
} // namespace

TEST(LevelOrderKeyTest, PadsEveryDigitRunToThreeCharacters)
{
    // Each digit run is padded on its own and never shortened: "a1b22c333" gets two zeros, one
    // zero and none, and the four digits of "level1000" stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"level1", "level001"},
        {"level10", "level010"},
        {"level100", "level100"},
        {"level1000", "level1000"},
        {"a1b22c333", "a001b022c333"},
        {"level", "level"},
        {"7", "007"},
        {"", ""},
        {"level01", "level001"},
    };
    for (const auto& [name, key] : cases)
        EXPECT_EQ(LevelMapLoader::LevelOrderKey(name), key) << name;
}

TEST(LevelOrderKeyTest, KeysCompareLikeTheCultureOrderOfAsciiNames)
{
    EXPECT_LT(LevelMapLoader::CompareKeys("level002", "level010"), 0);
    EXPECT_LT(LevelMapLoader::CompareKeys("level100", "level1000"), 0);
    // Padding stops at three digits, so four-digit numbers compare character by character: the
    // third digit, 0 against 1, puts 1000 before 101.
    EXPECT_LT(LevelMapLoader::CompareKeys("level1000", "level101"), 0);
    EXPECT_LT(LevelMapLoader::CompareKeys("Level001", "level002"), 0);  // case is not the first criterion
    EXPECT_LT(LevelMapLoader::CompareKeys("level001", "Level001"), 0);  // but breaks ties, lower case first
    EXPECT_LT(LevelMapLoader::CompareKeys("level_001", "level001"), 0); // punctuation before digits
    EXPECT_LT(LevelMapLoader::CompareKeys("level999", "levela"), 0);    // digits before letters
    EXPECT_EQ(LevelMapLoader::CompareKeys("level001", "level001"), 0);
}

TEST_F(LevelMapLoaderTest, ListsLevelsInLevelOrderAndRebuildsTheSameList)
{
    // Written out of order, so a sorted result cannot come from the order of creation.
    for (int n : {7, 12, 1, 10, 3, 11, 2, 9, 4, 8, 5, 6, 100, 101, 1000})
        AddLevel("level" + std::to_string(n) + ".xml", n);
    // Files that are not level files take no file id, text or not.
    std::ofstream(m_root / "Levels" / "preview.png") << "not text";
    std::ofstream(m_root / "Levels" / ".DS_Store") << "finder metadata";
    std::ofstream(m_root / "Levels" / "README") << "notes";
    std::ofstream(m_root / "Levels" / "level2.txt") << "notes on level 2";
    std::ofstream(m_root / "Levels" / "level5.xml.orig") << "<Level id=\"55\"/>";
    engine::Engine engine(std::make_unique<engine::Resources>(m_root));
    auto& loader = engine.CreateObject("Loader").AddComponent<LevelMapLoader>();
    EXPECT_FALSE(loader.XmlLevels().has_value());

    loader.LoadLevels();
    std::vector<std::string> expected;
    for (int n = 1; n <= 12; ++n)
        expected.push_back("level" + std::to_string(n));
    for (const char* name : {"level100", "level1000", "level101"})
        expected.push_back(name);
    EXPECT_EQ(Names(loader), expected);

    // A second call has to replace the list; appending would give every name twice.
    loader.LoadLevels();
    EXPECT_EQ(Names(loader), expected);
    // Ids are zero-based positions in the list of 15: 1 is level2, 12 is level100, 13 is
    // level1000, and 15 is the first one past the end.
    EXPECT_EQ(loader.LoadLevelInfo(1).id, 2);
    EXPECT_EQ(loader.LoadLevelInfo(13).id, 1000);
    EXPECT_THROW(loader.LoadLevelInfo(15), std::out_of_range);
    EXPECT_THROW(loader.LoadLevelInfo(-1), std::out_of_range);
}

TEST_F(LevelMapLoaderTest, WithoutTheListAFileIdNamesTheResourceOfTheNextNumber)
{
    // Each id is the file's number plus 100, so the id read back cannot be mistaken for the id
    // asked for.
    AddLevel("level0.xml", 100);
    AddLevel("level1.xml", 101);
    AddLevel("level12.xml", 112);
    std::ofstream(m_root / "Levels" / "level3.xml") << "<Level width=\"wide\"/>";
    std::ofstream(m_root / "Levels" / "level4.xml") << "<Level width=\"1e20\"/>";
    engine::Engine engine(std::make_unique<engine::Resources>(m_root));
    auto& loader = engine.CreateObject("Loader").AddComponent<LevelMapLoader>();
    // With no list, id n reads "level" followed by n + 1: 0 gives level1, 11 gives level12, and -1
    // still gives level0 instead of being refused.
    EXPECT_EQ(loader.LoadLevelInfo(0).id, 101);
    EXPECT_EQ(loader.LoadLevelInfo(11).id, 112);
    EXPECT_EQ(loader.LoadLevelInfo(-1).id, 100);
    // Id 5 leads to level6, which was not written, so the failure comes from the resources and not
    // from a range check.
    EXPECT_THROW(loader.LoadLevelInfo(5), engine::ResourceError);
    try
    {
        loader.LoadLevelInfo(2);
        ADD_FAILURE() << "a bad width should not read";
    }
    catch (const engine::XmlMappingError& error)
    {
        // Searching backwards from position 0 can match only at the start, so this requires the
        // message to begin with the resource name.
        EXPECT_EQ(std::string(error.what()).rfind("Levels/level3: ", 0), 0u) << error.what();
    }
    // A number the game cannot simulate is refused here, before it reaches the physics.
    try
    {
        loader.LoadLevelInfo(3);
        ADD_FAILURE() << "a width of 1e20 should not load";
    }
    catch (const engine::XmlMappingError& error)
    {
        EXPECT_EQ(std::string(error.what()).rfind("Levels/level4: /Level: attribute \"width\"", 0), 0u)
            << error.what();
    }
}

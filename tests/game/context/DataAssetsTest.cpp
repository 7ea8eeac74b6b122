/*
 * Loads the level list that ships with the game and checks that its cross references are resolved,
 * then feeds the loader faulty lists and checks the error text. The faulty lists are written one
 * after another to the same file in a temporary folder, each read by an engine whose resources are
 * rooted there.
 */
#include "game/context/DataAssets.h"

#include "engine/core/Engine.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

using namespace game;

TEST(DataAssets, TheShippedLevelListResolvesItsUnlocks)
{
    engine::Engine engine;
    LevelList list = DataAssets::LoadLevelList(engine);
    ASSERT_EQ(list.Levels.size(), 36u);
    ASSERT_NE(list.StartingLevel, nullptr);
    EXPECT_EQ(list.StartingLevel->Character, CharacterId::Tovia);
    EXPECT_EQ(list.StartingLevel->LevelId, 0);
    for (const LevelInfoObject* level : list.Levels)
    {
        // Compares pointers, not contents: the list and a lookup by asset name must give the same
        // object.
        EXPECT_EQ(engine.GetResources().LoadAsset<LevelInfoObject>("LevelInfo/" + level->Name), level);
        for (const LevelInfoObject* unlock : level->Unlocks)
            EXPECT_NE(unlock, nullptr);
    }
    const LevelInfoObject* toviaSecond = DataAssets::FindLevel(engine, CharacterId::Tovia, 1);
    ASSERT_NE(toviaSecond, nullptr);
    EXPECT_EQ(toviaSecond->LevelFileId, 1);
}

TEST(DataAssets, FaultsNameTheFileAndTheField)
{
    // The process id in the name keeps test processes that run at the same time out of each
    // other's folder.
    auto root = std::filesystem::temp_directory_path() / ("assets-" + std::to_string(::getpid()));
    std::filesystem::create_directories(root / "Data");
    // Each row pairs a list with a part of the message it must cause, mostly the path of the field
    // with its index. The numbers are picked to overflow: 3000000000 is above the largest 32-bit
    // int, 2147483647, and 1e39 is above the largest float, about 3.4e38.
    struct Case
    {
        const char* json;
        const char* expected;
    } cases[] = {
        {"{", "not valid JSON"},
        {R"({"levels": []})", "startingLevel: is missing"},
        {R"({"startingLevel": "A", "levels": [{"name": "A", "character": "Nobody", "levelId": 0,
            "levelFileId": 0, "background": "Park"}]})",
         "levels[0].character: \"Nobody\" is not a character"},
        {R"({"startingLevel": "A", "levels": [{"name": "A", "character": "Fio", "levelId": 0,
            "levelFileId": 0, "background": "Park", "unlocks": ["B"]}]})",
         "levels[0].unlocks[0]: no level entry is named \"B\""},
        {R"({"startingLevel": "A", "levels": [{"name": "A", "character": "Fio", "levelId": 3,
            "levelFileId": 0, "background": "Park"}]})",
         "levels[0].levelId: must be 0 to 2"},
        {R"({"startingLevel": "A", "levels": [{"name": "A", "character": "Fio", "levelId": 0,
            "levelFileId": 3000000000, "background": "Park"}]})",
         "levels[0].levelFileId: is not an integer within the range of an int"},
        {R"({"startingLevel": "A", "levels": [{"name": "A", "character": "Fio", "levelId": 0,
            "levelFileId": 0, "background": "Park", "landmarks": [{"type": "Gardens", "layer": 0, "position": [1e39, 0]}]}]})",
         "levels[0].landmarks[0].position: must be [x, y]"},
    };
    for (const auto& c : cases)
    {
        // The stream is a temporary, so the file is closed and fully written at the end of this
        // statement, before the loader opens it. Opening it also empties what the previous case
        // wrote.
        std::ofstream(root / "Data" / "levels.json") << c.json;
        // A new engine for each case, so that nothing loaded for an earlier one can answer for
        // this file.
        engine::Engine engine(std::make_unique<engine::Resources>(root));
        try
        {
            DataAssets::LoadLevelList(engine);
            // Reached only if the loader did not throw; the failure is noted and the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.json;
        }
        catch (const DataAssetError& error)
        {
            std::string message = error.what();
            EXPECT_NE(message.find("levels.json"), std::string::npos) << message;
            EXPECT_NE(message.find(c.expected), std::string::npos) << message;
        }
    }
    engine::Engine engine(std::make_unique<engine::Resources>(root));
    // The folder holds nothing but the last levels.json, so the loader must report the absence
    // instead of returning an empty result.
    EXPECT_THROW(DataAssets::LoadCharacterInfos(engine), DataAssetError) << "no character files at all";
    std::filesystem::remove_all(root);
}

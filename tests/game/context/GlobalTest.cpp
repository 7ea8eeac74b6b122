/*
 * Checks the per-engine Global component and the character data it looks up. Instead of reading
 * files, the tests register game info objects under the asset name "GameInfo/" plus the
 * character's name, which is where the lookups find them. They cover display names, the removal of
 * a second Global, and the caching of the current game info.
 */
#include "game/context/Global.h"

#include "engine/core/Engine.h"
#include "game/context/DataAssets.h"
#include "support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace game;

TEST(Global, DisplayNamesComeFromTheCharactersGameInfoAndNoCharacterGivesTovias)
{
    engine::Engine engine;
    for (auto [character, name] :
         {std::pair{CharacterId::Tovia, "トヴィア"}, std::pair{CharacterId::Quesse, "クエッセ"}})
    {
        auto info = std::make_shared<CharacterGameInfo>();
        info->DisplayName = name;
        engine.GetResources().RegisterAsset<CharacterGameInfo>(
            "GameInfo/" + std::string(CharacterName(character)), info);
    }
    EXPECT_EQ(Global::GetJpName(engine, CharacterId::Tovia), "トヴィア");
    EXPECT_EQ(Global::GetJpName(engine, CharacterId::None), "トヴィア");
    // A number outside the named characters falls back just as None does.
    EXPECT_EQ(Global::GetJpName(engine, static_cast<CharacterId>(12)), "トヴィア");
    EXPECT_EQ(Global::GetJpName(engine, CharacterId::Quesse), "クエッセ");
    try
    {
        // A named character with no game info is an error, unlike None: the lookup throws and
        // names the asset it wanted.
        Global::GetJpName(engine, CharacterId::Dalwen);
        ADD_FAILURE() << "a character whose game info is not loaded has no name to give";
    }
    catch (const DataAssetError& error)
    {
        EXPECT_NE(std::string(error.what()).find("GameInfo/Dalwen"), std::string::npos) << error.what();
    }
}

TEST(Global, SecondCopyRemovesItselfAndDefaultsComeFromNoLevel)
{
    testsupport::EngineFixture fixture("chalkdash-global"); // Global's start-up reads the save
    engine::Engine& engine = fixture.Engine();
    Global& first = engine.CreateObject("Global").AddComponent<Global>();
    // Held through a Ref, which turns false once the object is destroyed; a plain reference would
    // be left dangling by the removal.
    engine::Ref<engine::GameObject> second(engine.CreateObject("Global copy"));
    second->AddComponent<Global>();
    // The copy is expected to be gone after one tick; a step of zero runs it without advancing
    // time.
    engine.Tick(0.0);
    EXPECT_FALSE(second);
    EXPECT_EQ(Global::Instance(engine), &first);

    EXPECT_EQ(first.CurrentLevelInfo(), nullptr);
    EXPECT_EQ(first.LevelFileId(), 0);
    EXPECT_EQ(first.CurrentLevel(), 0);
    EXPECT_EQ(first.CurrentCharacter(), CharacterId::Tovia);
    EXPECT_EQ(first.CurrentBackground(), BackgroundId::School);
}

TEST(Global, GameInfoIsCachedUntilClearedAndNoneGivesNothing)
{
    engine::Engine engine;
    Global& global = engine.CreateObject("Global").AddComponent<Global>();
    auto tovia = std::make_shared<CharacterGameInfo>();
    tovia->CharacterTemplate = "first";
    engine.GetResources().RegisterAsset<CharacterGameInfo>("GameInfo/Tovia", tovia);
    EXPECT_EQ(global.CurrentGameInfo(), tovia.get());

    auto replacement = std::make_shared<CharacterGameInfo>();
    engine.GetResources().RegisterAsset<CharacterGameInfo>("GameInfo/Tovia", replacement);
    // The cache still points to the first object, which the local shared_ptr keeps alive although
    // its asset name now leads to the replacement.
    EXPECT_EQ(global.CurrentGameInfo(), tovia.get()) << "read once, then cached";
    global.SetCurrentGameInfo(nullptr);
    EXPECT_EQ(global.CurrentGameInfo(), replacement.get())
        << "a write of null makes the next read load again";

    LevelInfoObject none;
    none.Character = CharacterId::None;
    global.SetCurrentLevelInfo(&none);
    // Emptied once more, so that the null below comes from a new read for None and not from the
    // cached replacement.
    global.SetCurrentGameInfo(nullptr);
    EXPECT_EQ(global.CurrentGameInfo(), nullptr);
    // The level info is a local that is destroyed before the engine, so Global must let go of its
    // pointer first.
    global.SetCurrentLevelInfo(nullptr);
}

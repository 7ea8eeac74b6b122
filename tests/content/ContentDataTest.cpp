// The data content is built from (animator controllers, particle presets, the level map, the
// parallax layers, the characters' display names): the shipped files load and agree with the
// level list, and a missing or malformed file is reported by its name.
#include "content/kit/ContentData.h"

#include "content/Content.h"
#include "content/scenery/SceneryContent.h"
#include "content/screens/MapScreens.h"
#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "game/context/DataAssets.h"
#include "game/context/Global.h"
#include "support/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <set>
#include <string>

namespace
{

TEST(ContentData, EveryControllerInTheAnimFolderLoadsAndIsReadOnce)
{
    engine::Engine engine;
    auto& animation = engine.GetSubsystem<engine::AnimationSystem>();
    std::vector<std::string> controllers = engine.GetResources().ListFolder("Anim", {".json"});
    // A lower bound, so that new controllers need no edit here. Without it an empty listing would
    // let the loop below pass with nothing checked.
    ASSERT_GE(controllers.size(), 35u);
    for (const std::string& path : controllers)
    {
        SCOPED_TRACE(path);
        EXPECT_NO_THROW(animation.GetController(path));
        // Two lookups of one path have to compare equal, which a fresh object per call would not.
        EXPECT_EQ(animation.GetController(path), animation.GetController(path)) << "one object per path";
    }
}

// Compares the two sets of names in both directions, so a level without a spot and a spot without
// a level are both caught, each reported by name.
TEST(ContentData, TheLevelMapPlacesEveryEntryOfTheLevelListAndNothingElse)
{
    engine::Engine engine;
    content::RegisterAll(engine);
    const content::LevelMap& map = content::LoadLevelMap(engine);
    // Names gathered in the first loop for the reverse check in the second. Being a set, it does
    // not notice two entries that share a name.
    std::set<std::string> entries;
    for (const game::LevelInfoObject* entry :
         engine.GetResources().LoadAllAssets<game::LevelInfoObject>("LevelInfo"))
    {
        entries.insert(entry->Name);
        EXPECT_TRUE(map.spots.contains(entry->Name)) << entry->Name << " has no spot on the map";
    }
    for (const auto& [level, position] : map.spots)
        EXPECT_TRUE(entries.contains(level)) << "the map places \"" << level << "\", which no entry is named";
    // Compares addresses, not contents: the second call has to hand back the very object the first
    // one did.
    EXPECT_EQ(&content::LoadLevelMap(engine), &map) << "read once";
}

TEST(ContentData, DisplayNamesAreTheCharactersOwn)
{
    engine::Engine engine;
    content::RegisterAll(engine);
    // One row for each playable character. A renamed or added character needs its row changed here
    // as well as in the data.
    const std::pair<game::CharacterId, const char*> names[] = {
        {game::CharacterId::Tovia, "トヴィア"},    {game::CharacterId::Bellun, "ベルン"},
        {game::CharacterId::Corvi, "コルヴィ"},    {game::CharacterId::Dalwen, "ダルウェン"},
        {game::CharacterId::Fio, "フィオ"},        {game::CharacterId::Gilla, "ギラ"},
        {game::CharacterId::Hanvi, "ハンヴィ"},    {game::CharacterId::Iolet, "イオレット"},
        {game::CharacterId::Nivri, "ニヴリ"},      {game::CharacterId::Orlu, "オルル"},
        {game::CharacterId::Pelwin, "ペルウィン"}, {game::CharacterId::Quesse, "クエッセ"}};
    for (auto [character, name] : names)
        EXPECT_EQ(game::Global::GetJpName(engine, character), name) << game::CharacterName(character);
    // None has no name of its own and falls back to the one in the first row, so a caller gets a
    // printable name even without a character.
    EXPECT_EQ(game::Global::GetJpName(engine, game::CharacterId::None), "トヴィア");
}

TEST(ContentData, APresetIsReadWithItsDefaultsAndTheSameObjectComesBack)
{
    engine::Engine engine;
    const engine::ParticleSettings& puff = content::ParticlePreset(engine, "TapPuff");
    // Stops the test here if the count is wrong, since the next line reads element 0.
    ASSERT_EQ(puff.bursts.size(), 1u);
    EXPECT_EQ(puff.bursts[0].count, 12);
    EXPECT_EQ(puff.simulationSpace, engine::ParticleSimulationSpace::World);
    // White at 0.8 opacity: the colour and the alpha are checked together.
    EXPECT_EQ(puff.startColor, engine::Color::Hex(0xFFFFFF, 0.8f));
    EXPECT_FLOAT_EQ(puff.gravityModifier, 0.0f) << "a field the file leaves out keeps its default";
    // The same address on a second request shows that the reference stays good to hold while the
    // engine lives on in this test.
    EXPECT_EQ(&content::ParticlePreset(engine, "TapPuff"), &puff);
}

// A scratch asset folder holding one data file, to show how faults in it are reported.
struct BrokenFile
{
    const char* resource; // the file under test, without ".json"
    const char* text;     // nullptr: the file is absent
    const char* expected; // in the error's message, after the file's name
};

// Runs one body over a table of faults. A new kind of fault needs only a new row, as long as its
// resource is one that the body knows how to load.
class ContentDataFaults : public ::testing::TestWithParam<BrokenFile>
{
  protected:
    // A member, so each row gets its own folder and no file is left over from the row before.
    testsupport::ScratchDir assets{"chalkdash-content-data"};
};

TEST_P(ContentDataFaults, NameTheFileAndTheFault)
{
    const BrokenFile& broken = GetParam();
    // An output stream creates no folders, and a failed open would pass unnoticed here, leaving
    // the file absent when the row wanted it broken.
    std::filesystem::create_directories(assets.Path() / "Data");
    std::filesystem::path file = assets.Path() / (std::string(broken.resource) + ".json");
    // The stream is a temporary: it closes at the end of the statement, so the text is on disk
    // before the engine reads it.
    if (broken.text != nullptr)
        std::ofstream(file) << broken.text;
    // Rooted in the scratch folder, so the broken file is read and not the shipped one.
    engine::Engine engine(std::make_unique<engine::Resources>(assets.Path()));
    content::RegisterSceneryContent(engine);

    std::string resource = broken.resource;
    try
    {
        // Picks the call that makes the engine read the file under test. The parallax table has no
        // loader called directly here; its faults come out when the background object that uses it
        // is built.
        if (resource == content::PARTICLE_PRESETS)
            content::ParticlePreset(engine, "Puff");
        else if (resource == content::LEVEL_MAP)
            content::LoadLevelMap(engine);
        else
            engine.Instantiate("BG/School");
        // Reached only when nothing was thrown. An exception of another type is not caught below,
        // and the test framework then fails the test by itself.
        ADD_FAILURE() << "no error for " << file;
    }
    catch (const content::ContentDataError& error)
    {
        std::string message = error.what();
        // Searching backwards from position 0 can match only at the very start, so this asks for
        // the full path as the prefix of the message.
        EXPECT_EQ(message.rfind(file.string() + ": ", 0), 0u) << message;
        EXPECT_NE(message.find(broken.expected), std::string::npos) << message;
    }
}

// Each row is valid up to the one fault it is about, so an earlier check cannot answer for it. The
// row with the bad spot lists all twelve islands first, because a missing island is an error of
// its own; the last parallax row has the required six layers and leaves sortingOrder out of the
// sixth alone.
INSTANTIATE_TEST_SUITE_P(
    Files, ContentDataFaults,
    ::testing::Values(
        BrokenFile{content::PARTICLE_PRESETS, nullptr, "the data file is missing"},
        BrokenFile{content::PARTICLE_PRESETS, R"({"presets": {"Puff": )", "not valid JSON"},
        BrokenFile{content::PARTICLE_PRESETS, R"({"presets": {"Dust": {}}})", "no preset is named \"Puff\""},
        BrokenFile{content::PARTICLE_PRESETS, R"({"presets": {"Puff": {"sparkle": 1}}})",
                   "preset \"Puff\": \"sparkle\" is not a particle setting"},
        BrokenFile{content::PARTICLE_PRESETS, R"({"presets": {"Puff": {"startColor": "#FFF"}}})",
                   "colour \"#FFF\" is not #RRGGBB"},
        BrokenFile{content::PARTICLE_PRESETS, R"({"presets": {"Puff": {"maxParticles": "many"}}})",
                   "preset \"Puff\""},
        BrokenFile{content::LEVEL_MAP, R"({"islands": {}, "spots": {}})", "Tovia has no island"},
        BrokenFile{content::LEVEL_MAP,
                   R"({"islands": {"Tovia": [1, 2], "Bellun": [1, 2], "Corvi": [1, 2], "Dalwen": [1, 2],
                       "Fio": [1, 2], "Gilla": [1, 2], "Hanvi": [1, 2], "Iolet": [1, 2], "Nivri": [1, 2],
                       "Orlu": [1, 2], "Pelwin": [1, 2], "Quesse": [1, 2]}, "spots": {"Tovia_1": [3]}})",
                   "a position is [x, y]"},
        BrokenFile{content::PARALLAX_TABLE, nullptr, "the data file is missing"},
        BrokenFile{content::PARALLAX_TABLE, R"({"layers": []})", "lists 6 layers"},
        BrokenFile{
            content::PARALLAX_TABLE,
            R"({"layers": [{"y": 0, "drawMode": "tiled", "sortingLayer": "Background", "sortingOrder": 0},
                       {"y": 0, "drawMode": "tiled", "sortingLayer": "Background", "sortingOrder": 0},
                       {"y": 0, "drawMode": "tiled", "sortingLayer": "Background", "sortingOrder": 0},
                       {"y": 0, "drawMode": "tiled", "sortingLayer": "Background", "sortingOrder": 0},
                       {"y": 0, "drawMode": "tiled", "sortingLayer": "Background", "sortingOrder": 0},
                       {"y": 0, "drawMode": "tiled", "sortingLayer": "Foreground"}]})",
            "sortingOrder"}));

} // namespace

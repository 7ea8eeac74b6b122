// The pieces data asset as content authors write it: what a malformed file says, and that an
// entry without pieces keeps the common level template.
#include "content/action/LevelPieces.h"
#include "content/action/LevelTemplates.h"
#include "engine/core/Engine.h"
#include "game/run/DataAssets.h"
#include "game/run/LevelInfoObject.h"
#include "support/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
struct Case
{
    const char* text;
    const char* message;
};

void Write(const std::filesystem::path& p_file, const std::string& p_text)
{
    std::filesystem::create_directories(p_file.parent_path());
    std::ofstream(p_file) << p_text;
}
} // namespace

TEST(LevelPieces, AMalformedPiecesFileIsRefusedNamingTheEntryAndThePiece)
{
    const Case cases[] = {
        {"[1, 2]", "expected an object"},
        {"{\"Tovia_1\": ", "expected an object"},
        {"{\"Tovia_1\": {\"type\": \"ramp\"}}", "\"Tovia_1\": expected a list of pieces"},
        {"{\"Tovia_1\": [{\"on\": [1, 2]}]}", "piece 0 needs a \"type\""},
        {"{\"Tovia_1\": [{\"type\": \"spring\", \"on\": [1, 2]}]}", "unknown type \"spring\""},
        {"{\"Tovia_1\": [{\"type\": \"ramp\"}]}", "needs \"on\": [column, row]"},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"on\": [1]}]}", "needs \"on\": [column, row]"},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"on\": [1, 2]}, {\"type\": \"spikes\", \"on\": [\"a\", 2]}]}",
         "piece 1 needs \"on\""},
        {"{\"Tovia_1\": [{\"type\": \"spikes\", \"on\": [1, 2], \"angle\": 30}]}", "for ramps only"},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"on\": [1, 2], \"angle\": \"steep\"}]}", "\"angle\" is a number"},
    };
    for (const Case& c : cases)
    {
        testsupport::ScratchDir assets("level-pieces");
        Write(assets.Path() / "Data" / "level_pieces.json", c.text);
        engine::Engine engine(std::make_unique<engine::Resources>(assets.Path()));
        try
        {
            content::RegisterLevelPieces(engine);
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const game::DataAssetError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            EXPECT_NE(std::string(error.what()).find("Data/level_pieces"), std::string::npos) << error.what();
        }
    }
}

TEST(LevelPieces, OnlyAnEntryWithPiecesHasATemplateOfItsOwn)
{
    testsupport::ScratchDir assets("level-pieces-own");
    Write(assets.Path() / "Data" / "level_pieces.json", "{\"Tovia_2\": [{\"type\": \"ramp\", \"on\": [3, 4]}]}");
    engine::Engine engine(std::make_unique<engine::Resources>(assets.Path()));
    content::RegisterLevelPieces(engine);
    game::LevelInfoObject plain;
    plain.Name = "LevelInfo/Tovia_1";
    game::LevelInfoObject furnished;
    furnished.Name = "LevelInfo/Tovia_2";
    EXPECT_EQ(content::LevelTemplateFor(engine, &plain), content::LEVEL_TEMPLATE);
    EXPECT_EQ(content::LevelTemplateFor(engine, &furnished), content::LEVEL_TEMPLATE + "/Tovia_2");
    EXPECT_EQ(content::LevelTemplateFor(engine, nullptr), content::LEVEL_TEMPLATE) << "a level file run on its own";

    testsupport::ScratchDir none("level-pieces-none");
    engine::Engine bare(std::make_unique<engine::Resources>(none.Path()));
    content::RegisterLevelPieces(bare);
    EXPECT_EQ(content::LevelTemplateFor(bare, &furnished), content::LEVEL_TEMPLATE) << "no pieces file, no pieces";
}

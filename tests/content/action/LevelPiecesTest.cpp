// The pieces data asset as content authors write it: what a malformed file says, and that an
// entry without pieces keeps the common level template.
#include "content/action/LevelPieces.h"

#include "content/action/LevelTemplates.h"
#include "engine/core/Engine.h"
#include "game/context/DataAssets.h"
#include "game/context/LevelInfoObject.h"
#include "support/ScratchDir.h"

#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace
{
// One malformed file and the complaint it must draw; the loop in the first test turns each entry
// into a file on disk and a fresh engine.
struct Case
{
    const char* text;
    // Matched as a substring of the error text, so a case pins only the words that matter and
    // leaves the rest of the sentence free to change.
    const char* message;
};

// Puts an asset file where an engine rooted at the scratch directory will look for it.
void Write(const std::filesystem::path& p_file, const std::string& p_text)
{
    // An output stream does not create missing folders, so Data or Levels must exist first; a
    // folder that is already there is no error.
    std::filesystem::create_directories(p_file.parent_path());
    // The temporary stream closes at the end of this statement, so the text is on disk before an
    // engine reads it.
    std::ofstream(p_file) << p_text;
}
} // namespace

TEST(LevelPieces, AMalformedPiecesFileIsRefusedNamingTheEntryAndThePiece)
{
    // Pieces are counted from 0 in the messages, while rows are whole numbers from 1: row 0 and
    // row 1.5 draw the same complaint as a row left out. A file cut off mid-object reports the
    // same as one whose top level is a list.
    const Case cases[] = {
        {"[1, 2]", "expected an object"},
        {"{\"Tovia_1\": ", "expected an object"},
        {"{\"Tovia_1\": {\"type\": \"ramp\"}}", "\"Tovia_1\": expected a list of pieces"},
        {"{\"Tovia_1\": [{\"row\": 1, \"cell\": 0}]}", "piece 0 needs a \"type\""},
        {"{\"Tovia_1\": [{\"type\": \"spring\", \"row\": 1, \"cell\": 0}]}", "unknown type \"spring\""},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"cell\": 0}]}", "needs \"row\""},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"row\": 0, \"cell\": 0}]}", "needs \"row\""},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"row\": 1.5, \"cell\": 0}]}", "needs \"row\""},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"row\": 1, \"cell\": 0}, {\"type\": \"spikes\", \"row\": 2}]}",
         "piece 1 needs \"cell\""},
        {"{\"Tovia_1\": [{\"type\": \"spikes\", \"row\": 1, \"cell\": 0, \"angle\": 30}]}", "for ramps only"},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"row\": 1, \"cell\": 0, \"angle\": \"steep\"}]}",
         "\"angle\" is a number"},
        {"{\"Tovia_1\": [{\"type\": \"ramp\", \"row\": 1, \"cell\": 0, \"lift\": 1}]}", "for bumpers only"},
        {"{\"Tovia_1\": [{\"type\": \"bumper\", \"row\": 1, \"cell\": 0, \"lift\": 0.5}]}", "at least 1"},
    };
    for (const Case& c : cases)
    {
        // Declared before the engine, so the engine is destroyed first and the directory object
        // outlives it. The next case starts with new ones of both.
        testsupport::ScratchDir assets("level-pieces");
        Write(assets.Path() / "Data" / "level_pieces.json", c.text);
        engine::Engine engine(std::make_unique<engine::Resources>(assets.Path()));
        try
        {
            content::RegisterLevelPieces(engine);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << c.text;
        }
        catch (const game::DataAssetError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
            // Whatever the complaint, the message must also tell the author which data file it is
            // about.
            EXPECT_NE(std::string(error.what()).find("Data/level_pieces"), std::string::npos) << error.what();
        }
    }
}

TEST(LevelPieces, OnlyAnEntryWithPiecesHasATemplateOfItsOwn)
{
    testsupport::ScratchDir assets("level-pieces-own");
    Write(assets.Path() / "Data" / "level_pieces.json",
          "{\"Tovia_2\": [{\"type\": \"ramp\", \"row\": 1, \"cell\": 0}]}");
    engine::Engine engine(std::make_unique<engine::Resources>(assets.Path()));
    content::RegisterLevelPieces(engine);
    game::LevelInfoObject plain;
    plain.Name = "LevelInfo/Tovia_1";
    game::LevelInfoObject furnished;
    furnished.Name = "LevelInfo/Tovia_2";
    EXPECT_EQ(content::LevelTemplateFor(engine, &plain), content::LEVEL_TEMPLATE);
    // The file's key is the entry's name without its "LevelInfo/" prefix, and that key becomes the
    // suffix of the template's name.
    EXPECT_EQ(content::LevelTemplateFor(engine, &furnished), content::LEVEL_TEMPLATE + "/Tovia_2");
    EXPECT_EQ(content::LevelTemplateFor(engine, nullptr), content::LEVEL_TEMPLATE)
        << "a level file run on its own";

    // The same furnished entry against an engine with no pieces file: the name alone earns no
    // template, it has to be listed in the data.
    testsupport::ScratchDir none("level-pieces-none");
    engine::Engine bare(std::make_unique<engine::Resources>(none.Path()));
    content::RegisterLevelPieces(bare);
    EXPECT_EQ(content::LevelTemplateFor(bare, &furnished), content::LEVEL_TEMPLATE)
        << "no pieces file, no pieces";
}

TEST(LevelPieces, APieceStandsOnTheCellOfTheRowItNamesAndAMissingRowOrCellIsRefused)
{
    // Rows in start order: (3..5, 4), (8, 2) and (9..10, 4): a gap splits a height into two rows.
    testsupport::ScratchDir assets("level-pieces-rows");
    std::string level =
        "<Level id=\"1\" oneStar=\"1\" twoStar=\"2\" threeStar=\"3\" width=\"20\" height=\"12\"><Objects>";
    // Cells are written out of order on purpose, so row numbers have to come from positions and
    // not from the order in the file.
    for (auto [x, y] : {std::pair{9, 4}, {3, 4}, {4, 4}, {8, 2}, {5, 4}, {10, 4}})
        level += "<Object type=\"platform\"><Position x=\"" + std::to_string(x) + "\" y=\"" +
                 std::to_string(y) + "\"/></Object>";
    Write(assets.Path() / "Levels" / "level1.xml", level + "</Objects></Level>");
    Write(assets.Path() / "Data" / "level_pieces.json",
          "{\"Tovia_1\": [{\"type\": \"ramp\", \"row\": 1, \"cell\": -1}, {\"type\": \"spikes\", \"row\": 2, "
          "\"cell\": 0},"
          " {\"type\": \"ramp\", \"row\": 3, \"cell\": 1}, {\"type\": \"bumper\", \"row\": 3, \"cell\": 0},"
          " {\"type\": \"bumper\", \"row\": 2, \"cell\": 0, \"lift\": 1.5}],"
          " \"Tovia_2\": [{\"type\": \"ramp\", \"row\": 4, \"cell\": 0}],"
          " \"Tovia_3\": [{\"type\": \"spikes\", \"row\": 2, \"cell\": -2}]}");
    engine::Engine engine(std::make_unique<engine::Resources>(assets.Path()));
    engine.GetResources().RegisterTemplate(content::LEVEL_TEMPLATE, [](engine::GameObject&) {});
    engine.GetResources().RegisterTemplate(content::LEVEL_RAMP, [](engine::GameObject&) {});
    for (const char* name : {"Tovia_1", "Tovia_2", "Tovia_3"})
    {
        auto entry = std::make_shared<game::LevelInfoObject>();
        entry->Name = std::string("LevelInfo/") + name;
        entry->LevelFileId = 0;
        engine.GetResources().RegisterAsset<game::LevelInfoObject>(entry->Name, entry);
    }
    // This must succeed although Tovia_2 and Tovia_3 name places that do not exist: rows and cells
    // are checked against the level only when a template is instantiated, further down.
    content::RegisterLevelPieces(engine);
    // Only where the pieces stand is under test here, not their art.
    engine.GetResources().RegisterTemplate(content::LEVEL_SPIKES, [](engine::GameObject&) {});
    // Given after RegisterLevelPieces, so the empty builders for spikes and bumper are the last
    // ones registered under their names.
    engine.GetResources().RegisterTemplate(content::LEVEL_BUMPER, [](engine::GameObject&) {});

    engine::GameObject& built = engine.Instantiate(content::LEVEL_TEMPLATE + "/Tovia_1");
    engine::Transform* pieces = built.GetTransform().Find("Pieces");
    // Fatal checks, because the lines below dereference the pointer and index five children.
    ASSERT_NE(pieces, nullptr);
    ASSERT_EQ(pieces->ChildCount(), 5u);
    // Cell (x, y) of a 12-row file: x 1.5 x, its top at (y - 6.5) x 1.5 + 0.75; ramps are 0.6 tall,
    // spikes 0.7; a bumper (2.0 tall) hangs 1.1 over its cell unless it says another lift.
    const engine::Vec3 expected[] = {{7.5f, -2.7f, 0.0f},
                                     {12.0f, -5.65f, 0.0f},
                                     {15.0f, -2.7f, 0.0f},
                                     {13.5f, -0.9f, 0.0f},
                                     {12.0f, -3.5f, 0.0f}};
    // Children are compared in the order the data lists them. The first, a ramp at row 1, cell -1,
    // counts from the row's end to x 5: 5 x 1.5 = 7.5 across, and a top at (4 - 6.5) x 1.5 + 0.75
    // = -3, plus half of 0.6, gives -2.7. The last, a bumper on row 2 with lift 1.5, stands at -6
    // + 1.5 + 1 = -3.5.
    for (size_t i = 0; i < 5; ++i)
    {
        engine::Vec3 at = pieces->GetChild(i).LocalPosition();
        EXPECT_NEAR(at.x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(at.y, expected[i].y, 1e-4f) << i;
    }
    // Tovia_2 asks for row 4 of three; Tovia_3 asks for the second cell from the end of a row that
    // has one.
    for (const char* name : {"Tovia_2", "Tovia_3"})
    {
        try
        {
            engine.Instantiate(content::LEVEL_TEMPLATE + "/" + name);
            ADD_FAILURE() << name << " built";
        }
        catch (const game::DataAssetError& error)
        {
            EXPECT_NE(std::string(error.what()).find(name), std::string::npos) << error.what();
        }
    }
}

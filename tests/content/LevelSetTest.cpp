// The shipped level set: every entry of the level list names a level file that the game's loader
// reads and builds, with one start on the floor and star targets its pods can reach.
#include "content/action/ActionWorld.h"
#include "content/action/LevelPieces.h"
#include "content/action/LevelTemplates.h"
#include "engine/core/Engine.h"
#include "engine/render/SpriteRenderer.h"
#include "game/context/DataAssets.h"
#include "game/context/Global.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"

#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

namespace
{
// Twelve characters with three stages each. Adding a level means changing this number too.
constexpr size_t LEVEL_ENTRIES = 36;

// Gives each test a fresh engine with the level list loaded and a loader set to the shared
// template and pieces. Tests choose a level through the context and build it with the loader.
class LevelSetTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        actiontest::PrepareActionWorld(engine);
        // The list is kept as a member because the tests walk its entries, which are held by
        // pointer.
        list = game::DataAssets::LoadLevelList(engine);
        game::DataAssets::LoadCharacterInfos(engine);
        // Disabled: the builder only needs the chosen entry, not the context's start-up.
        global = &engine.CreateObject("Global").AddComponent<game::Global>();
        global->SetEnabled(false);
        loader = &engine.CreateObject("Loader").AddComponent<game::LevelMapLoader>();
        loader->SetLevelTemplate(content::LEVEL_TEMPLATE);
        loader->SetPod(content::LEVEL_POD);
        loader->SetPlatform(content::LEVEL_PLATFORM);
        loader->SetIdolBomb(content::LEVEL_BOMB);
    }

    // Declared first and so destroyed last, after the list and the pointers to components that
    // live in it.
    engine::Engine engine;
    game::LevelList list;
    game::Global* global = nullptr;
    game::LevelMapLoader* loader = nullptr;
};

// Names an entry in failure messages by both its name and its file id, since the loader is asked
// by id.
std::string Label(const game::LevelInfoObject& p_entry)
{
    return p_entry.Name + " (file id " + std::to_string(p_entry.LevelFileId) + ")";
}
} // namespace

TEST_F(LevelSetTest, EveryEntryLoadsBuildsAndCanEarnItsStars)
{
    ASSERT_EQ(list.Levels.size(), LEVEL_ENTRIES);
    // The object types a level file may use. A misspelt type would otherwise show up only as a
    // piece missing from the level.
    const std::set<std::string> known = {"start", "pod", "blackhole", "bomb", "platform"};
    engine::GameObject& world = engine.CreateObject("World");
    for (const game::LevelInfoObject* entry : list.Levels)
    {
        SCOPED_TRACE(Label(*entry));
        game::Stage stage = loader->LoadLevelInfo(entry->LevelFileId);
        // File ids count from 0 and the numbers inside the files from 1: file id 0 has to hold
        // level 1. A copied file whose number was not changed fails here.
        EXPECT_EQ(stage.id, entry->LevelFileId + 1) << "the file carries its own number";
        // The loop below dereferences the optional, so the test has to stop here when it is empty.
        ASSERT_TRUE(stage.objects.has_value());
        EXPECT_GT(stage.width, 0.0f);
        EXPECT_GT(stage.height, 0.0f);

        int starts = 0;
        for (const game::Object& object : *stage.objects)
        {
            ASSERT_TRUE(object.type.has_value());
            EXPECT_TRUE(known.count(*object.type)) << "unknown type " << *object.type;
            ASSERT_TRUE(object.position.has_value()) << *object.type << " without a position";
            // Positions are in grid cells, as is the width: 0 is allowed, the width itself is not,
            // because the goal stands there.
            EXPECT_GE(object.position->x, 0.0f) << *object.type << " left of the start";
            EXPECT_LT(object.position->x, stage.width) << *object.type << " past the goal";
            if (*object.type == "start")
            {
                ++starts;
                // Turns the cell into a world position the way the loader does, with half the
                // stage's height as the offset, so the floor can be compared in world units.
                engine::Vec3 at = game::LevelMapLoader::GridToActualPosition(
                    object.position->x, object.position->y, 0.0f, stage.height / 2.0f);
                EXPECT_LT(at.y, content::FLOOR_TOP + 1.0f) << "the lead starts on the floor";
                EXPECT_GT(at.y, content::FLOOR_TOP) << "the lead starts above the floor";
            }
        }
        // Checked after the loop, so both a missing start and a second one fail.
        EXPECT_EQ(starts, 1);

        int pods = stage.getTotalObjects("pod");
        // The targets must rise strictly from at least 1, so no two star ratings can be earned by
        // the same count.
        EXPECT_GT(stage.oneStar, 0);
        EXPECT_LT(stage.oneStar, stage.twoStar);
        EXPECT_LT(stage.twoStar, stage.threeStar);
        EXPECT_LE(stage.threeStar, pods) << "three stars must be reachable";
        // With 10 pods the third star has to ask for 6 to 10 of them: 5 doubled is 10, which is
        // not more than 10.
        EXPECT_GT(stage.threeStar * 2, pods) << "three stars ask for most of the runners";

        // Built as the action screen builds it, with the entry's character for its distractions.
        global->SetCurrentLevelInfo(entry);
        // Clears the game info, so the level entry alone is set in the context for this build.
        global->SetCurrentGameInfo(nullptr);
        game::Level& level = loader->GenerateLevel(world.GetTransform(), stage);
        // The built level must agree with the parsed file: the pods, the top target, and the goal
        // at the stage's width in cells times the cell size.
        EXPECT_EQ(level.GetPodCount(), pods);
        EXPECT_EQ(level.ThreeStarTarget, stage.threeStar);
        EXPECT_FLOAT_EQ(level.GoalX(), stage.width * game::LevelMapLoader::m_Size);
        // Each level is built under the same parent, so it is removed before the next one.
        engine.Destroy(level.GetGameObject());
    }
}

// Uses two loaders on purpose. One reads the whole list first and then looks levels up in it; the
// fixture's loader has not read the list and finds the file from the id alone. Both must arrive at
// the same level for each entry.
TEST_F(LevelSetTest, TheSortedListAndTheResourceRuleNameTheSameFiles)
{
    game::LevelMapLoader& listed = engine.CreateObject("Listed").AddComponent<game::LevelMapLoader>();
    listed.LoadLevels();
    ASSERT_TRUE(listed.XmlLevels().has_value());
    // Catches a level file that no entry names, which the test over the entries cannot see.
    EXPECT_EQ(listed.XmlLevels()->size(), LEVEL_ENTRIES) << "one file per entry, no strays";
    for (const game::LevelInfoObject* entry : list.Levels)
        EXPECT_EQ(listed.LoadLevelInfo(entry->LevelFileId).id, loader->LoadLevelInfo(entry->LevelFileId).id)
            << Label(*entry);
}

TEST_F(LevelSetTest, EachStageOfACharacterIsAStepUp)
{
    // Keyed by character, then by stage. Two entries with the same character and stage would
    // overwrite each other and show up as a size below 3.
    std::map<game::CharacterId, std::map<int, game::Stage>> stages;
    for (const game::LevelInfoObject* entry : list.Levels)
        stages[entry->Character][entry->LevelId] = loader->LoadLevelInfo(entry->LevelFileId);
    // Points into the map above, which stays unchanged during the loop, so the pointer remains
    // valid.
    const game::Stage* previousFirst = nullptr;
    for (const auto& [character, byStage] : stages)
    {
        ASSERT_EQ(byStage.size(), 3u) << game::CharacterName(character);
        // Starts at 1 because each stage is compared with the one before. The lookups throw if the
        // stages are not numbered 0, 1 and 2.
        for (int stage = 1; stage < 3; ++stage)
        {
            const game::Stage& before = byStage.at(stage - 1);
            const game::Stage& after = byStage.at(stage);
            EXPECT_GT(after.getTotalObjects("pod"), before.getTotalObjects("pod"))
                << game::CharacterName(character) << " stage " << stage;
            // The width may stay the same from stage to stage, while the pods and the top target
            // must grow.
            EXPECT_GE(after.width, before.width) << game::CharacterName(character) << " stage " << stage;
            EXPECT_GT(after.threeStar, before.threeStar)
                << game::CharacterName(character) << " stage " << stage;
        }
        // A character may open below the last level of the one before, never below its opening.
        const game::Stage& first = byStage.at(0);
        // The first character has no predecessor to be compared with. The rest follow in the order
        // of the character ids, the order in which the map is walked.
        if (previousFirst != nullptr)
        {
            EXPECT_GT(first.threeStar, previousFirst->threeStar) << game::CharacterName(character);
        }
        previousFirst = &first;
    }
}

// For each level with a template of its own, builds the level and looks for a platform cell that
// carries each decorative piece. Template and level file are separate, so moving a platform in one
// without the other shows up here.
TEST_F(LevelSetTest, EveryPieceOfAnEntryStandsOnAPlatformOfItsLevelFile)
{
    engine::GameObject& world = engine.CreateObject("World");
    int withPieces = 0;
    for (const game::LevelInfoObject* entry : list.Levels)
    {
        // Gives the shared template back when the entry has no pieces of its own; such a level has
        // nothing to check.
        std::string own = content::LevelTemplateFor(engine, entry);
        if (own == content::LEVEL_TEMPLATE)
            continue;
        SCOPED_TRACE(Label(*entry));
        ++withPieces;
        global->SetCurrentLevelInfo(entry);
        global->SetCurrentGameInfo(nullptr);
        // Must be set before the level is generated, since the pieces come with the template.
        loader->SetLevelTemplate(own);
        game::Level& level = loader->GenerateLevel(world.GetTransform(), entry->LevelFileId);
        engine::Transform* pieces = level.GetTransform().Find("Pieces");
        ASSERT_NE(pieces, nullptr);
        ASSERT_GT(pieces->ChildCount(), 0);
        for (engine::Transform* piece : pieces->Children())
        {
            // Measures what is drawn, not colliders, so a piece that looks afloat fails even if
            // its collider fits.
            engine::Bounds art = piece->GetComponent<engine::SpriteRenderer>()->GetBounds();
            // A bumper hangs over its cell with room beneath for a runner (0.8 tall) to pass.
            bool bumper = piece->GetGameObject().CompareTag("Collider");
            bool standing = false;
            for (engine::Transform* child : level.GetTransform().Children())
            {
                // Skips the holder of the pieces, which cannot support itself, and children
                // without a picture, which have no bounds to measure.
                if (child->GetGameObject().GetName() == "Pieces" ||
                    child->GetComponent<engine::SpriteRenderer>() == nullptr)
                    continue;
                engine::Bounds block = child->GetComponent<engine::SpriteRenderer>()->GetBounds();
                // A cell under the piece's centre whose top is the piece's foot (not a pod).
                bool under = std::abs(block.center.x - art.center.x) < 0.01f;
                // Positive when there is air between the block's top and the piece's foot,
                // negative when they overlap.
                float gap = art.Min().y - block.Max().y;
                // A bumper needs more than 0.9, which leaves a 0.8 tall runner 0.1 to spare, and
                // less than 2.0 to belong to this cell. Other pieces must touch, within 0.01 for
                // rounding.
                bool onTop = bumper ? gap > 0.9f && gap < 2.0f : std::abs(gap) < 0.01f;
                // One fitting block is enough, so later children cannot undo a match. A pod could
                // line up by chance but carries nothing.
                standing = standing || (under && onTop && !child->GetGameObject().CompareTag("Pod"));
            }
            EXPECT_TRUE(standing) << piece->GetGameObject().GetName() << " at (" << art.center.x << ", "
                                  << art.center.y << ") stands (or hangs) over no platform";
        }
        engine.Destroy(level.GetGameObject());
        engine.Tick(0.02);
    }
    loader->SetLevelTemplate(content::LEVEL_TEMPLATE);
    // The loop skips levels without their own template, so it could pass without having checked
    // one.
    EXPECT_GT(withPieces, 0) << "some levels carry pieces of their own";
}

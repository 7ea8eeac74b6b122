// Building a Stage into the world: placement on the grid, the start point, the goal anchor, the
// ceiling, the object types, and the errors of a bad template or file.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/context/Global.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"

#include <gtest/gtest.h>

using namespace game;
using engine::Vec3;

namespace
{
// A 2 x 1 unit sprite centred on its object.
engine::SpritePtr WideSprite()
{
    // Created once and shared by all tests of the process. The 200 x 100 pixels make 2 x 1 units.
    static engine::SpritePtr sprite =
        engine::Sprite::Create(engine::Texture::FromImage(engine::Image(200, 100), "wide"));
    return sprite;
}

void AddSprite(engine::GameObject& p_object)
{
    p_object.AddComponent<engine::SpriteRenderer>(WideSprite());
}

// A null type leaves the field unset, as in a level entry that has no type at all.
Object Entry(const char* p_type, float p_x, float p_y)
{
    Object object;
    if (p_type != nullptr)
        object.type = p_type;
    object.position = Position{p_x, p_y};
    return object;
}

class LevelBuilderTest : public ::testing::Test
{
  protected:
    // Registers the templates under the names the loader is given, then creates the objects a
    // build needs: Global, a parent for the level, and the loader. Nothing is built here; each
    // test calls GenerateLevel itself.
    void SetUp() override
    {
        engine::Resources& resources = m_engine.GetResources();
        // Frame with the start anchor 4 units left of the root; the ceiling 7 units up.
        resources.RegisterTemplate(
            "Test/Level",
            [](engine::GameObject& p_root)
            {
                Level& level = p_root.AddComponent<Level>();
                // Stays in place only when the stage has no start entry, so it must differ from
                // every grid position the tests expect.
                level.StartPosition = {1.0f, 2.0f, 0.0f};
                engine::Engine& engine = p_root.GetEngine();
                // The creation order matters. Frame is the root's child 0 and Ceiling its child 1,
                // and the goal is child 1 of Frame; Created and the goal checks rely on these
                // indices.
                engine::GameObject& frame = engine.CreateObject("Frame", &p_root.GetTransform());
                engine::GameObject& start = engine.CreateObject("Start", &frame.GetTransform());
                start.GetTransform().SetLocalPosition({-4.0f, 0.0f, 0.0f});
                AddSprite(start);
                engine::GameObject& goal = engine.CreateObject("Goal", &frame.GetTransform());
                AddSprite(goal);
                engine::GameObject& ceiling = engine.CreateObject("Ceiling", &p_root.GetTransform());
                ceiling.GetTransform().SetLocalPosition({0.0f, 7.0f, 0.0f});
                auto& box = ceiling.AddComponent<engine::BoxCollider2D>();
                box.SetSize({1.0f, 0.5f});
                level.m_Ceiling = &box;
            });
        // The lambdas capture the name pointer by value. It points to a string literal, so it is
        // still good when a template is built long after the loop.
        for (const char* name : {"Test/Pod", "Test/Platform", "Test/Bomb", "Test/Distraction"})
            resources.RegisterTemplate(name,
                                       [name](engine::GameObject& p_root)
                                       {
                                           if (std::string(name) == "Test/Pod")
                                               p_root.SetTag("Pod");
                                           // A rotation other than zero shows whether the builder
                                           // keeps the template's own when it places an object.
                                           p_root.GetTransform().SetLocalRotation(15.0f);
                                           AddSprite(p_root);
                                       });
        auto info = std::make_shared<CharacterGameInfo>();
        // The distraction's template comes from the character's game info, while the other three
        // are set on the loader.
        info->DistractionTemplate = "Test/Distraction";
        // Only Tovia gets a game info, so a build for another character has none to find.
        resources.RegisterAsset<CharacterGameInfo>("GameInfo/Tovia", info);

        m_engine.CreateObject("Global").AddComponent<Global>();
        m_world = &m_engine.CreateObject("World");
        // The parent is away from the origin, so mixing up local and world positions gives wrong
        // numbers.
        m_world->GetTransform().SetPosition({10.0f, 0.0f, 0.0f});
        m_loader = &m_engine.CreateObject("Loader").AddComponent<LevelMapLoader>();
        m_loader->SetLevelTemplate("Test/Level");
        m_loader->SetPod("Test/Pod");
        m_loader->SetPlatform("Test/Platform");
        m_loader->SetIdolBomb("Test/Bomb");
    }

    // The defaults give 20 columns and 10 rows. The three star targets differ, so a mix-up between
    // them is noticed.
    Stage MakeStage(std::vector<Object> p_objects, float p_width = 20.0f, float p_height = 10.0f)
    {
        Stage stage;
        stage.width = p_width;
        stage.height = p_height;
        stage.oneStar = 2;
        stage.twoStar = 4;
        stage.threeStar = 6;
        stage.objects = std::move(p_objects);
        return stage;
    }

    // The objects the builder added after the template's own two children.
    static std::vector<engine::Transform*> Created(Level& p_level)
    {
        const auto& children = p_level.GetTransform().Children();
        // Skips Frame and Ceiling. A further child in the template would need a larger offset
        // here.
        return {children.begin() + 2, children.end()};
    }

    // Outlives the pointers below, whose objects it holds.
    engine::Engine m_engine;
    engine::GameObject* m_world = nullptr;
    LevelMapLoader* m_loader = nullptr;
};

void ExpectNear(Vec3 p_actual, Vec3 p_expected, const std::string& p_what)
{
    EXPECT_NEAR(p_actual.x, p_expected.x, 1e-4f) << p_what;
    EXPECT_NEAR(p_actual.y, p_expected.y, 1e-4f) << p_what;
    EXPECT_NEAR(p_actual.z, p_expected.z, 1e-4f) << p_what;
}
} // namespace

TEST(GridToActualPosition, CellsRightOfTheOriginAndRowsCentredOnZero)
{
    // A cell is 1.5 units wide and high, and stageY is half the height in rows. So x = origin +
    // 1.5 * column and y = 1.5 * (row - stageY - 0.5): row 1 with stageY 5 gives 1.5 * -4.5 =
    // -6.75, and row 10 gives 6.75.
    struct Case
    {
        float x, y, origin, stageY;
        Vec3 expected;
    } cases[] = {
        {0, 1, 0, 5, {0, -6.75f, 0}}, // height 10: row 1 is the lowest
        {4, 10, 0, 5, {6, 6.75f, 0}}, // row 10 the highest
        {0, 1, 3.5f, 5, {3.5f, -6.75f, 0}},
        {2.5f, 5.5f, -1, 5, {2.75f, 0, 0}}, // fractions scale the same way
        {0, 0, 0, 0, {0, -0.75f, 0}},
    };
    for (const Case& c : cases)
        ExpectNear(LevelMapLoader::GridToActualPosition(c.x, c.y, c.origin, c.stageY), c.expected,
                   "grid " + std::to_string(c.x) + "," + std::to_string(c.y));
}

TEST_F(LevelBuilderTest, ObjectsLandOnTheGridFromTheStartAnchorInFileOrder)
{
    // Seven entries, of which four create something. Types are matched with case, and a
    // "blackhole" becomes the character's distraction.
    Level& level = m_loader->GenerateLevel(
        m_world->GetTransform(),
        MakeStage({Entry("pod", 0, 1), Entry("platform", 4, 10), Entry("bomb", 2, 3),
                   Entry("blackhole", 1, 2), Entry("Pod", 5, 5), Entry(nullptr, 5, 5), Entry("ramp", 5, 5)}));
    EXPECT_EQ(&level.GetTransform().Parent()->GetGameObject(), m_world);
    // The start anchor sits at world x 10 - 4 = 6.
    auto created = Created(level);
    ASSERT_EQ(created.size(), 4u) << "\"Pod\", a missing type and unknown types create nothing";
    const char* names[] = {"Pod", "Platform", "Bomb", "Distraction"};
    // Each x is 6 + 1.5 * column, so the bomb in column 2 stands at 9. Its row 3 gives 1.5 * (3 -
    // 5.5) = -3.75.
    Vec3 positions[] = {{6, -6.75f, 0}, {12, 6.75f, 0}, {9, -3.75f, 0}, {7.5f, -5.25f, 0}};
    for (size_t i = 0; i < created.size(); ++i)
    {
        EXPECT_EQ(created[i]->GetGameObject().GetName(), names[i]);
        ExpectNear(created[i]->Position(), positions[i], names[i]);
        EXPECT_FLOAT_EQ(created[i]->Rotation(), 15.0f) << "the template's rotation stays";
    }
    // The entry "Pod" is not counted either.
    EXPECT_EQ(level.GetPodCount(), 1);
    EXPECT_EQ(level.OneStarTarget, 2);
    EXPECT_EQ(level.TwoStarTarget, 4);
    EXPECT_EQ(level.ThreeStarTarget, 6);
    // The goal lies the stage's width to the right of the start anchor: 20 cells of 1.5 units are
    // 30.
    EXPECT_FLOAT_EQ(level.GoalX(), 6.0f + 30.0f);
}

TEST_F(LevelBuilderTest, TheLastStartWinsAndNoStartKeepsTheTemplatesPoint)
{
    Level& two = m_loader->GenerateLevel(
        m_world->GetTransform(), MakeStage({Entry("start", 1, 1), Entry("pod", 3, 3), Entry("start", 2, 6)}));
    // Column 2, row 6: x is 6 + 3 = 9 and y is 1.5 * 0.5 = 0.75. The first start at column 1
    // leaves no trace.
    ExpectNear(two.StartPosition, {9, 0.75f, 0}, "second start");
    EXPECT_EQ(Created(two).size(), 1u) << "a start creates nothing";

    Level& none = m_loader->GenerateLevel(m_world->GetTransform(), MakeStage({Entry("pod", 3, 3)}));
    ExpectNear(none.StartPosition, {1, 2, 0}, "template value");
}

TEST_F(LevelBuilderTest, TheCeilingSpansTheTemplateAfterTheGoalMovedNotTheCreatedObjects)
{
    // Width 20 moves the goal anchor to 6 + 30 = 36; a pod far beyond must not widen the ceiling.
    Level& level = m_loader->GenerateLevel(m_world->GetTransform(), MakeStage({Entry("pod", 60, 5)}));
    engine::BoxCollider2D& ceiling = *level.m_Ceiling;
    // Sprites span [5, 7] and [35, 37]; the other objects add the root at x 10.
    ExpectNear(ceiling.GetTransform().Position(), {21, 7, 0}, "ceiling centre keeps its own y");
    EXPECT_FLOAT_EQ(ceiling.Size().x, 32.0f);
    // Only the width changes; the height is the template's.
    EXPECT_FLOAT_EQ(ceiling.Size().y, 0.5f);
    ExpectNear(level.GetTransform().GetChild(0).GetChild(1).Position(), {36, 0, 0}, "goal anchor");
}

TEST_F(LevelBuilderTest, WidthZeroPutsTheGoalOnTheStartAnchor)
{
    // An empty object list is valid and builds a level without objects. With no width to add, the
    // goal stays at the anchor's x of 6.
    Level& level = m_loader->GenerateLevel(m_world->GetTransform(), MakeStage({}, 0.0f));
    EXPECT_FLOAT_EQ(level.GoalX(), 6.0f);
    EXPECT_FLOAT_EQ(level.GetTransform().GetChild(0).GetChild(1).Position().y, 0.0f);
}

TEST_F(LevelBuilderTest, BadTemplatesAndFilesStopTheBuild)
{
    // The bomb has a type but no position. Unlike an entry without a type, which is skipped, this
    // stops the build.
    Stage noPosition =
        MakeStage({Entry("pod", 1, 1), Object{std::string("bomb"), std::nullopt, std::nullopt}});
    EXPECT_THROW(m_loader->GenerateLevel(m_world->GetTransform(), noPosition), std::runtime_error);

    Stage noList = MakeStage({});
    // A stage with no list at all is an error, unlike one whose list is empty.
    noList.objects.reset();
    EXPECT_THROW(m_loader->GenerateLevel(m_world->GetTransform(), noList), std::runtime_error);

    // This template has a Level but no Frame, so there are no start and goal anchors to build
    // from.
    m_engine.GetResources().RegisterTemplate("Test/Frameless", [](engine::GameObject& p_root)
                                             { p_root.AddComponent<Level>(); });
    m_loader->SetLevelTemplate("Test/Frameless");
    EXPECT_THROW(m_loader->GenerateLevel(m_world->GetTransform(), MakeStage({})), std::runtime_error);

    // Back to the good template, so the next error can come only from the character's game info.
    m_loader->SetLevelTemplate("Test/Level");
    LevelInfoObject bellun;
    bellun.Character = CharacterId::Bellun;
    Global::Instance(m_engine)->SetCurrentLevelInfo(&bellun);
    // With no current game info, the build depends on one for the level's character, and none is
    // registered for Bellun.
    Global::Instance(m_engine)->SetCurrentGameInfo(nullptr);
    EXPECT_THROW(m_loader->GenerateLevel(m_world->GetTransform(), MakeStage({})), std::runtime_error)
        << "no game info for the character";
    // The level info is a local variable while the engine lives on in the fixture, so the pointer
    // is cleared before the variable goes.
    Global::Instance(m_engine)->SetCurrentLevelInfo(nullptr);
}

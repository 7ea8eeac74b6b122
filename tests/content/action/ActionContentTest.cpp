// The action screen's level pieces and level files, built from the real assets.
#include "content/action/ActionContent.h"

#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "content/action/ActionView.h"
#include "content/action/ActionWorld.h"
#include "content/action/LevelTemplates.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "game/common/GameTypes.h"
#include "game/context/DataAssets.h"
#include "game/context/Global.h"
#include "game/drawing/WorldCanvas.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/level/Floor.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/Pod.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/scenery/CameraController.h"
#include "game/screens/Results.h"
#include "game/screens/ScreensTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// Prepares the action world without loading the screen, so templates can be built one at a time.
class ActionContentTest : public ::testing::Test
{
  protected:
    void SetUp() override { actiontest::PrepareActionWorld(engine); }
    engine::Engine engine;
};
} // namespace

TEST_F(ActionContentTest, TheLevelTemplateHasItsFrameWallsFloorAndCeiling)
{
    engine::GameObject& root = engine.Instantiate(content::LEVEL_TEMPLATE);
    auto* level = root.GetComponent<game::Level>();
    ASSERT_NE(level, nullptr);
    // The next line takes child 0, so there must be one.
    ASSERT_GE(root.GetTransform().ChildCount(), 1u);
    EXPECT_GE(root.GetTransform().GetChild(0).ChildCount(), 2u) << "start and goal anchors";
    engine::Transform* walls = root.GetTransform().Find("Walls");
    ASSERT_NE(walls, nullptr);
    auto* floor = walls->GetGameObject().GetComponentInChildren<game::Floor>();
    ASSERT_NE(floor, nullptr);
    // The lines below go through this reference, so an unset one has to end the test here.
    ASSERT_TRUE(floor->m_SolidFloor);
    EXPECT_EQ(floor->m_SolidFloor->GetGameObject().GetTag(), "Floor");
    // The scene test further down checks bit 9 of the camera's mask, so a change of this layer
    // number concerns both.
    EXPECT_EQ(floor->m_SolidFloor->GetGameObject().GetLayer(), 9);
    ASSERT_TRUE(level->m_Ceiling);
    // The ceiling's position less 0.5 must still clear the greatest half height the view can take,
    // or the ceiling could come into sight on a squarer screen.
    EXPECT_GT(level->m_Ceiling->GetTransform().Position().y - 0.5f, content::ACTION_VIEW_MAX_HALF_HEIGHT)
        << "above the tallest view";
}

// Checks which pieces block a runner and which only notice one. Pod and bomb are triggers, so a
// runner passes through them; the platform is solid and keeps the ground tag on a child for its
// top alone.
TEST_F(ActionContentTest, ThePodIsATaggedTriggerWithItsPopAnimation)
{
    engine::GameObject& pod = engine.Instantiate(content::LEVEL_POD);
    EXPECT_EQ(pod.GetTag(), "Pod");
    ASSERT_NE(pod.GetComponent<game::Pod>(), nullptr);
    auto* trigger = pod.GetComponent<engine::Collider2D>();
    ASSERT_NE(trigger, nullptr);
    EXPECT_TRUE(trigger->IsTrigger());
    auto* animator = pod.GetComponent<engine::Animator>();
    ASSERT_NE(animator, nullptr);
    // The parameter is found by name, so renaming it in the controller alone would break the link
    // unnoticed by the compiler.
    EXPECT_TRUE(animator->HasParameter("mPopped"));

    engine::GameObject& platform = engine.Instantiate(content::LEVEL_PLATFORM);
    EXPECT_NE(platform.GetTag(), "Line") << "the block's sides are not ground";
    // Solid but without the ground tag: a runner is stopped by the block's side yet does not take
    // it for something to run on.
    EXPECT_FALSE(platform.GetComponent<engine::Collider2D>()->IsTrigger());
    engine::Transform* surface = platform.GetTransform().Find("Surface");
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->GetGameObject().GetTag(), "Line") << "every runner runs on a platform's top";
    EXPECT_FALSE(surface->GetComponent<engine::Collider2D>()->IsTrigger());
    engine::GameObject& bomb = engine.Instantiate(content::LEVEL_BOMB);
    EXPECT_TRUE(bomb.GetComponent<engine::Collider2D>()->IsTrigger());
}

// Builds the first character's three stages from their files and compares the finished levels, not
// the parsed data, so mistakes in the building count too.
TEST_F(ActionContentTest, ToviasLevelsBuildWithTargetsTheirPodsCanReach)
{
    game::DataAssets::LoadCharacterInfos(engine);
    auto& global = engine.CreateObject("Global").AddComponent<game::Global>();
    // Disabled so that the context does its part as a holder of data without running its start-up.
    global.SetEnabled(false);
    auto& loader = engine.CreateObject("Loader").AddComponent<game::LevelMapLoader>();
    loader.SetLevelTemplate(content::LEVEL_TEMPLATE);
    loader.SetPod(content::LEVEL_POD);
    loader.SetPlatform(content::LEVEL_PLATFORM);
    loader.SetIdolBomb(content::LEVEL_BOMB);
    engine::GameObject& world = engine.CreateObject("World");
    // Starting from 0 makes the first level need at least one pod as well.
    int previousPods = 0;
    for (int id = 0; id < 3; ++id)
    {
        game::Stage stage = loader.LoadLevelInfo(id);
        game::Level& level = loader.GenerateLevel(world.GetTransform(), stage);
        int pods = level.GetPodCount();
        EXPECT_GT(pods, previousPods) << "level " << id + 1 << " grows";
        EXPECT_LE(level.OneStarTarget, level.TwoStarTarget);
        EXPECT_LE(level.TwoStarTarget, level.ThreeStarTarget);
        EXPECT_LE(level.ThreeStarTarget, pods) << "three stars are reachable";
        EXPECT_GT(level.OneStarTarget, 0);
        // World height, after the loader has converted the file's cell position.
        EXPECT_LT(level.StartPosition.y, -8.5f) << "the lead starts on the floor";
        previousPods = pods;
    }
}

// Pins how the campaign brings in its objects, by file id. Moving a level in the order, or adding
// a hazard to an early one, has to be matched here. Ids 6 to 11 are left free in their mix and are
// held only to the distance rule at the end.
TEST_F(ActionContentTest, FirstLevelsTeachOneThingEachAndLaterOnesUseEveryObject)
{
    auto& loader = engine.CreateObject("Loader").AddComponent<game::LevelMapLoader>();
    // Floor, gap, pods in the air, ramp: no hazard yet; then a distraction alone, then a bomb alone.
    for (int id = 0; id < 6; ++id)
    {
        game::Stage stage = loader.LoadLevelInfo(id);
        // Exactly one distraction, in the fifth level, and none in the other five.
        EXPECT_EQ(stage.getTotalObjects("blackhole"), id == 4 ? 1 : 0) << "level " << id + 1;
        EXPECT_EQ(stage.getTotalObjects("bomb"), id == 5 ? 1 : 0) << "level " << id + 1;
        // Compares two truth values, so it demands platforms in levels 2 and 4 and forbids them in
        // 1, 3, 5 and 6.
        EXPECT_EQ(stage.getTotalObjects("platform") > 0, id == 1 || id == 3) << "level " << id + 1;
    }
    // From the fifth character's first level on.
    for (int id = 12; id < 36; ++id)
    {
        game::Stage stage = loader.LoadLevelInfo(id);
        for (const char* type : {"pod", "platform", "blackhole", "bomb"})
            EXPECT_GT(stage.getTotalObjects(type), 0) << "level " << id + 1 << " has no " << type;
    }
    // A player needs time to see the first pod and draw: the run starts well before it.
    for (int id = 0; id < 36; ++id)
    {
        game::Stage stage = loader.LoadLevelInfo(id);
        ASSERT_TRUE(stage.objects.has_value()) << "level " << id + 1;
        for (const game::Object& object : *stage.objects)
        {
            // The start is left out because it lies before the limit by design. An object without
            // a type or position is passed over here; the level set test is the one that rejects
            // it.
            if (object.type && *object.type != "start" && object.position)
            {
                // Counted in grid cells from the level's left edge, like the other positions in a
                // file.
                EXPECT_GE(object.position->x, 18.0f) << "level " << id + 1;
            }
        }
    }
}

TEST_F(ActionContentTest, LevelEntriesAreFoundByCharacterAndStage)
{
    game::DataAssets::LoadLevelList(engine);
    // The text is a character's name, a colon and the stage number counted from 0, so this is
    // Tovia's second level.
    const game::LevelInfoObject& entry = content::FindLevelEntry(engine, "Tovia:1");
    EXPECT_EQ(entry.Character, game::CharacterId::Tovia);
    EXPECT_EQ(entry.LevelId, 1);
    // In order: no colon, unknown name, a stage that is no number, an empty stage, a stage out of
    // range, the empty character, and a digit with a letter after it. The last would slip through
    // a parser that stops at the first non-digit.
    for (const char* bad : {"Tovia", "Nobody:0", "Tovia:x", "Tovia:", "Tovia:9", "None:0", "Tovia:1x"})
        EXPECT_THROW(content::FindLevelEntry(engine, bad), std::invalid_argument) << bad;

    // Returns the context it has set up, which must be the one the rest of the game finds through
    // Instance.
    game::Global& global = content::PrepareActionLevel(engine, entry);
    EXPECT_EQ(game::Global::Instance(engine), &global);
    EXPECT_EQ(global.CurrentLevel(), 1);
    // Preparing twice must reuse the context; a second one would leave two holders of the chosen
    // level.
    EXPECT_EQ(&content::PrepareActionLevel(engine, entry), &global) << "one context";
}

TEST(ActionScene, TakesTheHudTemplatesAndKeepsTheUiLayerOffTheMainCamera)
{
    testsupport::EngineFixture fixture("chalkdash-action-scene");
    engine::Engine& engine = fixture.Engine();
    content::RegisterAll(engine);
    // The context is switched off, because this test looks at the scene as it is built and needs
    // no start-up from it.
    content::PrepareActionLevel(engine, content::FindLevelEntry(engine, "Tovia:0")).SetEnabled(false);
    engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    // No frame is run in this test, so the scene change is carried out by hand and the objects are
    // seen in their state before the first tick.
    engine.ProcessSceneChanges();

    engine::GameObject* canvas = engine.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    auto* gauge = canvas->GetComponentInChildren<game::MobGauge>();
    ASSERT_NE(gauge, nullptr);
    // The digit display is looked up by child name, so the name is part of what the template must
    // keep.
    engine::Transform* goalNum = gauge->GetGameObject().GetTransform().Find("GoalNum");
    ASSERT_NE(goalNum, nullptr) << "the hud's gauge, with its digit displays";
    EXPECT_NE(goalNum->GetGameObject().GetComponent<game::Number>(), nullptr);
    auto* results = canvas->GetComponentInChildren<game::Results>(true);
    ASSERT_NE(results, nullptr);
    EXPECT_NE(results->GetGameObject().GetTransform().Find("RewardPopup"), nullptr)
        << "the hud's results window";
    EXPECT_NE(results->GetGameObject().GetComponent<engine::Animator>(), nullptr);

    engine::GameObject* cameraObject = engine.Find("Main Camera");
    ASSERT_NE(cameraObject, nullptr);
    // The engine camera sits on the object the follow moves: no second lead under it.
    auto* camera = cameraObject->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera, engine::Camera::Main(engine));
    EXPECT_EQ(cameraObject->GetTransform().ChildCount(), 0u);
    int ui = engine.GetLayers().NameToLayer("UI");
    // An unknown layer gives a negative number, which must not reach the shift below.
    ASSERT_GE(ui, 0);
    // Each layer is one bit of the mask, at the position of its number. The interface's bit must
    // be off, or the main camera would draw that layer as well.
    EXPECT_EQ(camera->CullingMask() & (1u << static_cast<unsigned>(ui)), 0u);
    EXPECT_NE(camera->CullingMask() & (1u << 9u), 0u) << "the level's layers stay in view";
    auto* follow = cameraObject->GetComponent<game::CameraController>();
    ASSERT_NE(follow, nullptr);
    EXPECT_FALSE(follow->IsEnabled()) << "the run controller enables it";
    auto surfaces = engine.FindObjectsOfType<game::WorldCanvas>();
    ASSERT_EQ(surfaces.size(), 1u);
    // The drawing surface starts switched off, like the camera follow above, so no line can be
    // drawn before the run turns it on.
    EXPECT_FALSE(surfaces.front()->IsEnabled());
}

// The view keeps a half width of 27.5 and derives the height: at 1280x720 that is 27.5 * 720 /
// 1280 = 15.46875. The height is held between two limits. At 720x720 it would be 27.5 and is cut
// to 20.625; at 2560x720 it would be about 7.73 and is raised to 10.25, which widens the half
// width to 36.44.
TEST(ActionView, EveryScreenShapeSeesTheSameWidthCentredOnTheFollowedPoint)
{
    struct Shape
    {
        int width, height;
        float halfHeight, halfWidth;
    };
    // The same width from 4:3 to 21:9; a squarer screen stops growing taller, a wider one than
    // 21:9 keeps the floor in view and so sees a little wider.
    const Shape shapes[] = {{720, 720, 20.625f, 20.625f}, {960, 720, 20.625f, 27.5f},
                            {1152, 720, 17.1875f, 27.5f}, {1280, 720, 15.46875f, 27.5f},
                            {1560, 720, 12.6923f, 27.5f}, {1680, 720, 11.7857f, 27.5f},
                            {2560, 720, 10.25f, 36.4444f}};
    for (const Shape& shape : shapes)
    {
        SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
        engine::Engine engine;
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(shape.width, shape.height);
        engine::GameObject& followed = engine.CreateObject("Followed");
        // Away from 0, so that a view centred on the world's origin instead of on the object would
        // be noticed.
        followed.GetTransform().SetPosition({50.0f, 0.0f, 0.0f});
        auto& camera = followed.AddComponent<engine::Camera>();
        // Called directly because no frame has run yet; the later part of the loop covers the
        // refit that happens by itself.
        followed.AddComponent<content::ActionView>().Fit();
        engine::Rect view = camera.WorldViewRect();
        EXPECT_NEAR(camera.OrthographicSize(), shape.halfHeight, 1e-3f);
        EXPECT_NEAR(view.width / 2.0f, shape.halfWidth, 1e-3f);
        // The rectangle starts at its left edge, so half the width is added to reach the centre.
        EXPECT_NEAR(view.x + view.width / 2.0f, 50.0f, 1e-3f) << "no lead of its own";
        // The view's lower edge must lie more than 0.7 below the floor's top, which is the floor's
        // centre plus half its height.
        EXPECT_LT(view.y, game::Floor::SOLID_FLOOR_Y + game::Floor::HEIGHT / 2.0f - 0.7f)
            << "the floor and ground in view";

        // A window made wider during a run refits on the next frame.
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1280, 720);
        engine.Tick(1.0 / 60.0);
        // Whatever the first shape was, the result is that of 1280x720, so nothing of the old size
        // remains.
        EXPECT_NEAR(camera.OrthographicSize(), 15.46875f, 1e-3f);
    }
}

TEST(ActionScene, AHeadlessRunRasterisesNoArt)
{
    // The counter is shared by the whole process and other tests may have raised it, so the test
    // compares with this starting value instead of 0. It is read before the engine exists, so
    // loading is covered too.
    std::uint64_t before = engine::Texture::RasterCount();
    testsupport::EngineFixture fixture("chalkdash-action-scene");
    engine::Engine& engine = fixture.Engine();
    content::RegisterAll(engine);
    content::PrepareActionLevel(engine, content::FindLevelEntry(engine, "Tovia:0"));
    engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    engine.ProcessSceneChanges();
    // Two seconds of play, so art first used after the start is covered as well.
    for (int frame = 0; frame < 120; ++frame)
        engine.Tick(1.0 / 60.0);
    auto sprites = engine.FindObjectsOfType<engine::SpriteRenderer>();
    // The next line takes the first element, which an empty list does not have.
    ASSERT_FALSE(sprites.empty());
    EXPECT_GT(sprites.front()->GetSprite()->GetTexture()->Width(), 0) << "sized all the same";
    EXPECT_EQ(engine::Texture::RasterCount(), before) << "nothing was drawn, so nothing was rasterised";
}

// Plays the loss from end to end: the lead is put in the death zone, the run is lost, the window
// opens, and its retry button loads the screen anew. The proof of the reload is that the old run's
// manager goes away and a new one, not lost, takes its place.
TEST(ActionScene, ALostLeadOpensTheLostWindowWhoseRetryRestartsTheLevel)
{
    // Installed before the engine is made, and put back by the reset at the end so that later
    // tests do not inherit it.
    screens_test::InstallScriptedPlatform();
    testsupport::EngineFixture fixture("chalkdash-action-scene");
    engine::Engine& engine = fixture.Engine();
    content::RegisterAll(engine);
    content::PrepareActionLevel(engine, content::FindLevelEntry(engine, "Tovia:0"));
    engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    engine.ProcessSceneChanges();
    // A second and a half of play, so the loss happens in a run under way and not while the screen
    // is starting.
    for (int frame = 0; frame < 90; ++frame)
        engine.Tick(1.0 / 60.0);
    game::GameManager* manager = game::GameManager::Instance(engine);
    ASSERT_NE(manager, nullptr);
    engine::GameObject* canvas = engine.Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    engine::Transform* lostFound = canvas->GetTransform().Find("LostWindow");
    ASSERT_NE(lostFound, nullptr);
    engine::GameObject* lostWindow = &lostFound->GetGameObject();
    // Checked before the loss, otherwise a window that was open from the start would pass too.
    EXPECT_FALSE(lostWindow->ActiveSelf());

    game::Stickman& lead = *manager->Stickmen()->Lead();
    // Moves the lead straight down and keeps its x, so the only change is the fall. The following
    // frames let the run notice it.
    lead.GetTransform().SetPosition({lead.GetTransform().Position().x, game::Floor::DEATH_ZONE_Y, 0.0f});
    for (int frame = 0; frame < 10; ++frame)
        engine.Tick(1.0 / 60.0);
    ASSERT_TRUE(manager->IsLost());
    EXPECT_TRUE(lostWindow->ActiveInHierarchy());
    // The last child of its parent is drawn after its siblings, so its index plus one equals the
    // number of children.
    EXPECT_EQ(lostWindow->GetTransform().SiblingIndex() + 1,
              lostWindow->GetTransform().Parent()->ChildCount())
        << "over the hud and the pause window";
    // A lost run must not pass through the results state, which has a window of its own.
    EXPECT_NE(manager->State(), game::GameManager::GameState::GAME_RESULTS);

    // Its retry button is the player's way on: the level starts again.
    engine::Transform* retry = lostWindow->GetTransform().Find("Frame/Retry");
    ASSERT_NE(retry, nullptr);
    ASSERT_NE(lostWindow->GetTransform().Find("Frame/Levels"), nullptr);
    // A plain pointer would be left dangling by the reload. This reference turns null when the
    // manager is destroyed, and that is what the loop waits for.
    engine::Ref<game::GameManager> lostRun(manager);
    // Fires the button's own click handlers without a simulated touch, so the wiring is tested but
    // not the hit area.
    retry->GetGameObject().GetComponent<engine::ui::Button>()->OnClick().Invoke();
    // Waits at most two seconds and stops as soon as the old manager is gone, so the test does not
    // depend on how long the change of screen takes.
    for (int frame = 0; frame < 120 && lostRun.Get() != nullptr; ++frame)
        engine.Tick(1.0 / 60.0);
    EXPECT_EQ(lostRun.Get(), nullptr) << "the screen was reloaded";
    engine.Tick(1.0 / 60.0);
    ASSERT_NE(game::GameManager::Instance(engine), nullptr);
    EXPECT_FALSE(game::GameManager::Instance(engine)->IsLost());
    engine::Platform::Reset();
}

// The campaign's first level opens with words saying what to do; they go with the first line
// drawn, and no other level shows them.
TEST(ActionScene, TheFirstLevelAloneOpensWithAHintThatTheFirstLineSendsAway)
{
    screens_test::InstallScriptedPlatform();
    // The first level, a later stage of the same character, and another character's first stage.
    // Together they show that neither the character nor the stage alone brings up the hint.
    for (const char* level : {"Tovia:0", "Tovia:1", "Bellun:0"})
    {
        SCOPED_TRACE(level);
        testsupport::EngineFixture fixture("chalkdash-action-hint");
        engine::Engine& engine = fixture.Engine();
        content::RegisterAll(engine);
        content::PrepareActionLevel(engine, content::FindLevelEntry(engine, level));
        engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
        engine.ProcessSceneChanges();
        for (int frame = 0; frame < 90; ++frame)
            engine.Tick(1.0 / 60.0);
        engine::GameObject* canvas = engine.Find("Canvas");
        ASSERT_NE(canvas, nullptr);
        engine::Transform* hint = canvas->GetTransform().Find("SafeArea/Area/FirstLevelHint");
        ASSERT_NE(hint, nullptr) << "on the hud, between the margins";
        // Made a string first because comparing two character pointers would compare addresses.
        bool first = std::string(level) == "Tovia:0";
        // The object exists in all three levels and only its visibility differs, which is why the
        // lookup above must succeed for each.
        EXPECT_EQ(hint->GetGameObject().ActiveInHierarchy(), first);
        if (!first)
            continue;

        // Still there while the run goes on without a line, gone once one is drawn.
        for (int frame = 0; frame < 60; ++frame)
            engine.Tick(1.0 / 60.0);
        EXPECT_TRUE(hint->GetGameObject().ActiveInHierarchy());
        auto surfaces = engine.FindObjectsOfType<game::WorldCanvas>();
        ASSERT_EQ(surfaces.size(), 1u);
        game::Stickman& lead = *game::GameManager::Instance(engine)->Stickmen()->Lead();
        // Read at this moment because the lead is running; a fixed position could fall behind it.
        engine::Vec2 feet = lead.GetTransform().Position().XY();
        // The stroke is handed to the surface in the order a finger would cause: begin, continue,
        // end. It runs ahead of the lead, from 2 to 5 units in front and slightly rising.
        surfaces[0]->OnBeginDrawing({feet.x + 2.0f, feet.y + 1.0f});
        surfaces[0]->OnContinueDrawing({feet.x + 5.0f, feet.y + 1.5f});
        surfaces[0]->OnEndDrawing();
        engine.Tick(1.0 / 60.0);
        engine.Tick(1.0 / 60.0);
        EXPECT_FALSE(hint->GetGameObject().ActiveInHierarchy());
    }
    // After the loop, because the engines of all three rounds use the scripted platform.
    engine::Platform::Reset();
}

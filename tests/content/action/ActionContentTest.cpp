// The action screen's level pieces and level files, built from the real assets.
#include "content/action/ActionContent.h"
#include "content/action/ActionLevel.h"
#include "content/action/LevelTemplates.h"
#include "content/runners/RunnersContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/Pod.h"
#include "game/run/DataAssets.h"
#include "game/run/Global.h"
#include "game/runners/Floor.h"

#include <gtest/gtest.h>

namespace
{
class ActionContentTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        engine::Layers& layers = engine.GetLayers();
        layers.Define(8, "Line");
        layers.Define(9, "Floor");
        layers.Define(10, "PlayerCharacter");
        layers.Define(11, "Stickmen");
        content::RegisterRunnersContent(engine);
        content::RegisterActionContent(engine);
    }
    engine::Engine engine;
};
} // namespace

TEST_F(ActionContentTest, TheLevelTemplateHasItsFrameWallsFloorAndCeiling)
{
    engine::GameObject& root = engine.Instantiate(content::LEVEL_TEMPLATE);
    auto* level = root.GetComponent<game::Level>();
    ASSERT_NE(level, nullptr);
    ASSERT_GE(root.GetTransform().ChildCount(), 1u);
    EXPECT_GE(root.GetTransform().GetChild(0).ChildCount(), 2u) << "start and goal anchors";
    engine::Transform* walls = root.GetTransform().Find("Walls");
    ASSERT_NE(walls, nullptr);
    auto* floor = walls->GetGameObject().GetComponentInChildren<game::Floor>();
    ASSERT_NE(floor, nullptr);
    ASSERT_TRUE(floor->m_SolidFloor);
    EXPECT_EQ(floor->m_SolidFloor->GetGameObject().GetTag(), "Floor");
    EXPECT_EQ(floor->m_SolidFloor->GetGameObject().GetLayer(), 9);
    ASSERT_TRUE(level->m_Ceiling);
    EXPECT_GT(level->m_Ceiling->GetTransform().Position().y, 10.0f) << "above the camera's view";
}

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
    EXPECT_TRUE(animator->HasParameter("mPopped"));

    engine::GameObject& platform = engine.Instantiate(content::LEVEL_PLATFORM);
    EXPECT_EQ(platform.GetTag(), "Line") << "every runner runs on a platform";
    EXPECT_FALSE(platform.GetComponent<engine::Collider2D>()->IsTrigger());
    engine::GameObject& bomb = engine.Instantiate(content::LEVEL_BOMB);
    EXPECT_TRUE(bomb.GetComponent<engine::Collider2D>()->IsTrigger());
}

TEST_F(ActionContentTest, ToviasLevelsBuildWithTargetsTheirPodsCanReach)
{
    game::DataAssets::LoadCharacterInfos(engine);
    auto& global = engine.CreateObject("Global").AddComponent<game::Global>();
    global.SetEnabled(false);
    auto& loader = engine.CreateObject("Loader").AddComponent<game::LevelMapLoader>();
    loader.SetLevelTemplate(content::LEVEL_TEMPLATE);
    loader.SetPod(content::LEVEL_POD);
    loader.SetPlatform(content::LEVEL_PLATFORM);
    loader.SetIdolBomb(content::LEVEL_BOMB);
    engine::GameObject& world = engine.CreateObject("World");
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
        EXPECT_LT(level.StartPosition.y, -8.5f) << "the lead starts on the floor";
        previousPods = pods;
    }
    EXPECT_EQ(loader.LoadLevelInfo(2).getTotalObjects("bomb"), 1);
    EXPECT_EQ(loader.LoadLevelInfo(2).getTotalObjects("blackhole"), 1);
}

TEST_F(ActionContentTest, LevelEntriesAreFoundByCharacterAndStage)
{
    game::DataAssets::LoadLevelList(engine);
    const game::LevelInfoObject& entry = content::FindLevelEntry(engine, "Tovia:1");
    EXPECT_EQ(entry.Character, game::CharacterId::Tovia);
    EXPECT_EQ(entry.LevelId, 1);
    for (const char* bad : {"Tovia", "Nobody:0", "Tovia:x", "Tovia:", "Tovia:9", "None:0", "Tovia:1x"})
        EXPECT_THROW(content::FindLevelEntry(engine, bad), std::invalid_argument) << bad;

    game::Global& global = content::PrepareActionLevel(engine, entry);
    EXPECT_EQ(game::Global::Instance(), &global);
    EXPECT_EQ(global.CurrentLevel(), 1);
    EXPECT_EQ(&content::PrepareActionLevel(engine, entry), &global) << "one context";
}

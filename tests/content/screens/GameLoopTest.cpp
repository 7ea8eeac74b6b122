// The whole loop with every scene and template of the game registered: title, level select,
// briefing, a run to its results, and back to the map centred on the played level with the
// new level open.
#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/context/Global.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveNotice.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/screens/LevelListItem.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreensTestSupport.h"

#include <filesystem>
#include <gtest/gtest.h>

namespace
{

using game::ScreenId;

class GameLoopTest : public ::testing::Test
{
  protected:
    GameLoopTest()
    {
        screens_test::InstallScriptedPlatform();
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<engine::ui::UiSystem>().SetScreenSize(engine::Vec2{1920, 1080});
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1920, 1080);
        content::RegisterAll(engine);
    }
    ~GameLoopTest() override { engine::Platform::Reset(); }
    void Frame(int p_count = 1)
    {
        for (int i = 0; i < p_count; ++i)
            engine.Tick(screens_test::FRAME);
    }
    void Seconds(double p_seconds) { Frame(static_cast<int>(p_seconds / screens_test::FRAME + 0.5)); }
    void Settle()
    {
        for (int i = 0; i < 200 && game::ScreenManager::Instance(engine)->IsLoading(); ++i)
            Frame();
    }
    void Click(const std::string& p_name)
    {
        engine::GameObject* object = engine.Find(p_name);
        ASSERT_NE(object, nullptr) << p_name;
        object->GetComponent<engine::ui::Button>()->OnClick().Invoke();
    }
    engine::Vec2 Page()
    {
        return engine.Find("Map")->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }
    engine::Vec2 ItemPosition(const std::string& p_level)
    {
        return engine.Find("Level_" + p_level)->GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }
    game::LevelListItem& Item(const std::string& p_level)
    {
        return *engine.Find("Level_" + p_level)->GetComponent<game::LevelListItem>();
    }

  private:
    testsupport::EngineFixture m_fixture{"chalkdash-game-loop"};

  protected:
    engine::Engine& engine = m_fixture.Engine();
};

TEST_F(GameLoopTest, TitleMapBriefingRunResultsAndBackToTheMap)
{
    game::SaveData::Instance(engine).SetSeenTutorial();
    game::SaveData::Instance(engine).Save();
    engine.LoadScene(static_cast<int>(ScreenId::SCREEN_TITLE));
    engine.ProcessSceneChanges();
    Frame();
    Seconds(0.5);
    game::ScreenManager::Instance(engine)->LoadNextLevel(ScreenId::SCREEN_LEVELSELECT); // the play button
    Settle();
    ASSERT_EQ(engine.ActiveScene().Index(), static_cast<int>(ScreenId::SCREEN_LEVELSELECT));
    ASSERT_TRUE(Item("Tovia_1").GetButton()->IsInteractable());
    EXPECT_FALSE(Item("Tovia_2").GetButton()->IsInteractable());

    Item("Tovia_1").Select();
    Item("Tovia_1").Select();
    Seconds(0.4);
    ASSERT_TRUE(engine.FindObjectsOfType<game::LevelSelect>().front()->GetBriefing()->IsShowing());
    Click("Start");
    Seconds(0.3);
    Settle();
    ASSERT_EQ(engine.ActiveScene().Index(), static_cast<int>(ScreenId::SCREEN_ACTION));
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo()->Name, "Tovia_1");
    Seconds(0.5);

    // The lead reaches the goal at once: a run with nobody else at the goal.
    game::GameManager* run = game::GameManager::Instance(engine);
    ASSERT_NE(run, nullptr);
    game::StickmenHandler* crowd = engine.FindObjectsOfType<game::StickmenHandler>().front();
    ASSERT_NE(crowd->Lead(), nullptr);
    run->onGoal(crowd->Lead());
    Seconds(6.0);
    EXPECT_TRUE(game::SaveData::Instance(engine).GetStageState(game::CharacterId::Tovia, 1).IsUnlocked)
        << "the results opened the next level";
    run->ExitGame(); // the results window's leave button
    Seconds(0.3);
    Settle();

    ASSERT_EQ(engine.ActiveScene().Index(), static_cast<int>(ScreenId::SCREEN_LEVELSELECT));
    EXPECT_TRUE(Item("Tovia_2").GetButton()->IsInteractable()) << "the unlock shows on the map";
    EXPECT_TRUE(Item("Tovia_2").IsNew());
    EXPECT_FALSE(Item("Tovia_1").IsNew()) << "played";
    engine::Vec2 item = ItemPosition("Tovia_1");
    // Centred on the played level, as far as the map's edge allows.
    float view = engine.Find("Viewport")->GetComponent<engine::ui::RectTransform>()->Size().y;
    EXPECT_NEAR(Page().y, -0.5f * view - item.y, 1.0f);
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
}

// The action screen opened on its own (as --screen action does) carries the overlay canvas that
// every screen shares, with the save notice on it (what the notice shows is the notice's own test;
// a problem raised here would stay with the process-wide store and show on later screens).
TEST_F(GameLoopTest, TheActionScreenOpenedOnItsOwnHasTheSaveNotice)
{
    content::PrepareActionLevel(engine, content::FindLevelEntry(engine, "Tovia:0"));
    engine.LoadScene(static_cast<int>(ScreenId::SCREEN_ACTION));
    engine.ProcessSceneChanges();
    Frame(2);
    ASSERT_NE(game::GameManager::Instance(engine), nullptr);
    auto notices = engine.FindObjectsOfType<game::SaveNotice>();
    ASSERT_EQ(notices.size(), 1u);
    EXPECT_NE(notices.front()->GetComponent<engine::ui::Canvas>(), nullptr) << "on a canvas of its own";
    EXPECT_FALSE(notices.front()->IsShowing()) << "nothing to tell";
}

} // namespace

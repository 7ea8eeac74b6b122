// The level select on its real map: unlocks and button looks from the save, centring, scroll
// limits and edge arrows, the two-tap select, the card's side and contents, the back key.
#include "game/screens/LevelSelect.h"

#include "ScreensTestSupport.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ScrollRect.h"
#include "game/context/DataAssets.h"
#include "game/level/LevelMapLoader.h"
#include "game/screens/Briefing.h"
#include "game/screens/LevelListItem.h"

#include <fstream>

using namespace screens_test;
using game::CharacterId;
using game::ScreenId;

namespace
{
// The most the map moves off a centred level so that no island's name is cut: half a name plate.
constexpr float NAME_NUDGE = 125.0f;

class LevelSelectTest : public ScreensFixture
{
  protected:
    /// Writes the progress so far; the game context loads the file when the screen starts.
    void StartWith(const std::function<void(game::SaveData&)>& p_progress)
    {
        game::SaveData& save = game::SaveData::Instance(engine);
        p_progress(save);
        save.Save();
        Start(ScreenId::SCREEN_LEVELSELECT);
    }
    game::LevelSelect& Select() { return *engine.FindObjectsOfType<game::LevelSelect>().front(); }
    game::Briefing& Card() { return *Select().GetBriefing(); }
    engine::Animator& CardAnimator() { return *Card().GetGameObject().GetComponent<engine::Animator>(); }
    game::LevelListItem& Item(const std::string& p_level)
    {
        engine::GameObject* object = engine.Find("Level_" + p_level);
        EXPECT_NE(object, nullptr) << p_level;
        return *object->GetComponent<game::LevelListItem>();
    }
    engine::ui::RectTransform& Page()
    {
        return *engine.Find("Map")->GetComponent<engine::ui::RectTransform>();
    }
    engine::Vec2 ItemPosition(const std::string& p_level)
    {
        return Item(p_level).GetGameObject().GetComponent<engine::ui::RectTransform>()->AnchoredPosition();
    }
    /// The scroll view's rect: the map shows through it, framed by the screen's header and bands.
    engine::ui::RectTransform& View()
    {
        return *engine.Find("Viewport")->GetComponent<engine::ui::RectTransform>();
    }
    /// The page position that puts p_level's button in the middle of the view.
    engine::Vec2 CentredOn(const std::string& p_level)
    {
        engine::Vec2 item = ItemPosition(p_level);
        return {0.5f * View().Size().x - item.x, -0.5f * View().Size().y - item.y};
    }
    /// Taps a button where it is on screen now (screen origin bottom-left; 1920 x 1080 screen
    /// pixels are canvas units here).
    void TapItem(const std::string& p_level)
    {
        engine::Vec3 corners[4];
        View().GetWorldCorners(corners);
        engine::ui::Canvas& canvas = View().GetComponentInParent<engine::ui::Canvas>()->RootCanvas();
        engine::Vec2 topLeft = canvas.WorldToScreen(corners[1]);
        engine::Vec2 page = Page().AnchoredPosition();
        engine::Vec2 item = ItemPosition(p_level);
        Tap({topLeft.x + page.x + item.x, topLeft.y + page.y + item.y});
    }
    bool StarOn(const std::string& p_level, int p_star)
    {
        engine::GameObject* star = engine.Find("Level_" + p_level);
        engine::Transform& row = star->GetTransform().GetChild(1); // Pointer, Stars, New
        for (size_t i = 0; i < row.ChildCount(); ++i)
            if (row.GetChild(i).GetGameObject().GetName() == "Star" + std::to_string(p_star))
                return row.GetChild(i).GetGameObject().ActiveInHierarchy();
        ADD_FAILURE() << "no star " << p_star;
        return false;
    }
    bool BadgeOn(const std::string& p_level)
    {
        return engine.Find("Level_" + p_level)->GetTransform().GetChild(2).GetGameObject().ActiveSelf();
    }
    void Settle()
    {
        for (int i = 0; i < 200 && Screens().IsLoading(); ++i)
            Frame();
    }
    void Visit(ScreenId p_screen)
    {
        Screens().LoadNextLevel(p_screen);
        Settle();
    }
};

TEST_F(LevelSelectTest, FirstVisitMakesOnlyTheStartingLevelPlayableWithoutSavingTheUnlock)
{
    Start(ScreenId::SCREEN_LEVELSELECT);
    game::LevelListItem& first = Item("Tovia_1");
    EXPECT_TRUE(first.GetButton()->IsInteractable());
    EXPECT_TRUE(BadgeOn("Tovia_1"));
    for (int k = 0; k < 3; ++k)
        EXPECT_FALSE(StarOn("Tovia_1", k)) << k;
    EXPECT_EQ(first.GetImage()->GetSprite()->Name(),
              engine.GetSubsystem<engine::RenderSystem>().LoadSprite("art/characters/tovia_icon")->Name());
    for (const char* locked : {"Tovia_2", "Tovia_3", "Bellun_1", "Quesse_3"})
    {
        EXPECT_FALSE(Item(locked).GetButton()->IsInteractable()) << locked;
        EXPECT_FALSE(engine.Find(std::string("Level_") + locked)
                         ->GetTransform()
                         .GetChild(1)
                         .GetGameObject()
                         .ActiveSelf());
    }
    EXPECT_TRUE(game::SaveData::Instance(engine).GetStageState(CharacterId::Tovia, 0).IsUnlocked);
    game::SaveData onDisk(DataDir() / game::SaveData::SAVE_FILENAME);
    onDisk.Load();
    EXPECT_FALSE(onDisk.GetStageState(CharacterId::Tovia, 0).IsUnlocked)
        << "the unlock waits for the next save";
    EXPECT_EQ(Select().SelectedLevelItem(), nullptr);
    EXPECT_FALSE(Card().GetGameObject().ActiveSelf());
}

TEST_F(LevelSelectTest, ButtonsShowTheStarsAndBadgeOfTheirStage)
{
    StartWith(
        [](game::SaveData& p_save)
        {
            for (int level = 0; level < 3; ++level)
                p_save.UnlockStage(CharacterId::Tovia, level);
            p_save.SetStageInfo(CharacterId::Tovia, 0, 12, 2);
            p_save.SetStagePlayed(CharacterId::Tovia, 0);
            p_save.SetStageInfo(CharacterId::Tovia, 1, 30, 3);
            p_save.SetStagePlayed(CharacterId::Tovia, 1);
        });
    struct Case
    {
        const char* level;
        bool stars[3];
        bool badge;
    };
    for (const Case& c :
         {Case{"Tovia_1", {true, true, false}, false}, Case{"Tovia_2", {true, true, true}, false},
          Case{"Tovia_3", {false, false, false}, true}})
    {
        EXPECT_TRUE(Item(c.level).GetButton()->IsInteractable()) << c.level;
        EXPECT_EQ(BadgeOn(c.level), c.badge) << c.level;
        EXPECT_EQ(Item(c.level).IsNew(), c.badge) << c.level;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(StarOn(c.level, k), c.stars[k]) << c.level << " star " << k;
    }
    // Bellun_1 is what Tovia_2's result unlocks (given again at start); Bellun_2 has no result
    // before it.
    EXPECT_FALSE(Item("Bellun_2").GetButton()->IsInteractable());
}

TEST_F(LevelSelectTest, TwoTapsOpenTheBriefingWithGoalPodsAndStarsAndAnotherLevelTakesTheHighlight)
{
    StartWith(
        [](game::SaveData& p_save)
        {
            p_save.UnlockStage(CharacterId::Tovia, 1);
            p_save.SetStageInfo(CharacterId::Tovia, 1, 7, 1);
        });
    Seconds(1.0); // the page settles inside its limits
    TapItem("Tovia_2");
    engine::Animator& animator = *Item("Tovia_2").GetGameObject().GetComponent<engine::Animator>();
    EXPECT_TRUE(animator.GetBool("IsSelected")) << "the first tap highlights";
    EXPECT_FALSE(Card().IsShowing());
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo(), nullptr);

    TapItem("Tovia_2");
    ASSERT_TRUE(Card().IsShowing()) << "the second tap opens the card";
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo(), Item("Tovia_2").LevelInfo());
    EXPECT_EQ(Select().SelectedLevelItem(), &Item("Tovia_2"));
    Frame();
    EXPECT_EQ(Card().GoalDisplay()->Value, 7);
    int pods =
        engine.FindObjectsOfType<game::LevelMapLoader>().front()->LoadLevelInfo(1).getTotalObjects("pod");
    EXPECT_GT(pods, 0);
    EXPECT_EQ(Card().TotalDisplay()->Value, pods);
    Seconds(0.5);
    EXPECT_NE(engine.Find("CardStar0"), nullptr);
    EXPECT_EQ(engine.Find("CardStar1"), nullptr) << "one star earned";
    EXPECT_EQ(engine.Find("CardStar2"), nullptr);

    // Another level: the card follows it and the first button loses its highlight.
    TapItem("Tovia_1");
    TapItem("Tovia_1");
    EXPECT_FALSE(animator.GetBool("IsSelected"));
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo(), Item("Tovia_1").LevelInfo());
    EXPECT_EQ(Card().GoalDisplay()->Value, 0);
}

TEST_F(LevelSelectTest, TapsOnAButtonWhileTheMapStillMovesOpenItsCard)
{
    // The starting level lies near the map's left edge: centred on it, the page opens past the
    // edge and springs back for a while. A finger held on a button meanwhile (a slow tap) must
    // find the button still under it when it lifts.
    StartWith([](game::SaveData& p_save) { p_save.UnlockStage(CharacterId::Tovia, 1); });
    engine::Vec2 opened = Page().AnchoredPosition();
    Frame();
    ASSERT_GT(engine::Vec2::Distance(Page().AnchoredPosition(), opened), 1.0f) << "the map is moving";
    for (int tap = 0; tap < 2; ++tap)
    {
        engine::Vec3 corners[4];
        View().GetWorldCorners(corners);
        engine::ui::Canvas& canvas = View().GetComponentInParent<engine::ui::Canvas>()->RootCanvas();
        engine::Vec2 topLeft = canvas.WorldToScreen(corners[1]);
        engine::Vec2 at = topLeft + Page().AnchoredPosition() + ItemPosition("Tovia_1");
        Input().InjectMouseMove(at);
        Input().InjectMouseButton(0, true, at);
        engine::Vec2 pressed = Page().AnchoredPosition();
        Seconds(0.2);
        EXPECT_LT(engine::Vec2::Distance(Page().AnchoredPosition(), pressed), 0.01f)
            << "a finger resting on the map holds it";
        Input().InjectMouseButton(0, false, at);
        Frame();
    }
    EXPECT_TRUE(Card().IsShowing());
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo(), Item("Tovia_1").LevelInfo());

    // Let go, the page settles inside the map as it would have; a drag still scrolls it.
    Card().Hide();
    Seconds(2.0);
    EXPECT_LE(Page().AnchoredPosition().x, 0.5f);
    engine::Vec2 rest = Page().AnchoredPosition();
    engine::Vec2 from{960.0f, 500.0f};
    Input().InjectMouseMove(from);
    Input().InjectMouseButton(0, true, from);
    Frame();
    for (int step = 1; step <= 10; ++step)
    {
        Input().InjectMouseMove(from + engine::Vec2{-20.0f * step, 0.0f});
        Frame();
    }
    EXPECT_NEAR(Page().AnchoredPosition().x, rest.x - 200.0f, 1.0f) << "the page follows the finger";
    Input().InjectMouseButton(0, false, from + engine::Vec2{-200.0f, 0.0f});
    Frame();
}

TEST_F(LevelSelectTest, TheCardOpensOnTheSideAwayFromTheButton)
{
    StartWith([](game::SaveData& p_save) { p_save.UnlockStage(CharacterId::Tovia, 1); });
    game::LevelListItem& item = Item("Tovia_2");
    float middle = 0.5f * View().Size().x - ItemPosition("Tovia_2").x; // page x that puts the button mid-view
    struct Case
    {
        float pageX;
        int side;
    };
    // A larger page x moves the button to the right. Exactly in the middle or left of it gives
    // side 1, and one unit to the right of it already gives -1.
    for (const Case& c : {Case{middle, 1}, Case{middle + 1.0f, -1}, Case{middle - 300.0f, 1}})
    {
        // No frame runs between placing the page and selecting, so the scroll view cannot move the
        // page first.
        Page().SetAnchoredPosition({c.pageX, 0.0f});
        Select().SelectLevel(item, 5);
        EXPECT_EQ(CardAnimator().GetInteger("Side"), c.side) << c.pageX;
    }
}

TEST_F(LevelSelectTest, ThePageCentresOnThePlayedLevelAndOnTheStartingLevelOnceTheCardClosed)
{
    // Levels in the middle of the map, where a centred page lies inside the scroll limits.
    const game::LevelInfoObject* corvi = game::DataAssets::FindLevel(engine, CharacterId::Corvi, 0);
    const game::LevelInfoObject* gilla = game::DataAssets::FindLevel(engine, CharacterId::Gilla, 1);
    ASSERT_TRUE(corvi != nullptr && gilla != nullptr);
    Start(ScreenId::SCREEN_TITLE);
    game::Global::Instance(engine)->SetStartingLevel(corvi);
    // Centred, give or take the nudge that keeps the islands' names from being cut by the view's
    // edge (at most half a name plate).
    Visit(ScreenId::SCREEN_LEVELSELECT);
    EXPECT_NEAR(Page().AnchoredPosition().x, CentredOn("Corvi_1").x, NAME_NUDGE);
    EXPECT_NEAR(Page().AnchoredPosition().y, CentredOn("Corvi_1").y, NAME_NUDGE);

    Select().SelectLevel(Item("Gilla_2"), 4);
    Visit(ScreenId::SCREEN_ACTION); // the run keeps the chosen level
    Visit(ScreenId::SCREEN_LEVELSELECT);
    EXPECT_NEAR(Page().AnchoredPosition().x, CentredOn("Gilla_2").x, NAME_NUDGE);
    EXPECT_NEAR(Page().AnchoredPosition().y, CentredOn("Gilla_2").y, NAME_NUDGE);

    Select().SelectLevel(Item("Gilla_2"), 4);
    Card().Hide();
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo(), nullptr);
    Visit(ScreenId::SCREEN_TITLE);
    Visit(ScreenId::SCREEN_LEVELSELECT);
    EXPECT_NEAR(Page().AnchoredPosition().x, CentredOn("Corvi_1").x, NAME_NUDGE);
    EXPECT_NEAR(Page().AnchoredPosition().y, CentredOn("Corvi_1").y, NAME_NUDGE);
}

TEST_F(LevelSelectTest, ACentredPageBeyondTheMapEdgeSettlesInsideIt)
{
    Start(ScreenId::SCREEN_LEVELSELECT); // the starting level sits near the left edge
    Seconds(2.0);
    EXPECT_LE(Page().AnchoredPosition().x, 0.5f) << "inside the map";
    EXPECT_NEAR(Page().AnchoredPosition().x, 0.0f, NAME_NUDGE);
    EXPECT_NEAR(Page().AnchoredPosition().y, CentredOn("Tovia_1").y, NAME_NUDGE) << "inside the limits: kept";
}

TEST_F(LevelSelectTest, ScrollLimitsAndEdgeArrowsSharingOnePulsePhase)
{
    Start(ScreenId::SCREEN_LEVELSELECT);
    game::LevelSelect& select = Select();
    engine::Vec2 map = Page().Size();
    EXPECT_FLOAT_EQ(select.MapLeft(), -0.5f);
    EXPECT_FLOAT_EQ(select.MapTop(), 0.5f);
    engine::Vec2 view = View().Size();
    EXPECT_LT(view.x, 1920.0f) << "the map is framed";
    EXPECT_FLOAT_EQ(select.MapRight(), view.x - map.x + 0.5f);
    EXPECT_FLOAT_EQ(select.MapBottom(), map.y - view.y - 0.5f);

    auto arrow = [this](const char* p_name) -> engine::Animator&
    { return *engine.Find(std::string("Arrow_") + p_name)->GetComponent<engine::Animator>(); };
    engine::ui::ScrollRect* scroll = engine.Find("Viewport")->GetComponent<engine::ui::ScrollRect>();
    scroll->SetEnabled(false); // hold the page where the test puts it
    Page().SetAnchoredPosition({0.0f, 0.0f});
    Frame();
    EXPECT_FALSE(arrow("left").GetBool("IsActive")) << "at the left limit";
    EXPECT_FALSE(arrow("up").GetBool("IsActive")) << "at the top limit";
    EXPECT_TRUE(arrow("right").GetBool("IsActive"));
    EXPECT_TRUE(arrow("down").GetBool("IsActive"));

    arrow("right").SetFloat("CycleOffset", 0.37f);
    Page().SetAnchoredPosition({-10.0f, 0.0f});
    Frame();
    EXPECT_TRUE(arrow("left").GetBool("IsActive"));
    EXPECT_FLOAT_EQ(arrow("left").GetFloat("CycleOffset"), 0.37f) << "the right arrow's phase";

    // At the far corner: right and bottom go off, the others stay on.
    Page().SetAnchoredPosition({select.MapRight() - 0.5f, select.MapBottom() + 0.5f});
    Frame();
    EXPECT_FALSE(arrow("right").GetBool("IsActive"));
    EXPECT_FALSE(arrow("down").GetBool("IsActive"));
    EXPECT_TRUE(arrow("left").GetBool("IsActive"));
    EXPECT_TRUE(arrow("up").GetBool("IsActive"));
    EXPECT_FLOAT_EQ(arrow("up").GetFloat("CycleOffset"), 0.37f);
}

TEST_F(LevelSelectTest, BackKeyClosesTheCardThenLeavesForTheTitle)
{
    Start(ScreenId::SCREEN_LEVELSELECT);
    Select().SelectLevel(Item("Tovia_1"), 4);
    Seconds(0.5);
    BackKey();
    EXPECT_FALSE(CardAnimator().GetBool("IsShowing"));
    EXPECT_FALSE(Screens().IsLoading()) << "the screen stays";
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo(), nullptr);
    // Still closing: the back key closes it again and stays.
    ASSERT_TRUE(Card().IsShowing());
    BackKey();
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_LEVELSELECT);
    Seconds(0.5);
    EXPECT_FALSE(Card().IsShowing());
    EXPECT_FALSE(Card().GetGameObject().ActiveSelf());

    // Reopened while closing: the card ends up open.
    Select().SelectLevel(Item("Tovia_1"), 4);
    Seconds(0.5);
    Card().Hide();
    Frame(3);
    Select().SelectLevel(Item("Tovia_1"), 4);
    Seconds(0.6);
    EXPECT_TRUE(Card().IsShowing());
    EXPECT_TRUE(Card().GetGameObject().ActiveSelf());
    Card().Hide();
    Seconds(0.5);

    BackKey();
    EXPECT_EQ(Screens().CurrentScreen(), ScreenId::SCREEN_TITLE);
}

TEST_F(LevelSelectTest, TheStartButtonLeadsToTheActionScreenWithTheChosenLevel)
{
    Start(ScreenId::SCREEN_LEVELSELECT);
    Seconds(1.0);
    TapItem("Tovia_1");
    TapItem("Tovia_1");
    Seconds(0.5);
    engine::GameObject* start = engine.Find("Start");
    ASSERT_NE(start, nullptr);
    start->GetComponent<engine::ui::Button>()->OnClick().Invoke();
    Settle();
    EXPECT_EQ(ShownScene(), static_cast<int>(ScreenId::SCREEN_ACTION));
    ASSERT_NE(game::Global::Instance(engine)->CurrentLevelInfo(), nullptr);
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo()->Name, "Tovia_1");
}

TEST_F(LevelSelectTest, OnceStartIsPressedTheBackKeyAndMapTapsLeaveTheChosenLevel)
{
    StartWith([](game::SaveData& p_save) { p_save.UnlockStage(CharacterId::Tovia, 1); });
    Seconds(1.0);
    TapItem("Tovia_2");
    TapItem("Tovia_2");
    Seconds(0.5);
    ASSERT_TRUE(Card().IsShowing());
    engine::ui::RectTransform* start = engine.Find("Start")->GetComponent<engine::ui::RectTransform>();
    engine::Rect box =
        start->GetGameObject().GetComponentInParent<engine::ui::Canvas>()->RootCanvas().ScreenRectOf(*start);
    Tap({box.x + 0.5f * box.width, box.y + 0.5f * box.height});

    BackKey(); // during START's click animation
    Seconds(0.3);
    ASSERT_TRUE(Screens().IsLoading()) << "the click has ended and the change begun";
    BackKey(); // during the transition
    TapItem("Tovia_1");
    TapItem("Tovia_1");
    Settle();
    EXPECT_EQ(ShownScene(), static_cast<int>(ScreenId::SCREEN_ACTION));
    ASSERT_NE(game::Global::Instance(engine)->CurrentLevelInfo(), nullptr);
    EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo()->Name, "Tovia_2");
    EXPECT_EQ(Screens().PreviousScreen(), ScreenId::SCREEN_LEVELSELECT) << "no second change was started";
}

} // namespace

namespace
{
// The game's assets with a level folder that has gone wrong: level2 cannot be played, and files
// that are not levels sit among the levels. Made before the engine reads CHALKDASH_ASSETS.
class FaultyLevelFolder
{
  protected:
    FaultyLevelFolder()
    {
        namespace fs = std::filesystem;
        fs::path real = CHALKDASH_SOURCE_ASSETS;
        fs::remove_all(m_root);
        fs::create_directories(m_root / "Levels");
        for (const auto& entry : fs::directory_iterator(real))
            if (entry.path().filename() != "Levels")
                fs::create_symlink(entry.path(), m_root / entry.path().filename());
        for (const auto& entry : fs::directory_iterator(real / "Levels"))
            if (entry.path().filename() != "level2.xml")
                fs::create_symlink(entry.path(), m_root / "Levels" / entry.path().filename());
        std::ofstream(m_root / "Levels" / "level2.xml")
            << R"(<Level width="1e20" height="12"><Objects/></Level>)";
        std::ofstream(m_root / "Levels" / ".DS_Store") << "finder metadata";
        std::ofstream(m_root / "Levels" / "README") << "level notes";
        ::setenv("CHALKDASH_ASSETS", m_root.c_str(), 1);
    }
    ~FaultyLevelFolder()
    {
        ::unsetenv("CHALKDASH_ASSETS");
        std::filesystem::remove_all(m_root);
    }

    std::filesystem::path m_root =
        std::filesystem::temp_directory_path() / ("chalkdash-faulty-levels-" + std::to_string(::getpid()));
};

class FaultyLevelSelectTest : private FaultyLevelFolder, public LevelSelectTest
{
};

TEST_F(FaultyLevelSelectTest, ALevelThatCannotBePlayedStaysLockedAndStrayFilesShiftNothing)
{
    StartWith(
        [](game::SaveData& p_save)
        {
            for (int level = 0; level < 3; ++level)
                p_save.UnlockStage(CharacterId::Tovia, level);
        });
    EXPECT_TRUE(Item("Tovia_1").GetButton()->IsInteractable());
    EXPECT_FALSE(Item("Tovia_2").GetButton()->IsInteractable());
    EXPECT_TRUE(Item("Tovia_3").GetButton()->IsInteractable());
    // File ids still name the right files: Tovia 3 is the third file, not a stray one.
    auto loaders = engine.FindObjectsOfType<game::LevelMapLoader>();
    ASSERT_EQ(loaders.size(), 1u);
    EXPECT_EQ(loaders.front()->XmlLevels()->size(), 36u);
    EXPECT_EQ(loaders.front()->LoadLevelInfo(2).id, 3);
}
} // namespace

// Every screen of the tour, in every state, at every phone shape: each control lies whole on the
// screen, none overlaps another and nothing but a popup's dimmer covers one. The checker itself
// is tried on a small canvas with one fault of each kind.
#include "content/Content.h"
#include "content/kit/InnerBorder.h"
#include "content/kit/UiKit.h"
#include "content/tour/LayoutCheck.h"
#include "content/tour/ScreenTour.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/level/BombEffect.h"
#include "game/scenery/Margins.h"
#include "game/screens/DebugPanel.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreensTestSupport.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <tuple>

namespace
{
using content::TourShape;

// An engine with all content, laid out for a screen of p_width x p_height pixels.
class TourEngine
{
  public:
    TourEngine(int p_width, int p_height)
    {
        screens_test::InstallScriptedPlatform();
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(p_width, p_height);
        content::RegisterAll(engine);
    }
    ~TourEngine() { engine::Platform::Reset(); }

  private:
    testsupport::EngineFixture m_fixture{"chalkdash-tour"};

  public:
    engine::Engine& engine = m_fixture.Engine();
};

std::string Lines(const std::vector<std::string>& p_lines)
{
    std::string text;
    for (const std::string& line : p_lines)
        text += "\n  " + line;
    return text;
}

class LayoutFit : public ::testing::TestWithParam<std::tuple<std::string, TourShape>>
{
};

TEST_P(LayoutFit, EveryControlIsWholeOnScreenAndNothingCoversIt)
{
    const auto& [view, shape] = GetParam();
    TourEngine tour(shape.width, shape.height);
    content::PlayTourView(tour.engine, view);
    EXPECT_EQ(tour.engine.CallbackErrorCount(), 0);
    // Every view has controls in play; none would mean the check looked at nothing.
    std::vector<content::LayoutItem> items = content::CollectLayoutItems(tour.engine);
    EXPECT_GE(std::count_if(items.begin(), items.end(), [](const auto& p_item) { return !p_item.area; }), 2);
    std::vector<std::string> faults = content::FindLayoutFaults(tour.engine);
    EXPECT_TRUE(faults.empty()) << view << " at " << shape.name << ":" << Lines(faults);
}

INSTANTIATE_TEST_SUITE_P(Tour, LayoutFit,
                         ::testing::Combine(::testing::ValuesIn(content::TourViews()),
                                            ::testing::ValuesIn(content::TourShapes())),
                         [](const ::testing::TestParamInfo<LayoutFit::ParamType>& p_info)
                         {
                             std::string name =
                                 std::get<0>(p_info.param) + "_" + std::get<1>(p_info.param).name;
                             std::replace(name.begin(), name.end(), '.', '_');
                             return name;
                         });

// A 1920 x 1080 canvas (1:1 pixels) with one fault of each kind beside a sound placement (a
// button on its panel); then a popup's dimmer over it all.
TEST(LayoutCheck, FindsCutOverlappingAndCoveredControlsButNotDimmedOnes)
{
    TourEngine tour(1920, 1080);
    engine::Engine& engine = tour.engine;
    engine::GameObject& canvas = content::MakeCanvas(engine, "Canvas", 0);
    auto button = [&](engine::Transform& p_parent, const std::string& p_name, engine::Vec2 p_at)
    {
        engine::ui::Image& image =
            content::AddImage(engine, p_parent, p_name, "", p_at, {0.5f, 0.5f}, {100.0f, 100.0f});
        image.SetRaycastTarget(true);
        image.GetGameObject().AddComponent<engine::ui::Button>();
    };
    engine::ui::Image& panel = content::AddImage(engine, canvas.GetTransform(), "Panel", "", {-600.0f, 0.0f},
                                                 {0.5f, 0.5f}, {400.0f, 400.0f});
    panel.SetRaycastTarget(true);
    button(panel.GetTransform(), "OnPanel", {});
    button(canvas.GetTransform(), "Cut", {930.0f, 0.0f});
    button(canvas.GetTransform(), "Left", {0.0f, 300.0f});
    button(canvas.GetTransform(), "Right", {60.0f, 300.0f});
    button(canvas.GetTransform(), "Under", {300.0f, 0.0f});
    engine::ui::Image& lid = content::AddImage(engine, canvas.GetTransform(), "Lid", "", {300.0f, 0.0f},
                                               {0.5f, 0.5f}, {160.0f, 160.0f});
    lid.SetRaycastTarget(true);
    content::RunFor(engine, 1.0 / 60.0);

    std::vector<std::string> faults = content::FindLayoutFaults(engine);
    auto found = [&](const std::string& p_start, const std::string& p_part)
    {
        return std::count_if(faults.begin(), faults.end(),
                             [&](const std::string& p_fault) {
                                 return p_fault.rfind(p_start, 0) == 0 &&
                                        p_fault.find(p_part) != std::string::npos;
                             });
    };
    EXPECT_EQ(found("Canvas/Cut", "not whole"), 1);
    EXPECT_EQ(found("Canvas/Left", "overlaps Canvas/Right"), 1);
    EXPECT_EQ(found("Canvas/Left", "covered by Right"), 1) << "the later one is drawn over it";
    EXPECT_EQ(found("Canvas/Under", "covered by Lid"), 1);
    EXPECT_EQ(faults.size(), 4u) << Lines(faults);

    // A popup over it all: what lies under its dimmer is out of play, the popup's own button
    // is checked, and it is sound.
    engine::ui::RectTransform& popup = content::AddStretched(engine, canvas.GetTransform(), "Popup");
    content::AddDimmer(engine, popup.GetTransform());
    button(popup.GetTransform(), "InPopup", {300.0f, -300.0f});
    content::RunFor(engine, 1.0 / 60.0);
    faults = content::FindLayoutFaults(engine);
    EXPECT_TRUE(faults.empty()) << Lines(faults);
    button(popup.GetTransform(), "AlsoInPopup", {350.0f, -300.0f});
    content::RunFor(engine, 1.0 / 60.0);
    faults = content::FindLayoutFaults(engine);
    EXPECT_EQ(found("Canvas/Popup/InPopup", "overlaps Canvas/Popup/AlsoInPopup"), 1) << Lines(faults);
    EXPECT_EQ(faults.size(), 2u) << "overlapping and covered by the other" << Lines(faults);
}

// What a panel with an inner border holds stays inside it: a label across the rim and art wider
// than the window are found; what may overhang, what draws nothing and what scrolls in a
// clipped view are not, but a name cut by a clipped view's edge is.
TEST(LayoutCheck, FindsTextAndArtAcrossAPanelsInnerBorder)
{
    TourEngine tour(1920, 1080);
    engine::Engine& engine = tour.engine;
    engine::GameObject& canvas = content::MakeCanvas(engine, "Canvas", 0);
    engine::ui::Image& panel = content::AddImage(engine, canvas.GetTransform(), "Panel", "ui/panel_small", {},
                                                 {0.5f, 0.5f}, {400.0f, 400.0f});
    // Art of 800 x 800 with a 100-pixel rim: at 400 x 400 the inside is 300 x 300.
    panel.GetGameObject()
        .AddComponent<content::InnerBorder>()
        .Set({800.0f, 800.0f}, {100.0f, 100.0f, 100.0f, 100.0f})
        .AllowOverhang("Corner");
    engine::Transform& inside = panel.GetTransform();
    content::AddImage(engine, inside, "Lock", "ui/lock", {});
    content::AddText(engine, inside, "Label", "Try again...", {0.0f, -140.0f}, {240.0f, 40.0f}, 30.0f,
                     content::palette::INK);
    content::AddImage(engine, inside, "Wide", "ui/lock", {}, {0.5f, 0.5f}, {320.0f, 100.0f});
    content::AddImage(engine, inside, "Corner", "ui/button_close", {190.0f, 190.0f});
    content::AddImage(engine, inside, "Empty", "", {0.0f, 190.0f}, {0.5f, 0.5f}, {100.0f, 100.0f});
    engine::ui::RectTransform& view = content::AddRect(engine, inside, "View", {}, {200.0f, 200.0f});
    view.GetGameObject().AddComponent<engine::ui::RectMask>();
    content::AddText(engine, view.GetTransform(), "Scrolled", "far down the list", {0.0f, -600.0f},
                     {200.0f, 40.0f}, 30.0f, content::palette::INK);
    // In the clipped view a name must show whole or not at all.
    content::AddImage(engine, view.GetTransform(), "Name", "", {0.0f, -110.0f}, {0.5f, 0.5f},
                      {100.0f, 40.0f});
    content::AddImage(engine, view.GetTransform(), "Name", "", {0.0f, -600.0f}, {0.5f, 0.5f},
                      {100.0f, 40.0f});
    content::RunFor(engine, 1.0 / 60.0);

    std::vector<std::string> faults = content::FindLayoutFaults(engine);
    auto crossing = [&](const std::string& p_path)
    {
        return std::count_if(faults.begin(), faults.end(),
                             [&](const std::string& p_fault)
                             {
                                 return p_fault.rfind(p_path + " ", 0) == 0 &&
                                        p_fault.find("crosses the inner border of Canvas/Panel") !=
                                            std::string::npos;
                             });
    };
    EXPECT_EQ(crossing("Canvas/Panel/Label"), 1) << "its lower edge is 10 px past the rim" << Lines(faults);
    EXPECT_EQ(crossing("Canvas/Panel/Wide"), 1) << "wider than the window" << Lines(faults);
    EXPECT_EQ(std::count_if(faults.begin(), faults.end(),
                            [](const std::string& p_fault)
                            {
                                return p_fault.rfind("Canvas/Panel/View/Name ", 0) == 0 &&
                                       p_fault.find("is cut by the edge of Canvas/Panel/View") !=
                                           std::string::npos;
                            }),
              1)
        << "the one across the view's edge, not the one wholly out of it" << Lines(faults);
    EXPECT_EQ(faults.size(), 3u) << Lines(faults);
}

// The window losing focus while the bomb's overlay plays: the pause window opens over the
// overlay (added to the canvas after it), and a tap on each of its buttons reaches the button.
TEST(PauseWindow, OpensOverTheBombOverlay)
{
    TourEngine tour(1280, 720);
    content::PlayTourView(tour.engine, "bomb_pause");
    ASSERT_FALSE(tour.engine.FindObjectsOfType<game::BombEffect>().empty()) << "the overlay is still up";
    int buttons = 0;
    for (const content::LayoutItem& item : content::CollectLayoutItems(tour.engine))
    {
        if (item.path.find("PauseWindow/") == std::string::npos ||
            item.object->GetComponent<engine::ui::Button>() == nullptr)
            continue;
        ++buttons;
        engine::GameObject* hit =
            tour.engine.GetSubsystem<engine::ui::UiSystem>().Raycast(item.rect.Center());
        ASSERT_NE(hit, nullptr) << item.path;
        EXPECT_TRUE(hit == item.object || hit->GetTransform().IsChildOf(item.object->GetTransform()))
            << item.path << " is under " << hit->GetName();
    }
    EXPECT_EQ(buttons, 3) << "resume, retry and leave";
}

// The margin settings reach every screen: a taller top bar moves the controls under it down.
TEST(ScreenFrame, TheMarginSettingsMoveTheControlsBetweenTheBars)
{
    auto aboutTop = [](int p_marginTop)
    {
        // The game context reads the tuning settings from the store when it starts.
        TourEngine tour(1920, 1080);
        engine::KeyValueStore store = tour.engine.GetSubsystem<engine::Storage>().OpenKeyValueStore();
        store.SetInt("MarginTop", p_marginTop);
        store.Save();
        content::PlayTourView(tour.engine, "title");
        engine::GameObject* about = tour.engine.Find("About");
        EXPECT_NE(about, nullptr);
        return about != nullptr ? about->GetTransform().Position().y : 0.0f;
    };
    float thin = aboutTop(0);
    float thick = aboutTop(100);
    EXPECT_NEAR(thin - thick, 100.0f, 0.5f) << "the about button hangs under the top bar";
}

// The debug panel's margin slider moves the bar of the screen underneath at once.
TEST(ScreenFrame, TheDebugMarginSliderResizesTheBarUnderneath)
{
    TourEngine tour(1920, 1080);
    content::PlayTourView(tour.engine, "title");
    game::ScreenManager::Instance(tour.engine)->ShowDebug();
    content::RunFor(tour.engine, 0.5);
    std::vector<game::DebugPanel*> panels = tour.engine.FindObjectsOfType<game::DebugPanel>();
    ASSERT_EQ(panels.size(), 1u);
    // The sliders follow the tuning list: MarginTop is the ninth.
    ASSERT_GE(panels.front()->m_Sliders.size(), 10u);
    engine::ui::Slider* marginTop = panels.front()->m_Sliders[8].Get();
    ASSERT_NE(marginTop, nullptr);
    marginTop->SetValue(80.0f);
    content::RunFor(tour.engine, 1.0 / 60.0);
    std::vector<game::Margins*> margins = tour.engine.FindObjectsOfType<game::Margins>();
    ASSERT_EQ(margins.size(), 1u) << "the title's frame";
    EXPECT_NEAR(margins.front()->MarginTop()->GetRectTransform().Size().y, 80.0f, 0.01f);
    EXPECT_EQ(panels.front()->m_Values[8]->GetText(), "80");
    game::ScreenManager::Instance(tour.engine)->HideDebug();
}

// The title's buttons breathe one after another: each idle holder starts its pulse at its own
// offset, given to the animator as a fraction of the pulse's 2 s loop.
TEST(ScreenFrame, TitleButtonsPulseOutOfStep)
{
    TourEngine tour(1920, 1080);
    content::PlayTourView(tour.engine, "title");
    const std::pair<const char*, float> holders[] = {
        {"TutorialIdle", 0.0f}, {"PlayIdle", 0.25f}, {"GalleryIdle", 0.5f}};
    for (const auto& [name, delay] : holders)
    {
        SCOPED_TRACE(name);
        engine::GameObject* holder = tour.engine.Find(name);
        ASSERT_NE(holder, nullptr);
        EXPECT_FLOAT_EQ(holder->GetComponent<engine::Animator>()->GetFloat("Delay"), delay);
    }
}

// Once the results are up, the back key leads to the level select, also with a popup open.
TEST(ScreenFrame, TheBackKeyLeavesTheResultsForTheLevelSelect)
{
    TourEngine tour(1920, 1080);
    content::PlayTourView(tour.engine, "results_new_levels");
    engine::Input& input = tour.engine.GetSubsystem<engine::Input>();
    input.InjectKey(engine::KeyCode::Escape, true);
    content::RunFor(tour.engine, 1.0 / 60.0);
    input.InjectKey(engine::KeyCode::Escape, false);
    content::RunFor(tour.engine, 1.5);
    ASSERT_NE(game::ScreenManager::Instance(tour.engine), nullptr);
    EXPECT_EQ(game::ScreenManager::Instance(tour.engine)->CurrentScreen(),
              game::ScreenId::SCREEN_LEVELSELECT);
    EXPECT_EQ(tour.engine.ActiveScene().Index(), static_cast<int>(game::ScreenId::SCREEN_LEVELSELECT));
}

} // namespace

// Which UI event dispatcher is current as scenes come and go: after any order of single,
// additive and repeated loads exactly one is, and a tap on the scene's button gets through.
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{
constexpr double FRAME = 1.0 / 60.0;

enum SceneIndex
{
    KEEPS_ONE = 0, // builds a persistent dispatcher unless one lives (the game's way)
    OWN_ONE = 1,   // carries a dispatcher of its own that ends with it
    NONE = 2,      // relies on whatever dispatcher there is
    OVERLAY = 3,   // loaded additively, with a dispatcher of its own
};

struct Step
{
    enum Kind
    {
        Single,
        Additive,
        Unload,
    } kind;
    int scene;
};

struct Order
{
    const char* name;
    std::vector<Step> steps;
};

class CurrentDispatcher : public ::testing::TestWithParam<Order>
{
  protected:
    CurrentDispatcher()
    {
        engine.SetRethrowCallbackErrors(true);
        UiSystem& ui = engine.GetSubsystem<UiSystem>();
        ui.SetScreenSize(Vec2{1920, 1080});
        ui.SetPointerSource([this] { return pointer; });
        engine.RegisterScene(KEEPS_ONE, "KeepsOne",
                             [this](Engine& p_engine, Scene&)
                             {
                                 if (EventSystem::Current(p_engine) == nullptr)
                                 {
                                     GameObject& object = p_engine.CreateObject("EventSystem");
                                     object.AddComponent<EventSystem>();
                                     p_engine.DontDestroyOnLoad(object);
                                 }
                                 AddButton(p_engine);
                             });
        engine.RegisterScene(OWN_ONE, "OwnOne",
                             [this](Engine& p_engine, Scene&)
                             {
                                 p_engine.CreateObject("EventSystem").AddComponent<EventSystem>();
                                 AddButton(p_engine);
                             });
        engine.RegisterScene(NONE, "None", [this](Engine& p_engine, Scene&) { AddButton(p_engine); });
        engine.RegisterScene(OVERLAY, "Overlay",
                             [this](Engine& p_engine, Scene&)
                             {
                                 p_engine.CreateObject("EventSystem").AddComponent<EventSystem>();
                                 AddButton(p_engine);
                             });
    }

    // A full-screen button on its own canvas; a later scene's canvas lies on top.
    void AddButton(Engine& p_engine)
    {
        GameObject& canvas = p_engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>().SetSortingOrder(m_sorting++);
        GameObject& object = p_engine.CreateObject("Button", &canvas.GetTransform());
        object.AddComponent<ui::Image>().GetRectTransform().SetSizeDelta({1920, 1080});
        object.AddComponent<Button>().OnClick().AddListener([this] { ++clicks; });
    }

    void Apply(const Step& p_step)
    {
        if (p_step.kind == Step::Unload)
            engine.UnloadSceneAsync(p_step.scene);
        else
            engine.LoadScene(p_step.scene,
                             p_step.kind == Step::Single ? LoadSceneMode::Single : LoadSceneMode::Additive);
        engine.Tick(FRAME); // the change happens at the end of this frame
    }

    void Tap()
    {
        pointer = {{960, 540}, true, {}};
        engine.Tick(FRAME);
        pointer = {{960, 540}, false, {}};
        engine.Tick(FRAME);
    }

    int LiveDispatchers() const { return static_cast<int>(engine.FindObjectsOfType<EventSystem>().size()); }

    Engine engine;
    PointerInput pointer;
    int clicks = 0;

  private:
    int m_sorting = 0;
};

TEST_P(CurrentDispatcher, OneIsCurrentAndTapsWorkAfterEveryStep)
{
    const Order& order = GetParam();
    for (size_t i = 0; i < order.steps.size(); ++i)
    {
        Apply(order.steps[i]);
        SCOPED_TRACE("after step " + std::to_string(i + 1));
        EventSystem* current = EventSystem::Current(engine);
        ASSERT_NE(current, nullptr);
        EXPECT_TRUE(current->IsActiveAndEnabled());
        int before = clicks;
        Tap();
        EXPECT_EQ(clicks, before + 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, CurrentDispatcher,
                         ::testing::Values(
                             // A scene with its own dispatcher comes and goes between scenes that keep one.
                             Order{"OwnSceneBetweenKeptOnes",
                                   {{Step::Single, KEEPS_ONE},
                                    {Step::Single, OWN_ONE},
                                    {Step::Single, KEEPS_ONE},
                                    {Step::Single, NONE},
                                    {Step::Single, OWN_ONE},
                                    {Step::Single, NONE}}},
                             // The scene with its own dispatcher reloaded, then left for one without.
                             Order{"ReloadedOwnScene",
                                   {{Step::Single, KEEPS_ONE},
                                    {Step::Single, OWN_ONE},
                                    {Step::Single, OWN_ONE},
                                    {Step::Single, OWN_ONE},
                                    {Step::Single, NONE}}},
                             // An overlay with its own dispatcher on top, unloaded, loaded again.
                             Order{"AdditiveOverlay",
                                   {{Step::Single, KEEPS_ONE},
                                    {Step::Additive, OVERLAY},
                                    {Step::Unload, OVERLAY},
                                    {Step::Single, NONE},
                                    {Step::Additive, OVERLAY},
                                    {Step::Single, KEEPS_ONE}}},
                             // The first scene brings its own: a later kept one takes over when it goes.
                             Order{"OwnSceneFirst",
                                   {{Step::Single, OWN_ONE},
                                    {Step::Single, KEEPS_ONE},
                                    {Step::Single, NONE},
                                    {Step::Single, KEEPS_ONE}}}),
                         [](const ::testing::TestParamInfo<Order>& p_info)
                         { return std::string(p_info.param.name); });

TEST_F(CurrentDispatcher, KeptDispatcherIsTheOnlyOneAcrossReloads)
{
    for (int i = 0; i < 3; ++i)
        Apply({Step::Single, KEEPS_ONE});
    EXPECT_EQ(LiveDispatchers(), 1);
}

TEST_F(CurrentDispatcher, SwitchedOffCurrentStaysCurrentAndNoOtherTakesOver)
{
    // A button's click animation switches the current dispatcher off: no UI input anywhere,
    // even with another dispatcher alive below it.
    Apply({Step::Single, KEEPS_ONE});
    Apply({Step::Additive, OVERLAY});
    EventSystem* overlay = EventSystem::Current(engine);
    ASSERT_NE(overlay, nullptr);
    overlay->SetEnabled(false);
    Tap();
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(EventSystem::Current(engine), overlay);
    overlay->SetEnabled(true);
    Tap();
    EXPECT_EQ(clicks, 1);
}

TEST_F(CurrentDispatcher, FingerHeldWhenADispatcherTakesOverIsNoClick)
{
    Apply({Step::Single, KEEPS_ONE});
    Apply({Step::Additive, OVERLAY});
    pointer = {{960, 540}, true, {}};
    engine.Tick(FRAME);
    engine.UnloadSceneAsync(OVERLAY);
    engine.Tick(FRAME);
    engine.Tick(FRAME); // the kept dispatcher's first frame: the finger is already down
    pointer = {{960, 540}, false, {}};
    engine.Tick(FRAME);
    EXPECT_EQ(clicks, 0);
    Tap();
    EXPECT_EQ(clicks, 1);
}

} // namespace

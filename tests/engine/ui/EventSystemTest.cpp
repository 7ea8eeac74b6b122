/*
 * Drives the UI event dispatcher frame by frame and checks which controls react. UiFixture feeds
 * it a pointer state that the test sets before each tick, while EventSystemInputTest injects mouse
 * and finger events into the Input module. A press or release is the change between one frame and
 * the next, so a click takes at least two ticks, and the order of injecting, enabling and ticking
 * decides the outcome.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;
using namespace engine::ui;

namespace
{
constexpr double FRAME = 1.0 / 60.0;

// A button that journals the pointer handlers the dispatcher calls, the way game buttons
// extend the base ones.
class JournalButton : public Button
{
  public:
    // The overrides note the call before passing it to the base, so the journal keeps the
    // dispatcher's order even if a base handler sets off another one. Leaving out the base call
    // would lose the button's own pressed state and clicks.
    void OnPointerDown(PointerEventData& p_data) override
    {
        Note("down");
        Button::OnPointerDown(p_data);
    }
    void OnPointerUp(PointerEventData& p_data) override
    {
        Note("up");
        Button::OnPointerUp(p_data);
    }
    void OnPointerEnter(PointerEventData& p_data) override
    {
        Note("enter");
        Button::OnPointerEnter(p_data);
    }
    void OnPointerExit(PointerEventData& p_data) override
    {
        Note("exit");
        Button::OnPointerExit(p_data);
    }
    void OnPointerClick(PointerEventData& p_data) override
    {
        Note("click");
        Button::OnPointerClick(p_data);
    }
    // Grows across gestures, so a test clears it before checking the next one.
    std::vector<std::string> journal;

  private:
    void Note(const char* p_what) { journal.emplace_back(p_what); }
};

// A 1920x1080 screen with a canvas at scale 1: canvas (0, 0) is screen (960, 540).
class UiFixture : public ::testing::Test
{
  protected:
    UiFixture()
    {
        engine.SetRethrowCallbackErrors(true);
        UiSystem& ui = engine.GetSubsystem<UiSystem>();
        ui.SetScreenSize(Vec2{1920, 1080});
        // The callback reads the member whenever it is asked, so Frame only has to assign it
        // before the tick.
        ui.SetPointerSource([this] { return pointer; });
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<Canvas>();
        events = &engine.CreateObject("EventSystem").AddComponent<EventSystem>();
    }

    // Positions are relative to the canvas centre, with y going up: {400, 0} is hit at screen
    // (1360, 540) and {0, -200} at (960, 340). Controls under the same parent stack in order of
    // creation, the later one on top.
    template <typename T>
    T& AddControl(const std::string& p_name, Vec2 p_position, Vec2 p_size, Transform* p_parent = nullptr)
    {
        GameObject& object =
            engine.CreateObject(p_name, p_parent != nullptr ? p_parent : &canvas->GetTransform());
        // The rectangle is set through the image before T is added, so the control starts out with
        // its final place and size.
        auto& image = object.AddComponent<ui::Image>();
        image.GetRectTransform().SetAnchoredPosition(p_position);
        image.GetRectTransform().SetSizeDelta(p_size);
        return object.AddComponent<T>();
    }
    // Runs one frame with this pointer state. Passing true and then false makes a tap, while
    // repeating true means the finger is held or dragged.
    void Frame(Vec2 p_screen, bool p_pressed, Vec2 p_scroll = {})
    {
        pointer = {p_screen, p_pressed, p_scroll};
        engine.Tick(FRAME);
    }

    Engine engine;
    PointerInput pointer;
    GameObject* canvas = nullptr;
    EventSystem* events = nullptr;
};

TEST_F(UiFixture, ButtonClicksOnlyWhenReleasedOverIt)
{
    auto& button = AddControl<JournalButton>("Button", {0, 0}, {200, 100}); // screen 860..1060 x 490..590
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });
    // The first two points lie within the button's rectangle; x 1200 is beyond its right edge at
    // 1060.
    const Vec2 inside{960, 540}, alsoInside{1050, 580}, outside{1200, 540};

    Frame(inside, true);
    EXPECT_TRUE(button.IsPressed());
    Frame(alsoInside, true);
    Frame(alsoInside, false);
    EXPECT_EQ(clicks, 1);
    // Moving within the button adds no entry. The "exit" comes in the release frame although the
    // pointer is still over the button, because a lifted finger no longer hovers.
    EXPECT_EQ(button.journal, (std::vector<std::string>{"enter", "down", "up", "click", "exit"}));
    EXPECT_FALSE(button.IsPointerDown());

    button.journal.clear();
    Frame(inside, true);
    Frame(outside, true); // slide off before lifting
    // The two states part here: sliding off ends the pressed look, but the button still owns the
    // pointer until it is lifted.
    EXPECT_FALSE(button.IsPressed());
    EXPECT_TRUE(button.IsPointerDown());
    Frame(outside, false);
    EXPECT_EQ(clicks, 1);
    // The button that took the press gets the "up" even though the release happens outside it, but
    // no "click".
    EXPECT_EQ(button.journal, (std::vector<std::string>{"enter", "down", "exit", "up"}));
    EXPECT_FALSE(button.IsPointerDown());

    // A click needs press and release on the same control, so arriving with the finger already
    // down does not count.
    Frame(outside, true); // pressed elsewhere, released over the button
    Frame(inside, true);
    Frame(inside, false);
    EXPECT_EQ(clicks, 1);

    button.SetInteractable(false);
    Frame(inside, true);
    Frame(inside, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, TopmostTargetWinsAndGroupsCanLetThePointerThrough)
{
    // Both are centred on the tap point. The second is created later and so lies on top.
    auto& below = AddControl<Button>("Below", {0, 0}, {400, 400});
    auto& above = AddControl<Button>("Above", {0, 0}, {100, 100});
    int belowClicks = 0, aboveClicks = 0;
    below.OnClick().AddListener([&] { ++belowClicks; });
    above.OnClick().AddListener([&] { ++aboveClicks; });

    Frame({960, 540}, true);
    EXPECT_TRUE(engine.GetSubsystem<UiSystem>().IsPointerOverUi());
    Frame({960, 540}, false);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 0);

    // The upper button stays visible and in place but no longer stops the pointer, so the same tap
    // now reaches the one below.
    above.GetGameObject().AddComponent<CanvasGroup>().SetBlocksRaycasts(false);
    Frame({960, 540}, true);
    Frame({960, 540}, false);
    EXPECT_EQ(aboveClicks, 1);
    EXPECT_EQ(belowClicks, 1);

    // The larger button spans x 760 to 1160 and y 340 to 740, so this point is over no control.
    Frame({100, 100}, false);
    EXPECT_FALSE(engine.GetSubsystem<UiSystem>().IsPointerOverUi());
}

TEST_F(UiFixture, DisabledDispatcherDeliversNothing)
{
    auto& button = AddControl<JournalButton>("Button", {0, 0}, {200, 100});
    auto& toggle = AddControl<Toggle>("Toggle", {400, 0}, {100, 100});
    int clicks = 0;
    button.OnClick().AddListener([&] { ++clicks; });

    events->SetEnabled(false);
    Frame({960, 540}, true);
    // The pointer is pressed right on the button, yet with the dispatcher off it does not count as
    // being over the UI.
    EXPECT_FALSE(engine.GetSubsystem<UiSystem>().IsPointerOverUi());
    Frame({960, 540}, false);
    Frame({1360, 540}, true);
    Frame({1360, 540}, false);
    EXPECT_TRUE(button.journal.empty());
    EXPECT_FALSE(toggle.IsOn());

    // Pressed while off and released once back on: not a click.
    Frame({960, 540}, true);
    // The press began in a frame the dispatcher did not handle. In its first frame back the finger
    // is already down, so there is no new press to pair with the release.
    events->SetEnabled(true);
    Frame({960, 540}, true);
    Frame({960, 540}, false);
    EXPECT_EQ(clicks, 0);

    // A fresh tap shows that the ignored press left nothing stuck.
    Frame({960, 540}, true);
    Frame({960, 540}, false);
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiFixture, HandlerMayDisableTheDispatcherMidClick)
{
    auto& button = AddControl<Button>("Button", {0, 0}, {200, 100});
    auto& other = AddControl<Button>("Other", {400, 0}, {100, 100});
    int otherClicks = 0;
    other.OnClick().AddListener([&] { ++otherClicks; });
    // The listener runs while the dispatcher is still delivering this click, so the dispatcher has
    // to cope with being switched off from inside its own call.
    button.OnClick().AddListener([&] { events->SetEnabled(false); });
    Frame({960, 540}, true);
    Frame({960, 540}, false);
    EXPECT_FALSE(events->IsEnabled());
    Frame({1360, 540}, true);
    Frame({1360, 540}, false);
    EXPECT_EQ(otherClicks, 0);
    EXPECT_EQ(EventSystem::Current(engine), events) << "still the one to switch back on";
}

TEST_F(UiFixture, ToggleFlipsAndSliderFollowsThePointer)
{
    auto& toggle = AddControl<Toggle>("Toggle", {-400, 0}, {100, 100});
    std::vector<bool> values;
    toggle.OnValueChanged().AddListener([&](bool p_on) { values.push_back(p_on); });
    Frame({560, 540}, true);
    Frame({560, 540}, false);
    Frame({560, 540}, true);
    Frame({560, 540}, false);
    // The listener receives the new value: the toggle starts off, the first tap turns it on and
    // the second off again.
    EXPECT_EQ(values, (std::vector<bool>{true, false}));

    auto& slider = AddControl<Slider>("Slider", {0, -200}, {400, 40}); // screen x 760..1160
    slider.SetRange(0, 10);
    slider.SetWholeNumbers(true);
    // x 860 is 100 units from the left edge at 760, so 100 / 400 of the range 0 to 10 is 2.5,
    // which whole numbers round up to 3.
    Frame({860, 340}, true);
    EXPECT_FLOAT_EQ(slider.GetValue(), 3.0f); // 100 of 400 units, rounded
    Frame({1000, 340}, true);
    // The pointer is 140 units beyond the right edge at 1160. The slider took the press, so it
    // keeps following, and its value stops at the maximum.
    Frame({1300, 340}, true); // past the end
    EXPECT_FLOAT_EQ(slider.GetValue(), 10.0f);
    Frame({1300, 340}, false);
}

} // namespace

namespace
{
// One full-screen-centre button fed by the real input module instead of a pointer source.
class EventSystemInputTest : public ::testing::Test
{
  protected:
    // No pointer source is set here, so the dispatcher takes its pointer from the Input module.
    EventSystemInputTest()
    {
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<UiSystem>().SetScreenSize(Vec2{1920, 1080});
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        events = &engine.CreateObject("EventSystem").AddComponent<EventSystem>();
        GameObject& object = engine.CreateObject("Button", &canvas.GetTransform());
        object.AddComponent<ui::Image>().GetRectTransform().SetSizeDelta({200, 100});
        object.AddComponent<Button>().OnClick().AddListener([this] { ++clicks; });
    }

    Engine engine;
    // Members are initialised in order of declaration, so this must stay below the engine it is
    // fetched from.
    Input& input = engine.GetSubsystem<Input>();
    EventSystem* events = nullptr;
    int clicks = 0;
};

TEST_F(EventSystemInputTest, MouseStandingInForTouchClicksThroughTheInputModule)
{
    input.InjectMouseButton(0, true, {960, 540});
    engine.Tick(FRAME);
    EXPECT_TRUE(engine.GetSubsystem<UiSystem>().IsPointerOverUi());
    input.InjectMouseButton(0, false, {960, 540});
    engine.Tick(FRAME);
    // The count is read after one more tick, so the test does not insist on the click arriving in
    // the release frame itself.
    engine.Tick(FRAME);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventSystemInputTest, APressBeginningAsTheDispatcherComesBackOnIsAClickOneHeldThroughIsNot)
{
    // Off for a click animation, back on at the end of a frame; the finger lands in the next.
    events->SetEnabled(false);
    engine.Tick(FRAME);
    // Enabling and touching both happen before the next tick, so the dispatcher's first frame back
    // is also the first frame of the press, and it counts.
    events->SetEnabled(true);
    input.InjectFingerDown(1, {960, 540});
    engine.Tick(FRAME);
    input.InjectFingerUp(1, {960, 540});
    engine.Tick(FRAME);
    engine.Tick(FRAME);
    EXPECT_EQ(clicks, 1);

    // Down while off, lifted once back on: no click.
    events->SetEnabled(false);
    input.InjectFingerDown(1, {960, 540});
    // This tick makes the difference from the first half: the press begins in a frame the
    // dispatcher misses, and by its next frame the finger is merely held.
    engine.Tick(FRAME);
    events->SetEnabled(true);
    engine.Tick(FRAME);
    input.InjectFingerUp(1, {960, 540});
    engine.Tick(FRAME);
    engine.Tick(FRAME);
    // Still the one click from the first half.
    EXPECT_EQ(clicks, 1);
}
} // namespace

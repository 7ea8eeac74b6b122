#include "engine/ui/ScrollRect.h"

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace
{
constexpr double FRAME = 1.0 / 60.0;

// A vertical list: a 400 x 400 viewport in the screen's middle (screen y 340..740) and a
// 400 x 1200 content hanging from its top edge; anchored y 0 shows the top, 800 the bottom.
class ScrollFixture : public ::testing::Test
{
  protected:
    ScrollFixture()
    {
        engine.SetRethrowCallbackErrors(true);
        UiSystem& ui = engine.GetSubsystem<UiSystem>();
        ui.SetScreenSize(Vec2{1920, 1080});
        ui.SetPointerSource([this] { return pointer; });
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<Canvas>();
        engine.CreateObject("EventSystem").AddComponent<EventSystem>();

        GameObject& view = engine.CreateObject("Viewport", &canvas.GetTransform());
        view.AddComponent<ui::Image>().GetRectTransform().SetSizeDelta({400, 400});
        view.AddComponent<RectMask>();
        scroll = &view.AddComponent<ScrollRect>();
        scroll->SetHorizontal(false);

        GameObject& page = engine.CreateObject("Content", &view.GetTransform());
        content = &page.AddComponent<RectTransform>();
        content->SetAnchors({0, 1}, {1, 1});
        content->SetPivot({0.5f, 1});
        content->SetSizeDelta({0, 1200});
        scroll->SetContent(content);

        GameObject& item = engine.CreateObject("Item", &page.GetTransform());
        item.AddComponent<ui::Image>().GetRectTransform().SetSizeDelta({300, 100});
        button = &item.AddComponent<Button>();
        button->OnClick().AddListener([this] { ++clicks; });
    }
    void Frame(Vec2 p_screen, bool p_pressed, Vec2 p_scroll = {})
    {
        pointer = {p_screen, p_pressed, p_scroll};
        engine.Tick(FRAME);
    }
    void Drag(Vec2 p_from, Vec2 p_to, int p_frames)
    {
        for (int i = 0; i <= p_frames; ++i)
            Frame(Vec2::Lerp(p_from, p_to, static_cast<float>(i) / p_frames), true);
    }
    void Idle(double p_seconds)
    {
        for (double t = 0; t < p_seconds; t += FRAME)
            Frame({100, 100}, false);
    }
    float Y() const { return content->AnchoredPosition().y; }

    Engine engine;
    PointerInput pointer;
    ScrollRect* scroll = nullptr;
    RectTransform* content = nullptr;
    Button* button = nullptr;
    int clicks = 0;
};

TEST_F(ScrollFixture, DragMovesTheContentAndCancelsThePressedButton)
{
    content->SetAnchoredPosition({0, 400}); // the item in the middle of the view
    Drag({960, 540}, {960, 740}, 10);       // pressed on the item's button, dragged up
    EXPECT_FALSE(button->IsPointerDown()) << "the scroll view took the press over";
    EXPECT_NEAR(Y(), 600.0f, 0.01f) << "the content follows the finger from where it went down";
    Frame({960, 740}, false);
    EXPECT_EQ(clicks, 0) << "a drag is not a click";
    EXPECT_FALSE(scroll->IsDragging());
}

TEST_F(ScrollFixture, ElasticEdgeStretchesLessThanTheFingerAndSpringsBack)
{
    Drag({960, 540}, {960, 340}, 10); // pulls the top edge 200 px down past its limit
    EXPECT_LT(Y(), -20.0f);
    EXPECT_GT(Y(), -200.0f) << "rubber band: less than the finger moved";
    Frame({960, 340}, false);
    Idle(1.5);
    EXPECT_NEAR(Y(), 0.0f, 0.5f);
    EXPECT_EQ(scroll->GetVelocity().y, 0.0f);

    Drag({960, 400}, {960, 740}, 4); // a quick flick up...
    Drag({960, 400}, {960, 740}, 4); // ...and another, past the bottom end
    Frame({960, 740}, false);
    Idle(3.0);
    EXPECT_NEAR(Y(), 800.0f, 0.5f) << "glides, overshoots and comes back to the bottom limit";
}

TEST_F(ScrollFixture, ClampedStopsAtTheEdgesAndInertiaGlides)
{
    scroll->SetMovementType(ScrollMovement::Clamped);
    Drag({960, 540}, {960, 340}, 10);
    EXPECT_FLOAT_EQ(Y(), 0.0f);
    Frame({960, 340}, false);

    Drag({960, 400}, {960, 500}, 3); // a short quick flick
    float released = Y();
    Frame({960, 500}, false);
    Idle(0.5);
    EXPECT_GT(Y(), released + 10.0f) << "keeps moving after release";
    Idle(5.0);
    float rest = Y();
    Idle(0.5);
    EXPECT_FLOAT_EQ(Y(), rest) << "and comes to rest";
    EXPECT_LE(Y(), 800.0f);

    Frame({960, 540}, false, {0, -100}); // a long wheel spin towards the user
    EXPECT_FLOAT_EQ(Y(), 800.0f);
    Frame({960, 540}, false, {0, 1});
    EXPECT_FLOAT_EQ(Y(), 760.0f);
}

TEST_F(ScrollFixture, ScrollbarFollowsAndDrivesThePosition)
{
    GameObject& barObject = engine.CreateObject("Scrollbar", &scroll->GetTransform());
    barObject.AddComponent<ui::Image>().GetRectTransform().SetSizeDelta({20, 400});
    auto& bar = barObject.AddComponent<Scrollbar>();
    bar.SetDirection(UiDirection::BottomToTop);
    scroll->SetVerticalScrollbar(&bar);
    Idle(FRAME);
    EXPECT_NEAR(bar.GetValue(), 1.0f, 1e-4f) << "content at its top";
    EXPECT_NEAR(bar.GetSize(), 1.0f / 3.0f, 1e-4f);

    bar.SetValue(0.0f);
    EXPECT_NEAR(Y(), 800.0f, 0.01f);
    bar.SetValue(1.0f);
    EXPECT_NEAR(Y(), 0.0f, 0.01f);

    content->SetAnchoredPosition({0, 400});
    Idle(FRAME);
    EXPECT_NEAR(bar.GetValue(), 0.5f, 1e-4f);
}

TEST_F(ScrollFixture, MaskedOutPartsOfTheContentTakeNoPointer)
{
    // The item sits at the content's centre, 600 below its top: at anchored y 600 its centre
    // is on the view's top edge (screen y 740), half of it hidden.
    content->SetAnchoredPosition({0, 600});
    Idle(FRAME);
    Frame({960, 760}, true); // the part above the view
    Frame({960, 760}, false);
    EXPECT_EQ(clicks, 0);
    Frame({960, 720}, true); // the visible half
    Frame({960, 720}, false);
    EXPECT_EQ(clicks, 1);
}

} // namespace

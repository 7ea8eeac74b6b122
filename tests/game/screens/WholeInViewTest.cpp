// A map in a scroll view at rest: a name across the view's edge is eased wholly in or out by
// the least distance, a selection arrow across it wholly in, and the map never past its end.
#include "game/screens/WholeInView.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{

// A 1000 x 600 view and a 3000 x 2000 map hung from its top-left corner (anchored x 0..-2000,
// y 0..1400); items are placed in map units from the map's top-left corner.
class WholeInViewTest : public ::testing::Test
{
  protected:
    WholeInViewTest()
    {
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<ui::UiSystem>().SetScreenSize(Vec2{1920, 1080});
        GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<ui::Canvas>();
        GameObject& view = engine.CreateObject("Viewport", &canvas.GetTransform());
        view.AddComponent<ui::Image>().GetRectTransform().SetSizeDelta({1000, 600});
        view.AddComponent<ui::RectMask>();
        auto& scroll = view.AddComponent<ui::ScrollRect>();
        map = &engine.CreateObject("Map", &view.GetTransform()).AddComponent<ui::RectTransform>();
        map->SetAnchors({0, 1}, {0, 1});
        map->SetPivot({0, 1});
        map->SetSizeDelta({3000, 2000});
        scroll.SetContent(map);
        whole = &view.AddComponent<game::WholeInView>();
        whole->SetScrollRect(&scroll);
    }
    ui::RectTransform& Item(Vec2 p_centre, Vec2 p_size)
    {
        auto& rect = engine.CreateObject("Item", &map->GetTransform()).AddComponent<ui::RectTransform>();
        rect.SetAnchors({0, 1}, {0, 1});
        rect.SetSizeDelta(p_size);
        rect.SetAnchoredPosition({p_centre.x, -p_centre.y});
        return rect;
    }
    Vec2 Settle(Vec2 p_start)
    {
        map->SetAnchoredPosition(p_start);
        for (int i = 0; i < 120; ++i)
            engine.Tick(1.0 / 60.0);
        return map->AnchoredPosition();
    }

    Engine engine;
    ui::RectTransform* map = nullptr;
    game::WholeInView* whole = nullptr;
};

TEST_F(WholeInViewTest, ANameAcrossTheEdgeGoesWhollyInOrOutByTheLeastDistance)
{
    // The view shows map x 500..1500: a name at 1450..1650 sticks out 150 on the right; moving
    // the map 50 to the right pushes it out, 150 to the left brings it in: it goes out.
    whole->AddItem(&Item({1550, 300}, {200, 50}));
    Vec2 at = Settle({-500, 0});
    EXPECT_NEAR(at.x, -450, 1.0f);
    EXPECT_NEAR(at.y, 0, 0.01f);

    // Sticking out by 30 (the view shows 620..1620): it comes in.
    at = Settle({-620, 0});
    EXPECT_NEAR(at.x, -650, 1.0f) << "its right edge on the view's right edge";
}

TEST_F(WholeInViewTest, AnArrowThatMustShowComesWhollyIntoViewButNotPastTheMapsTop)
{
    // An arrow at map y 20..80 with the view showing map y 50..650: it comes down into view.
    whole->AddItem(&Item({700, 50}, {60, 60}), true);
    Vec2 at = Settle({-200, 50});
    EXPECT_NEAR(at.y, 20, 1.0f);

    // With the map at its top the arrow is already whole; one reaching past the map's top
    // cannot be brought in, and the map stays at its top rather than leaving a gap.
    whole->AddItem(&Item({900, 0}, {60, 60}), true);
    at = Settle({-200, 0});
    EXPECT_NEAR(at.y, 0, 0.01f);
    EXPECT_NEAR(at.x, -200, 0.01f);
}

} // namespace

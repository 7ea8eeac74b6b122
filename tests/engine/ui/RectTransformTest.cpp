/*
 * Checks how anchors, pivot, anchored position and size delta become a rectangle, and how a canvas
 * turns screen pixels into its own units. The RectTransform tests set values on a parent and child
 * and read the results straight back, with no layout call between. The Canvas tests give the
 * UiSystem a screen size, configure the canvas and call UpdateLayout before they read its scale
 * and size or test points against a rectangle. Expected figures are worked out by hand in tables,
 * with y pointing up throughout.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace
{

// Compares within a thousandth of a unit, as the sides come from float arithmetic. A failure is
// reported at these lines, so callers that loop over cases need a SCOPED_TRACE to tell which one
// failed.
void ExpectRect(Rect p_actual, Rect p_expected)
{
    EXPECT_NEAR(p_actual.x, p_expected.x, 1e-3f);
    EXPECT_NEAR(p_actual.y, p_expected.y, 1e-3f);
    EXPECT_NEAR(p_actual.width, p_expected.width, 1e-3f);
    EXPECT_NEAR(p_actual.height, p_expected.height, 1e-3f);
}

TEST(RectTransformTest, AnchorPivotAndSizeGiveTheRectangle)
{
    struct Case
    {
        const char* name;
        Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
        Rect inParent; // in the parent's space; the parent is 400 x 200 with a centred pivot
    };
    // The anchors mark out a part of the parent, sizeDelta is added to that part's size, and
    // position moves the pivot from the matching point of that part. For the top-left corner the
    // anchor point is (-200, 100); moved by (10, -10) the pivot lies at (-190, 90), and with the
    // pivot on the top edge a height of 20 puts the bottom at 70. For the margins row, 400 x 200
    // less 20 each way gives 380 x 180.
    const Case cases[] = {
        {"centred", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {-50, -25, 100, 50}},
        {"centred, moved",
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {30, -10},
         {100, 50},
         {-20, -35, 100, 50}},
        {"pivot top-right", {0.5f, 0.5f}, {0.5f, 0.5f}, {1, 1}, {0, 0}, {100, 50}, {-100, -50, 100, 50}},
        {"stretched with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -20}, {-190, -90, 380, 180}},
        {"top-left corner", {0, 1}, {0, 1}, {0, 1}, {10, -10}, {50, 20}, {-190, 70, 50, 20}},
        {"bottom strip", {0, 0}, {1, 0}, {0.5f, 0}, {0, 5}, {0, 30}, {-200, -95, 400, 30}},
        {"right half", {0.5f, 0}, {1, 1}, {0, 0.5f}, {0, 0}, {0, 0}, {0, -100, 200, 200}},
        {"stretched, pivot off centre", {0, 0}, {1, 1}, {0, 0}, {5, 5}, {0, 0}, {-195, -95, 400, 200}},
    };
    Engine engine;
    GameObject& parentObject = engine.CreateObject("Parent");
    auto& parent = parentObject.AddComponent<RectTransform>();
    // With its pivot in the centre the parent's own space runs from -200 to 200 across and from
    // -100 to 100 up, which the table's figures rely on.
    parent.SetSizeDelta({400, 200});
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new child for each row, so that no row starts from the anchors or sizes set by the one
        // before.
        GameObject& child = engine.CreateObject("Child", &parentObject.GetTransform());
        auto& rect = child.AddComponent<RectTransform>();
        rect.SetAnchors(c.anchorMin, c.anchorMax);
        rect.SetPivot(c.pivot);
        rect.SetAnchoredPosition(c.position);
        rect.SetSizeDelta(c.sizeDelta);
        ExpectRect(rect.RectInParent(), c.inParent);
        // The Transform's local position is the pivot's place in the parent.
        Vec3 local = child.GetTransform().LocalPosition();
        // For the top-left row: x is -190 + 0 * 50 = -190 and y is 70 + 1 * 20 = 90, the pivot and
        // not the rectangle's lower corner.
        EXPECT_NEAR(local.x, c.inParent.x + c.pivot.x * c.inParent.width, 1e-3f);
        EXPECT_NEAR(local.y, c.inParent.y + c.pivot.y * c.inParent.height, 1e-3f);
        engine.Destroy(child);
    }
}

TEST(RectTransformTest, SizeAlongOneAxisKeepsTheAnchors)
{
    Engine engine;
    GameObject& parentObject = engine.CreateObject("Parent");
    parentObject.AddComponent<RectTransform>().SetSizeDelta({600, 800});
    GameObject& child = engine.CreateObject("Child", &parentObject.GetTransform());
    auto& rect = child.AddComponent<RectTransform>();
    // The anchors meet in one point across but span the parent's full height, so the two axes turn
    // a wanted size into a size delta differently.
    rect.SetAnchors({0.5f, 0}, {0.5f, 1});
    rect.SetSizeWithCurrentAnchors(RectAxis::Horizontal, 2000);
    // The anchors already give 800 of height, so the delta needed is 800 - 800 = 0; across they
    // give nothing and the delta is the whole 2000.
    rect.SetSizeWithCurrentAnchors(RectAxis::Vertical, 800);
    EXPECT_FLOAT_EQ(rect.Size().x, 2000);
    EXPECT_FLOAT_EQ(rect.Size().y, 800);
    EXPECT_FLOAT_EQ(rect.SizeDelta().y, 0) << "full height through the anchors";
    EXPECT_EQ(rect.AnchorMin(), (Vec2{0.5f, 0}));

    // A parent that grows stretches the child with it.
    parentObject.GetComponent<RectTransform>()->SetSizeDelta({600, 1000});
    // The size set earlier is kept as a delta of 0 to the anchors' span, not as a fixed 800, so
    // the height is now 1000 + 0.
    EXPECT_FLOAT_EQ(rect.Size().y, 1000);
}

TEST(RectTransformTest, ResizingAnAncestorLaysOutEveryDescendant)
{
    // A parent's resize reaches a grandchild through a child with no RectTransform of its own
    // not at all, and through stretched ones exactly as each would place itself.
    Engine engine;
    GameObject& root = engine.CreateObject("Root");
    auto& rootRect = root.AddComponent<RectTransform>();
    rootRect.SetSizeDelta({400, 200});
    GameObject& band = engine.CreateObject("Band", &root.GetTransform());
    auto& bandRect = band.AddComponent<RectTransform>();
    // The band fills the upper half of the root, and the delta below takes 40 off its width.
    bandRect.SetAnchors({0, 0.5f}, {1, 1});
    bandRect.SetSizeDelta({-40, 0});
    GameObject& corner = engine.CreateObject("Corner", &band.GetTransform());
    auto& cornerRect = corner.AddComponent<RectTransform>();
    // Anchor and pivot both sit at the band's top-right corner, so the local position is that
    // corner itself, whatever the size of this rectangle.
    cornerRect.SetAnchors({1, 1}, {1, 1});
    cornerRect.SetPivot({1, 1});
    cornerRect.SetSizeDelta({30, 10});
    GameObject& plain = engine.CreateObject("Plain", &band.GetTransform());
    GameObject& below = engine.CreateObject("Below", &plain.GetTransform());
    auto& belowRect = below.AddComponent<RectTransform>();
    belowRect.SetAnchoredPosition({7, 3});

    // Only the root is touched after the children were set up, so the figures below can come only
    // from the resize being passed down.
    rootRect.SetSizeDelta({800, 600});
    // The root now spans -400 to 400 and -300 to 300. Its upper half is 0 to 300, and 800 - 40 =
    // 760 wide about the centre starts at -380.
    ExpectRect(bandRect.RectInParent(), {-380, 0, 760, 300});
    Vec3 cornerAt = corner.GetTransform().LocalPosition();
    EXPECT_FLOAT_EQ(cornerAt.x, 380.0f) << "the band's right edge";
    EXPECT_FLOAT_EQ(cornerAt.y, 150.0f) << "the band's top";
    // Under an object that is no rect the anchored position is taken as it is.
    EXPECT_EQ(below.GetTransform().LocalPosition(), (Vec3{0, 0, 0}));
    // The parent rectangle seen by the corner is the band's resized one, not the root's 800.
    EXPECT_FLOAT_EQ(cornerRect.ParentRect().width, 760.0f);
}

TEST(CanvasTest, ScaleFollowsTheReferenceResolution)
{
    struct Case
    {
        Vec2 screen;
        float match;
        float scale;
        Vec2 size;
    };
    // Match 0 scales by width, 1 by height, and a value between blends the two ratios as powers.
    // At 2400 x 1080 with match 0 the scale is 2400 / 1920 = 1.25, and the height becomes 1080 /
    // 1.25 = 864. At 1920 x 1440 with match 0.5 the ratios are 1 and 4/3, so the scale is the root
    // of 4/3, about 1.155.
    const Case cases[] = {
        {{1920, 1080}, 0.0f, 1.0f, {1920, 1080}},
        {{1280, 720}, 0.0f, 2.0f / 3.0f, {1920, 1080}},
        {{2400, 1080}, 1.0f, 1.0f, {2400, 1080}},
        {{2400, 1080}, 0.0f, 1.25f, {1920, 864}},
        {{1920, 1440},
         0.5f,
         std::sqrt(4.0f / 3.0f),
         {1920 / std::sqrt(4.0f / 3.0f), 1440 / std::sqrt(4.0f / 3.0f)}},
    };
    for (const Case& c : cases)
    {
        Engine engine;
        engine.GetSubsystem<UiSystem>().SetScreenSize(c.screen);
        GameObject& object = engine.CreateObject("Canvas");
        auto& canvas = object.AddComponent<Canvas>();
        canvas.SetMatchWidthOrHeight(c.match);
        // The layout pass comes after both the screen size and the match are set, and before the
        // scale and size are read.
        engine.GetSubsystem<UiSystem>().UpdateLayout();
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y << " match " << c.match);
        EXPECT_NEAR(canvas.ScaleFactor(), c.scale, 1e-4f);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas.Size().y, c.size.y, 0.05f);
    }
}

TEST(CanvasTest, ExpandKeepsTheWholeReferenceAreaOnEveryShape)
{
    struct Case
    {
        Vec2 screen;
        // The canvas size in its own units, which is the screen divided by the smaller of the two
        // ratios. For 1024 x 768 these are 0.533 and 0.711, so 768 / 0.533 gives a height of 1440;
        // for 720 x 1280 the smaller is 0.375 and the height 3413.33.
        Vec2 size;
    };
    // 4:3, 16:9, 21:9 and a portrait window: never narrower nor lower than 1920 x 1080.
    const Case cases[] = {{{1024, 768}, {1920, 1440}},
                          {{1280, 720}, {1920, 1080}},
                          {{2520, 1080}, {2520, 1080}},
                          {{720, 1280}, {1920, 3413.33f}}};
    for (const Case& c : cases)
    {
        Engine engine;
        engine.GetSubsystem<UiSystem>().SetScreenSize(c.screen);
        auto& canvas = engine.CreateObject("Canvas").AddComponent<Canvas>();
        canvas.SetScreenMatch(CanvasScreenMatch::Expand);
        engine.GetSubsystem<UiSystem>().UpdateLayout();
        SCOPED_TRACE(testing::Message() << c.screen.x << "x" << c.screen.y);
        EXPECT_NEAR(canvas.Size().x, c.size.x, 0.05f);
        EXPECT_NEAR(canvas.Size().y, c.size.y, 0.05f);
    }
}

TEST(CanvasTest, ScreenPointsMapThroughScaleAndRotation)
{
    Engine engine;
    // Two thirds of the reference width, so that a test that mixed up pixels and canvas units
    // would fail.
    engine.GetSubsystem<UiSystem>().SetScreenSize(Vec2{1280, 720});
    GameObject& canvasObject = engine.CreateObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& panel = engine.CreateObject("Panel", &canvasObject.GetTransform());
    auto& image = panel.AddComponent<ui::Image>();
    image.GetRectTransform().SetAnchors({1, 1}, {1, 1}); // top-right corner
    image.GetRectTransform().SetPivot({1, 1});
    image.GetRectTransform().SetSizeDelta({300, 150});
    engine.GetSubsystem<UiSystem>().UpdateLayout();

    // 300 x 150 canvas units are 200 x 100 pixels at the top-right of the screen (y up).
    EXPECT_TRUE(Canvas::RectContainsScreenPoint(image.GetRectTransform(), {1275, 715}));
    // The panel covers x 1080 to 1280 and y 620 to 720 in pixels. This point is 5 pixels inside
    // its lower left corner; the two after it are 5 pixels outside the left and the bottom edge.
    EXPECT_TRUE(Canvas::RectContainsScreenPoint(image.GetRectTransform(), {1085, 625}));
    EXPECT_FALSE(Canvas::RectContainsScreenPoint(image.GetRectTransform(), {1075, 715}));
    EXPECT_FALSE(Canvas::RectContainsScreenPoint(image.GetRectTransform(), {1275, 615}));

    // Half the scale leaves 100 x 50 pixels, x 1180 to 1280 and y 670 to 720, with the top-right
    // corner in place. The point near the old corner falls out and (1185, 675) is in, with no
    // further UpdateLayout.
    panel.GetTransform().SetLocalScale({0.5f, 0.5f, 1}); // scaled about its pivot (the corner)
    EXPECT_FALSE(Canvas::RectContainsScreenPoint(image.GetRectTransform(), {1085, 625}));
    EXPECT_TRUE(Canvas::RectContainsScreenPoint(image.GetRectTransform(), {1185, 675}));
}

} // namespace

/*
 * Checks three components that fit interface rectangles to the screen: BackgroundScaler makes a
 * picture cover its parent, Margins sets the heights of two bars, and ResolutionAdapter turns a
 * reported safe area into panel anchors. The tests build a small rectangle tree in a fresh engine,
 * hand the component its inputs, tick, and read the resulting anchors and sizes. Inputs are set
 * before the tick because the fitting is done during it.
 */
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/context/GameSettings.h"
#include "game/scenery/BackgroundScaler.h"
#include "game/scenery/Margins.h"
#include "game/scenery/ResolutionAdapter.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace engine::ui;

namespace
{
constexpr float EPS = 1e-3f;

// The qualifier is needed: both engine and engine::ui are opened above and each has an Image. This
// one is the pixel data, the other the component.
SpritePtr Picture(int p_width, int p_height)
{
    return Sprite::Create(Texture::FromImage(engine::Image(p_width, p_height), "picture"));
}

// Anchors start at the centre, where the size delta is the size itself. Once a test spreads the
// anchors, the delta is added to the span between them, so {0, 0} then means exactly that span.
RectTransform& AddRect(Engine& p_engine, const std::string& p_name, Transform* p_parent, Vec2 p_size)
{
    GameObject& object = p_engine.CreateObject(p_name, p_parent);
    auto& rect = object.AddComponent<RectTransform>();
    rect.SetSizeDelta(p_size);
    return rect;
}
} // namespace

TEST(BackgroundScaler, CoversTheParentWhateverItsShape)
{
    struct Case
    {
        const char* name;
        int pictureWidth, pictureHeight;
        Vec2 parent;
        bool stretchedParent; // the parent fills a grandparent of that size instead
        Vec2 anchorMin, anchorMax;
        Vec2 rectSize;
        Vec2 drawnSize;
    };
    // The stretched axis takes the parent's extent, and the other is twice the larger of picture
    // and parent: 2 * max(1000, 600) = 2000 in the first row, 2 * max(300, 600) = 1200 in the
    // third. Keeping the aspect then shrinks the drawing to fit: a 2:1 picture in 2000 by 800 is
    // drawn 1600 by 800, which covers 600 by 800. Equal ratios take the same branch as a taller
    // picture.
    const Case cases[] = {
        {"wider picture", 1000, 500, {600, 800}, false, {0.5f, 0}, {0.5f, 1}, {2000, 800}, {1600, 800}},
        {"taller picture", 500, 1000, {800, 600}, false, {0, 0.5f}, {1, 0.5f}, {800, 2000}, {800, 1600}},
        {"same ratio", 400, 300, {800, 600}, false, {0, 0.5f}, {1, 0.5f}, {800, 1200}, {800, 600}},
        {"picture larger than the parent",
         3000,
         1000,
         {600, 800},
         false,
         {0.5f, 0},
         {0.5f, 1},
         {6000, 800},
         {2400, 800}},
        {"stretched parent", 1000, 500, {600, 800}, true, {0.5f, 0}, {0.5f, 1}, {2000, 800}, {1600, 800}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine engine;
        RectTransform* parent = nullptr;
        if (c.stretchedParent)
        {
            // The parent's own size delta is zero here, so the scaler has to work from its
            // resolved size; the delta would give no usable ratio.
            RectTransform& outer = AddRect(engine, "Screen", nullptr, c.parent);
            parent = &AddRect(engine, "Area", &outer.GetTransform(), {0, 0});
            parent->SetAnchors({0, 0}, {1, 1});
        }
        else
            parent = &AddRect(engine, "Area", nullptr, c.parent);
        RectTransform& rect = AddRect(engine, "Background", &parent->GetTransform(), {100, 100});
        auto& image = rect.GetGameObject().AddComponent<ui::Image>(Picture(c.pictureWidth, c.pictureHeight));
        auto& scaler = rect.GetGameObject().AddComponent<game::BackgroundScaler>();
        scaler.SetImage(&image);
        // No time needs to pass; one tick is enough for the scaler to run.
        engine.Tick(0.0);

        // Both ratios are height over width: 500 / 1000 = 0.5 against 800 / 600 = 1.33 marks the
        // picture as the wider one.
        EXPECT_NEAR(scaler.ImageRatio(), static_cast<float>(c.pictureHeight) / c.pictureWidth, EPS);
        EXPECT_NEAR(scaler.ParentRatio(), c.parent.y / c.parent.x, EPS);
        EXPECT_TRUE(image.GetPreserveAspect());
        EXPECT_EQ(rect.AnchorMin(), c.anchorMin);
        EXPECT_EQ(rect.AnchorMax(), c.anchorMax);
        EXPECT_EQ(rect.AnchoredPosition(), Vec2(0, 0));
        EXPECT_NEAR(rect.Size().x, c.rectSize.x, EPS);
        EXPECT_NEAR(rect.Size().y, c.rectSize.y, EPS);
        // The rectangle is larger than the picture drawn in it, so coverage has to be judged on
        // the drawn part.
        Rect drawn = image.DrawnRect();
        EXPECT_NEAR(drawn.width, c.drawnSize.x, EPS);
        EXPECT_NEAR(drawn.height, c.drawnSize.y, EPS);
        EXPECT_NEAR(drawn.Center().x, 0.0f, EPS) << "centred";
        EXPECT_NEAR(drawn.Center().y, 0.0f, EPS);
    }
}

TEST(BackgroundScaler, WithoutASpriteNothingChanges)
{
    Engine engine;
    RectTransform& parent = AddRect(engine, "Area", nullptr, {600, 800});
    RectTransform& rect = AddRect(engine, "Background", &parent.GetTransform(), {120, 80});
    auto& image = rect.GetGameObject().AddComponent<ui::Image>();
    auto& scaler = rect.GetGameObject().AddComponent<game::BackgroundScaler>();
    scaler.SetImage(&image);
    // And one with no image at all.
    auto& orphan = AddRect(engine, "Other", &parent.GetTransform(), {10, 10})
                       .GetGameObject()
                       .AddComponent<game::BackgroundScaler>();
    engine.Tick(0.0);
    // A ratio of 0 stands for having no picture to measure; size and anchors then stay as they
    // were created.
    EXPECT_EQ(scaler.ImageRatio(), 0.0f);
    EXPECT_EQ(rect.SizeDelta(), Vec2(120, 80));
    EXPECT_EQ(rect.AnchorMin(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(orphan.ImageRatio(), 0.0f);
}

TEST(Margins, BarsTakeTheTunedHeights)
{
    struct Case
    {
        int top, bottom;
        float topHeight, bottomHeight;
    };
    // The last row shows the lower limit: a height of -5 becomes 0.
    const Case cases[] = {{20, 20, 20, 20}, {35, 0, 35, 0}, {-5, 12, 0, 12}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.top << " / " << c.bottom);
        Engine engine;
        // The settings belong to this engine instance, so one row's heights do not reach the next.
        game::GameSettings::Instance(engine).m_MarginTop = c.top;
        game::GameSettings::Instance(engine).m_MarginBottom = c.bottom;
        RectTransform& screen = AddRect(engine, "Canvas", nullptr, {1920, 1080});
        // The starting height of 50 appears in no row, so a bar that was never set fails the
        // check. Its zero width delta across full anchors gives the canvas width.
        RectTransform& top = AddRect(engine, "Top", &screen.GetTransform(), {0, 50});
        top.SetAnchors({0, 1}, {1, 1});
        RectTransform& bottom = AddRect(engine, "Bottom", &screen.GetTransform(), {0, 50});
        bottom.SetAnchors({0, 0}, {1, 0});
        auto& margins = screen.GetGameObject().AddComponent<game::Margins>();
        margins.SetMarginTop(&top.GetGameObject().AddComponent<ui::Image>());
        margins.SetMarginBottom(&bottom.GetGameObject().AddComponent<ui::Image>());
        engine.Tick(0.0);
        EXPECT_NEAR(top.Size().y, c.topHeight, EPS);
        EXPECT_NEAR(bottom.Size().y, c.bottomHeight, EPS);
        EXPECT_NEAR(top.Size().x, 1920.0f, EPS) << "the width stays the anchors'";
    }
}

namespace
{
// The screen and the canvas are both 1000 by 500, so a reported pixel is one canvas unit. The
// panel fills the canvas through its anchors, which makes its anchors the fractions of the screen
// it covers.
class SafeAreaScene : public ::testing::Test
{
  protected:
    SafeAreaScene()
    {
        engine.GetSubsystem<RenderSystem>().SetVirtualScreenSize(1000, 500);
        RectTransform& screen = AddRect(engine, "Canvas", nullptr, {1000, 500});
        panel = &AddRect(engine, "Panel", &screen.GetTransform(), {0, 0});
        panel->SetAnchors({0, 0}, {1, 1});
        adapter = &panel->GetGameObject().AddComponent<game::ResolutionAdapter>();
    }

    Engine engine;
    RectTransform* panel = nullptr;
    game::ResolutionAdapter* adapter = nullptr;
};
} // namespace

TEST_F(SafeAreaScene, WithoutASafeAreaThePanelIsLeftAlone)
{
    // The adapter was given no panel, so it works on the rectangle of its own object, with both
    // axes switched on from the start.
    EXPECT_EQ(adapter->Panel(), panel);
    EXPECT_TRUE(adapter->ApplyX());
    EXPECT_TRUE(adapter->ApplyY());
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(adapter->LastSafeArea(), Rect{});
    // A query that reports nothing has to behave like having no query: anchors untouched and the
    // remembered area still empty.
    adapter->SetSafeAreaQuery([] { return std::optional<Rect>{}; });
    engine.Tick(1.0 / 60.0);
    EXPECT_EQ(panel->AnchorMin(), Vec2(0, 0));
    EXPECT_EQ(panel->AnchorMax(), Vec2(1, 1));
    EXPECT_EQ(adapter->LastSafeArea(), Rect{});
}

TEST_F(SafeAreaScene, FitsEachSwitchedOnAxisAndFollowsChanges)
{
    Rect reported{50, 20, 900, 460};
    // Captured by reference, so assigning to reported later acts as the device sending a new area
    // on the next tick.
    adapter->SetSafeAreaQuery([&] { return std::optional<Rect>{reported}; });
    engine.Tick(1.0 / 60.0);
    // Edges divided by the screen size: 50 / 1000 and (50 + 900) / 1000 across, 20 / 500 and (20 +
    // 460) / 500 upwards.
    EXPECT_NEAR(panel->AnchorMin().x, 0.05f, EPS);
    EXPECT_NEAR(panel->AnchorMax().x, 0.95f, EPS);
    EXPECT_NEAR(panel->AnchorMin().y, 0.04f, EPS);
    EXPECT_NEAR(panel->AnchorMax().y, 0.96f, EPS);
    Rect inParent = panel->RectInParent();
    // The canvas runs from -500 to 500 around its pivot, so the left edge is at -500 + 50 = -450.
    EXPECT_NEAR(inParent.x, -450.0f, EPS) << "the canvas rect is centred on its pivot";
    EXPECT_NEAR(inParent.width, 900.0f, EPS);
    EXPECT_NEAR(inParent.height, 460.0f, EPS);
    EXPECT_EQ(adapter->LastSafeArea(), reported);

    // A notch on the left only, with the vertical switch off.
    adapter->SetApplyY(false);
    // Vertical anchors that no report here would produce, so any write to the switched-off axis is
    // noticed.
    panel->SetAnchors({0.05f, 0.2f}, {0.95f, 0.7f});
    reported = {120, 0, 880, 500};
    engine.Tick(1.0 / 60.0);
    EXPECT_NEAR(panel->AnchorMin().x, 0.12f, EPS);
    EXPECT_NEAR(panel->AnchorMax().x, 1.0f, EPS);
    EXPECT_NEAR(panel->AnchorMin().y, 0.2f, EPS) << "vertical fitting is off";
    EXPECT_NEAR(panel->AnchorMax().y, 0.7f, EPS);

    // A report reaching past the screen is clipped to it.
    adapter->SetApplyY(true);
    reported = {-40, -10, 2000, 300};
    engine.Tick(1.0 / 60.0);
    EXPECT_NEAR(panel->AnchorMin().x, 0.0f, EPS);
    EXPECT_NEAR(panel->AnchorMax().x, 1.0f, EPS);
    EXPECT_NEAR(panel->AnchorMin().y, 0.0f, EPS);
    // Clipping works on the edges and not on the size: the top is at -10 + 300 = 290, and 290 /
    // 500 = 0.58. Moving the bottom to 0 and keeping the height of 300 would give 0.6.
    EXPECT_NEAR(panel->AnchorMax().y, 0.58f, EPS);
}

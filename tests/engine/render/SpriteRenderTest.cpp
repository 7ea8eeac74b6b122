#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/render/SpriteRenderer.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
struct Rgb
{
    int r, g, b;
};

Rgb PixelAt(const Image& p_image, int p_x, int p_y)
{
    Color c = p_image.GetPixel(p_x, p_y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// A 200x100 headless target with a camera of size 5 at the origin: 10 pixels per world unit,
// the view spans x -10..10 and y -5..5.
class SpriteScene : public ::testing::Test
{
  protected:
    SpriteScene() : engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"))
    {
        render.CreateOffscreenTarget(200, 100);
        GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        camera = &cameraObject.AddComponent<Camera>();
        camera->SetBackgroundColor(Color::Black());
    }

    SpriteRenderer& AddSprite(const std::string& p_path, Vec3 p_position, float p_ppu = 10.0f)
    {
        GameObject& object = engine.CreateObject(p_path);
        object.GetTransform().SetPosition(p_position);
        SpriteImport import;
        import.pixelsPerUnit = p_ppu;
        return object.AddComponent<SpriteRenderer>(render.LoadSprite(p_path, import));
    }

    Image Frame()
    {
        engine.Tick(1.0 / 60.0);
        return render.CaptureScreenshot();
    }

    Engine engine;
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    Camera* camera = nullptr;
};
} // namespace

TEST_F(SpriteScene, SimpleSpriteLandsWhereTheCameraSaysAndSortingOrderDecidesTheTop)
{
    // red_square.svg is 100x100 at 10 pixels per unit: 10 units wide, 100 target pixels.
    SpriteRenderer& red = AddSprite("red_square", {0, 0, 0}, 20.0f); // 5 units: x -2.5..2.5
    SpriteRenderer& halves = AddSprite("halves", {5, 0, 0}, 10.0f);  // 10x5 units: x 0..10
    Image frame = Frame();
    // Screen pixel (100 + 10 x, 50 + 10 y) is world (x, y).
    EXPECT_EQ(PixelAt(frame, 80, 50).r, 255);  // world (-2, 0): red
    EXPECT_EQ(PixelAt(frame, 70, 50).r, 0);    // world (-3, 0): background
    EXPECT_EQ(PixelAt(frame, 170, 50).g, 255); // world (7, 0): green half
    EXPECT_EQ(PixelAt(frame, 120, 50).b, 255); // world (2, 0): blue half over red (drawn later)
    red.SetSortingOrder(1);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 120, 50).r, 255); // now red is on top
    halves.SetEnabled(false);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 170, 50).g, 0);
}

TEST_F(SpriteScene, WorldBoundsFollowDrawModeSizePivotRotationAndScale)
{
    struct Case
    {
        const char* what;
        SpriteDrawMode mode;
        Vec2 size;
        float rotation;
        Vec3 scale;
        bool flipX;
        Vec3 center, extents;
    };
    // halves.svg at 10 ppu is 10 x 5 units, pivot in the middle; the object sits at (1, 2).
    const Case cases[] = {
        {"simple", SpriteDrawMode::Simple, {}, 0, {1, 1, 1}, false, {1, 2, 0}, {5, 2.5f, 0}},
        {"tiled area", SpriteDrawMode::Tiled, {30, 4}, 0, {1, 1, 1}, false, {1, 2, 0}, {15, 2, 0}},
        {"tiled, scaled", SpriteDrawMode::Tiled, {30, 4}, 0, {2, 0.5f, 1}, false, {1, 2, 0}, {30, 1, 0}},
        {"rotated 90", SpriteDrawMode::Tiled, {30, 4}, 90, {1, 1, 1}, false, {1, 2, 0}, {2, 15, 0}},
        {"rotated 45", SpriteDrawMode::Simple, {}, 45, {1, 1, 1}, false, {1, 2, 0}, {5.3033f, 5.3033f, 0}},
        {"negative scale", SpriteDrawMode::Simple, {}, 0, {-1, 1, 1}, false, {1, 2, 0}, {5, 2.5f, 0}},
    };
    for (const Case& c : cases)
    {
        SpriteRenderer& renderer = AddSprite("halves", {1, 2, 0});
        renderer.SetDrawMode(c.mode);
        if (c.mode == SpriteDrawMode::Tiled)
            renderer.SetSize(c.size);
        renderer.GetTransform().SetRotation(c.rotation);
        renderer.GetTransform().SetLocalScale(c.scale);
        renderer.SetFlipX(c.flipX);
        Bounds bounds = renderer.GetBounds();
        EXPECT_NEAR(bounds.center.x, c.center.x, 1e-3f) << c.what;
        EXPECT_NEAR(bounds.center.y, c.center.y, 1e-3f) << c.what;
        EXPECT_NEAR(bounds.extents.x, c.extents.x, 1e-3f) << c.what;
        EXPECT_NEAR(bounds.extents.y, c.extents.y, 1e-3f) << c.what;
        engine.Destroy(renderer.GetGameObject());
    }
}

TEST_F(SpriteScene, OffCentrePivotAndFlipMoveTheBoundsAroundThePivot)
{
    GameObject& object = engine.CreateObject("Pivoted");
    SpriteImport import;
    import.pixelsPerUnit = 10.0f;
    import.pivot = {0.0f, 0.0f}; // lower-left
    auto& renderer = object.AddComponent<SpriteRenderer>(render.LoadSprite("halves", import));
    Bounds bounds = renderer.GetBounds();
    EXPECT_FLOAT_EQ(bounds.Min().x, 0.0f);
    EXPECT_FLOAT_EQ(bounds.Max().x, 10.0f);
    renderer.SetFlipX(true); // mirrored about the pivot: now left of it
    bounds = renderer.GetBounds();
    EXPECT_FLOAT_EQ(bounds.Min().x, -10.0f);
    EXPECT_FLOAT_EQ(bounds.Max().x, 0.0f);
}

TEST_F(SpriteScene, TiledSpriteRepeatsFromTheCentreAndIsCutAtTheEdges)
{
    // halves: 10 x 5 units, blue left half, green right half. Tiled over 15 x 5 units centred on
    // the origin: a whole tile in the middle (x -5..5) and half tiles at both ends.
    SpriteRenderer& renderer = AddSprite("halves", {0, 0, 0});
    renderer.SetDrawMode(SpriteDrawMode::Tiled);
    renderer.SetSize({15.0f, 5.0f});
    Image frame = Frame();
    auto at = [&](float x) { return PixelAt(frame, static_cast<int>(100 + x * 10), 50); };
    EXPECT_EQ(at(-3).b, 255);    // middle tile, blue half
    EXPECT_EQ(at(3).g, 255);     // middle tile, green half
    EXPECT_EQ(at(-6.5f).g, 255); // left end: the green half of a cut tile
    EXPECT_EQ(at(6.5f).b, 255);  // right end: the blue half of a cut tile
    EXPECT_EQ(at(-8).g, 0);
    EXPECT_EQ(at(-8).b, 0); // past the tiled area: background
    // Mirrored, the whole pattern turns over: the middle tile's left half is now green.
    renderer.SetFlipX(true);
    frame = Frame();
    EXPECT_EQ(at(-3).g, 255);
    EXPECT_EQ(at(-6.5f).b, 255);
    // Rotated tiles (drawn as one geometry) keep the same pattern, turned with the object.
    renderer.GetTransform().SetRotation(180.0f);
    frame = Frame();
    EXPECT_EQ(at(-3).b, 255) << "mirrored and half a turn: blue on the left again";
    EXPECT_EQ(at(-6.5f).g, 255);
    renderer.SetFlipX(false);
    renderer.GetTransform().SetRotation(30.0f);
    frame = Frame();
    Vec2 left = Vec2{-3.0f, 0.0f}.Rotated(30.0f), end = Vec2{6.5f, 0.0f}.Rotated(30.0f);
    EXPECT_EQ(PixelAt(frame, static_cast<int>(100 + left.x * 10), static_cast<int>(50 + left.y * 10)).b, 255);
    EXPECT_EQ(PixelAt(frame, static_cast<int>(100 + end.x * 10), static_cast<int>(50 + end.y * 10)).b, 255);
}

TEST_F(SpriteScene, RotationTurnsTheSpriteCounterClockwise)
{
    SpriteRenderer& renderer = AddSprite("halves", {0, 0, 0});
    renderer.GetTransform().SetRotation(90.0f); // the blue (left) half now points down
    Image frame = Frame();
    EXPECT_EQ(PixelAt(frame, 100, 50 - 25).b, 255); // world (0, -2.5)
    EXPECT_EQ(PixelAt(frame, 100, 50 + 25).g, 255); // world (0, 2.5)
}

namespace
{
class ColourOverlay : public ScreenOverlay
{
  public:
    ColourOverlay(int p_order, Color p_color, Rect p_rect)
        : m_order(p_order), m_color(p_color), m_rect(p_rect)
    {
    }
    int OverlaySortOrder() const override { return m_order; }
    void DrawOverlay(Graphics& p_graphics) override { p_graphics.FillRect(m_rect, m_color); }

  private:
    int m_order;
    Color m_color;
    Rect m_rect;
};
} // namespace

TEST_F(SpriteScene, CamerasDrawByDepthWithTheirCullingMaskThenOverlaysBySortOrder)
{
    SpriteRenderer& world = AddSprite("red_square", {0, 0, 0}, 20.0f);
    SpriteRenderer& ui = AddSprite("halves", {0, 0, 0}, 10.0f);
    ui.GetGameObject().SetLayer(Layers::UI);
    camera->SetCullingMask(~(1u << Layers::UI));

    Image frame = Frame();
    EXPECT_EQ(PixelAt(frame, 100, 50).r, 255) << "the world camera skips the UI layer";

    Camera& uiCamera = engine.CreateObject("UI Camera").AddComponent<Camera>();
    uiCamera.SetCullingMask(1u << Layers::UI);
    uiCamera.SetClearFlags(CameraClearFlags::Nothing);
    uiCamera.SetDepth(1.0f);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 80, 50).b, 255) << "the UI camera draws over the world";
    EXPECT_EQ(PixelAt(frame, 5, 5).r, 0) << "and keeps the world camera's clear";

    ColourOverlay top(10, Color::White(), {0, 0, 50, 50});
    ColourOverlay below(0, Color{1, 0, 0, 1}, {0, 0, 100, 100});
    render.AddOverlay(top);
    render.AddOverlay(below);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 10, 10).g, 255) << "higher sort order on top";
    EXPECT_EQ(PixelAt(frame, 75, 75).r, 255);
    EXPECT_EQ(PixelAt(frame, 75, 75).g, 0);
    render.RemoveOverlay(top);
    render.RemoveOverlay(below);
    (void)world;
}

TEST_F(SpriteScene, MissingSpriteNamesThePath)
{
    try
    {
        render.LoadSprite("no/such/sprite");
        FAIL() << "expected a ResourceError";
    }
    catch (const ResourceError& error)
    {
        EXPECT_NE(std::string(error.what()).find("no/such/sprite"), std::string::npos);
    }
}

TEST_F(SpriteScene, VectorArtIsRasterisedAtTheSizeItIsDrawn)
{
    // 100 px of SVG drawn 10 units wide at 10 px per unit: no upscale; then at double size.
    SpriteRenderer& renderer = AddSprite("red_square", {0, 0, 0}, 10.0f);
    Frame();
    Graphics& graphics = *render.GetGraphics();
    float scale = 0.0f;
    graphics.Upload(*renderer.GetSprite()->GetTexture(), 1.0f, scale);
    EXPECT_FLOAT_EQ(scale, 1.0f);
    graphics.Upload(*renderer.GetSprite()->GetTexture(), 2.0f, scale);
    EXPECT_FLOAT_EQ(scale, 2.0f);
    graphics.Upload(*renderer.GetSprite()->GetTexture(), 1.3f, scale);
    EXPECT_GE(scale, 1.3f) << "never rasterised smaller than drawn";
    EXPECT_LT(scale, 1.3f * 1.19f) << "within a quarter octave";
    EXPECT_EQ(graphics.CachedTextureCount(), 3u);
}

TEST_F(SpriteScene, TilesMeetWithoutSeamsAtFractionalPixelEdges)
{
    // red_square at 30 px per unit: tiles of 3.33 units, 33.3 target pixels, placed off the
    // pixel grid. Every pixel inside the tiled area must be red, whatever the rotation.
    struct Case
    {
        const char* name;
        float rotation;
    };
    const Case cases[] = {{"unrotated", 0.0f}, {"quarter turn", 90.0f}, {"30 degrees", 30.0f}};
    SpriteRenderer& renderer = AddSprite("red_square", {0.37f, 0.21f, 0}, 30.0f);
    renderer.SetDrawMode(SpriteDrawMode::Tiled);
    renderer.SetSize({8.0f, 6.0f}); // tile edges 1.67 units either side of the centre
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        renderer.GetTransform().SetRotation(c.rotation);
        Image frame = Frame();
        int gaps = 0;
        // Lines across the area a quarter pixel apart, along both axes, a little inside it.
        for (float t = -1.0f; t <= 1.0f; t += 0.00625f)
            for (float across : {-0.9f, -0.5f, 0.0f, 0.3f, 0.9f})
                for (Vec2 local : {Vec2{t * 3.8f, across * 2.8f}, Vec2{across * 3.8f, t * 2.8f}})
                {
                    Vec2 world = Vec2{0.37f, 0.21f} + local.Rotated(c.rotation);
                    Rgb pixel = PixelAt(frame, static_cast<int>(std::floor(100 + world.x * 10)),
                                        static_cast<int>(std::floor(50 + world.y * 10)));
                    if (pixel.r != 255 || pixel.g != 0)
                        ++gaps;
                }
        EXPECT_EQ(gaps, 0);
    }
}

// In software, upright art drawn at one size frame after frame gets a raster of exactly that
// size with its tint multiplied in, so that it is copied pixel for pixel. The picture must stay
// what the first frames showed, tint and transparency included, and tiles must still meet.
TEST_F(SpriteScene, ArtHeldAtOneSizeLooksTheSameOnceItIsCopiedPixelForPixel)
{
    SpriteRenderer& halves = AddSprite("halves", {-4.37f, 1.21f, 0}, 13.0f); // 7.7 x 3.8 units, off the grid
    halves.SetColor({1.0f, 0.5f, 0.5f, 1.0f});
    SpriteRenderer& faded = AddSprite("halves", {-4.37f, -3.0f, 0}, 13.0f);
    faded.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
    SpriteRenderer& tiles = AddSprite("red_square", {5.13f, -0.41f, 0}, 30.0f);
    tiles.SetDrawMode(SpriteDrawMode::Tiled);
    tiles.SetSize({8.0f, 6.0f});
    Image first = Frame();
    Image later;
    for (int i = 0; i < 6; ++i)
        later = Frame();
    ASSERT_GT(render.GetGraphics()->CachedTextureCount(), 0u);
    auto same = [](Rgb p_a, Rgb p_b)
    { return std::abs(p_a.r - p_b.r) <= 8 && std::abs(p_a.g - p_b.g) <= 8 && std::abs(p_a.b - p_b.b) <= 8; };
    int differing = 0, interior = 0;
    // Away from edges (where a 3x3 block is uniform in both frames) nothing may change; an edge
    // may move by the rounding of a pixel.
    for (int y = 1; y + 1 < first.height; ++y)
        for (int x = 1; x + 1 < first.width; ++x)
        {
            bool uniform = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    uniform = uniform && same(PixelAt(first, x + dx, y + dy), PixelAt(first, x, y)) &&
                              same(PixelAt(later, x + dx, y + dy), PixelAt(later, x, y));
            if (!uniform)
                continue;
            ++interior;
            differing += !same(PixelAt(first, x, y), PixelAt(later, x, y));
        }
    EXPECT_GT(interior, 15000);
    EXPECT_EQ(differing, 0);
    for (const Image* frame : {&first, &later})
    {
        Rgb tinted = PixelAt(*frame, 40, 62), fadedBlue = PixelAt(*frame, 40, 20),
            tile = PixelAt(*frame, 151, 46);
        EXPECT_NEAR(tinted.b, 128, 3) << "blue half times the tint";
        EXPECT_EQ(tinted.g, 0);
        EXPECT_NEAR(fadedBlue.b, 128, 3) << "half transparent over black";
        EXPECT_EQ(tile.r, 255);
    }
    int gaps = 0;
    for (int x = 114; x < 188; ++x)
        for (int y = 20; y < 76; ++y)
            gaps += PixelAt(later, x, y).r != 255;
    EXPECT_EQ(gaps, 0) << "tiles meet without seams";
}

// A first frame that learns its art and rasterises it on several threads before drawing must
// look exactly like one drawn piece by piece, and rasterise each piece once.
TEST(RenderPrefetch, AFrameThatLearnsItsArtFirstDrawsTheSameRasterisingEachPieceOnce)
{
    struct Outcome
    {
        Image frame;
        std::uint64_t rasters = 0;
    };
    auto draw = [](bool p_prefetch)
    {
        Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
        RenderSystem& render = engine.GetSubsystem<RenderSystem>();
        render.CreateOffscreenTarget(200, 100);
        GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Hex(0x203040));
        SpriteImport import;
        import.pixelsPerUnit = 20.0f;
        auto add = [&](const std::string& p_path, Vec3 p_position, float p_rotation) -> SpriteRenderer&
        {
            GameObject& object = engine.CreateObject(p_path);
            object.GetTransform().SetPosition(p_position);
            object.GetTransform().SetRotation(p_rotation);
            return object.AddComponent<SpriteRenderer>(render.LoadSprite(p_path, import));
        };
        SpriteRenderer& board = add("chalk_tile", {0, 0, 0}, 10.0f);
        board.SetDrawMode(SpriteDrawMode::Tiled); // turned tiles: one geometry
        board.SetSize({12.0f, 6.0f});
        board.SetSortingOrder(-1);
        add("runner", {-4, 0, 0}, 0.0f);
        add("pod", {4, 1, 0}, 25.0f);
        add("halves", {0, -2, 0}, 0.0f).SetColor(Color{1.0f, 1.0f, 1.0f, 0.5f});
        ColourOverlay dim(0, Color{0.0f, 0.0f, 0.0f, 0.5f}, {20, 20, 60, 60}); // drawn in both passes
        render.AddOverlay(dim);
        if (p_prefetch)
            render.PrefetchNextFrame();
        std::uint64_t before = Texture::RasterCount();
        engine.Tick(1.0 / 60.0);
        Outcome outcome{render.CaptureScreenshot(), Texture::RasterCount() - before};
        render.RemoveOverlay(dim);
        return outcome;
    };
    Outcome learned = draw(true), plain = draw(false);
    EXPECT_EQ(learned.rasters, plain.rasters);
    EXPECT_GE(plain.rasters, 4u);
    ASSERT_EQ(learned.frame.width, plain.frame.width);
    EXPECT_TRUE(learned.frame.rgba == plain.frame.rgba) << "the frames differ";
}

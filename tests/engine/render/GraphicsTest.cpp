#include "engine/render/Graphics.h"

#include "GraphicsTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;
using namespace graphics_test;

// The software renderer's textured triangles overflowed once texture size times triangle area
// passed 32 bits: a big panel came out as two mismatched, wrapped triangles, or crashed.
TEST(Graphics, LargeTexturedGeometryMapsItsTextureExactlyOnTheSoftwareRenderer)
{
    struct Case
    {
        const char* name;
        int width, height; // target
        float rotation;    // degrees, about the target's centre
        Rect uv;
        Rgb left, right; // colour at a quarter and three quarters across the quad
    };
    const Case cases[] = {
        {"1280x720 panel", 1280, 720, 0.0f, {0, 0, 1, 1}, BLUE, GREEN},
        {"1920x1080 panel", 1920, 1080, 0.0f, {0, 0, 1, 1}, BLUE, GREEN},
        {"mirrored uv", 1920, 1080, 0.0f, {1, 0, -1, 1}, GREEN, BLUE},
        {"right half only", 1920, 1080, 0.0f, {0.5f, 0, 0.5f, 1}, GREEN, GREEN},
        {"rotated 180", 1280, 720, 180.0f, {0, 0, 1, 1}, GREEN, BLUE},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
        RenderSystem& render = engine.GetSubsystem<RenderSystem>();
        render.CreateOffscreenTarget(c.width, c.height);
        auto halves = render.LoadTexture("halves"); // 100x50: blue left half, green right half
        Graphics& graphics = *render.GetGraphics();
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        // Nearly the whole target, at the halves' aspect wherever it fits.
        float w = static_cast<float>(c.width) - 40.0f, h = static_cast<float>(c.height) - 40.0f;
        Vec2 centre{c.width * 0.5f, c.height * 0.5f};
        Vec2 corners[4] = {{-w / 2, -h / 2}, {-w / 2, h / 2}, {w / 2, h / 2}, {w / 2, -h / 2}};
        for (Vec2& corner : corners)
            corner = centre + corner.Rotated(c.rotation);
        DrawQuad(graphics, *halves, corners, c.uv);
        Image frame = graphics.ReadPixels();
        // Rows near the bottom, the middle and the top cross both triangles on either side of
        // the diagonal.
        for (float row : {0.1f, 0.3f, 0.5f, 0.7f, 0.9f})
        {
            int y = static_cast<int>(20 + row * h);
            EXPECT_EQ(PixelAt(frame, static_cast<int>(20 + 0.25f * w), y), c.left) << "row " << row;
            EXPECT_EQ(PixelAt(frame, static_cast<int>(20 + 0.05f * w), y), c.left) << "row " << row;
            EXPECT_EQ(PixelAt(frame, static_cast<int>(20 + 0.75f * w), y), c.right) << "row " << row;
            EXPECT_EQ(PixelAt(frame, static_cast<int>(20 + 0.95f * w), y), c.right) << "row " << row;
        }
        EXPECT_EQ(PixelAt(frame, 5, 5), (Rgb{0, 0, 0})) << "nothing drawn outside the quad";
        EXPECT_EQ(PixelAt(frame, c.width - 5, c.height - 5), (Rgb{0, 0, 0}));
    }
}

TEST(Graphics, UniformArtStretchedOverTheWholeScreenStaysUniform)
{
    // A 100x100 square stretched to 1920x1080: the raster is about 2000 px on a side.
    Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(1920, 1080);
    auto red = render.LoadTexture("red_square");
    Graphics& graphics = *render.GetGraphics();
    graphics.BeginFrame();
    graphics.Clear(Color::Black());
    Vec2 corners[4] = {{0, 0}, {0, 1080}, {1920, 1080}, {1920, 0}};
    DrawQuad(graphics, *red, corners, {0, 0, 1, 1});
    Image frame = graphics.ReadPixels();
    int wrong = 0;
    for (int y = 0; y < 1080; y += 7)
        for (int x = 0; x < 1920; x += 7)
            wrong += PixelAt(frame, x, y) == Rgb{255, 0, 0} ? 0 : 1;
    EXPECT_EQ(wrong, 0);
}

// A translucent dimmer stretched over the screen in software is a blended fill of its colour,
// pixel for pixel, tinted as asked, and no raster of it is made at the size of the screen.
TEST(Graphics, SolidArtStretchedInSoftwareIsTheFillOfItsColour)
{
    Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(320, 180);
    auto dim = Texture::FromSvg(R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64">)"
                                R"(<rect width="64" height="64" fill="#3a2e4d" opacity="0.55"/></svg>)",
                                "dim");
    auto halves = render.LoadTexture("halves");
    Graphics& graphics = *render.GetGraphics();
    const Color tint{1.0f, 0.5f, 1.0f, 0.8f};
    auto backdrop = [&]
    {
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        graphics.DrawTexture(*halves, {0, 0, 100, 50}, {0, 0, 320, 180});
    };
    backdrop();
    graphics.FillRect({0, 0, 320, 180}, *dim->SolidColor() * tint);
    Image filled = graphics.ReadPixels();
    backdrop();
    std::uint64_t rasters = Texture::RasterCount();
    DrawOptions options;
    options.color = tint;
    graphics.DrawTexture(*dim, {0, 0, 64, 64}, {0, 0, 320, 180}, options);
    Image drawn = graphics.ReadPixels();
    EXPECT_EQ(Texture::RasterCount(), rasters) << "judged solid already; nothing rasterised for the screen";
    ASSERT_EQ(drawn.rgba.size(), filled.rgba.size());
    EXPECT_TRUE(drawn.rgba == filled.rgba);
    EXPECT_NE(PixelAt(drawn, 10, 90), PixelAt(drawn, 310, 90)) << "the backdrop shows through";
}

// Small art turned or mirrored in software is drawn from a raster turned beforehand: it must
// land where SDL would turn the quad, about its pivot, mirrored before it is turned.
TEST(Graphics, TurnedAndMirroredArtInSoftwareLandsWhereItsQuadTurns)
{
    Engine engine;
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(400, 400);
    Graphics& graphics = *render.GetGraphics();
    // Left half blue, right half green, a red bar along the top.
    auto art = Texture::FromSvg("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"60\" height=\"40\">"
                                "<rect width=\"30\" height=\"40\" fill=\"#0000ff\"/><rect x=\"30\" "
                                "width=\"30\" height=\"40\" fill=\"#00ff00\"/>"
                                "<rect width=\"60\" height=\"8\" fill=\"#ff0000\"/></svg>",
                                "halves");
    struct Case
    {
        const char* name;
        float rotation; // counter-clockwise
        bool flipX, flipY;
        Vec2 pivot;
    };
    const Case cases[] = {
        {"30 degrees about the centre", 30.0f, false, false, {0.5f, 0.5f}},
        {"a quarter turn about a corner", 90.0f, false, false, {0.0f, 0.0f}},
        {"mirrored only", 0.0f, true, false, {0.5f, 0.5f}},
        {"upside down, turned 200 about an off-centre pivot", 200.0f, false, true, {0.3f, 0.8f}},
        {"mirrored and turned -45", -45.0f, true, false, {0.5f, 0.2f}}};
    const Rect dest{170, 180, 60, 40};
    for (const Case& c : cases)
    {
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        DrawOptions options;
        options.rotation = c.rotation;
        options.flipX = c.flipX;
        options.flipY = c.flipY;
        options.pivot = c.pivot;
        graphics.DrawTexture(*art, {0, 0, 60, 40}, dest, options);
        Image frame = graphics.ReadPixels();
        Vec2 pivot{dest.x + c.pivot.x * dest.width, dest.y + c.pivot.y * dest.height};
        // Points of the art (from its lower-left) and the colour there, before mirroring.
        struct Probe
        {
            Vec2 local;
            Rgb colour;
        };
        const Probe probes[] = {
            {{12, 14}, BLUE}, {{48, 14}, GREEN}, {{30, 37}, Rgb{255, 0, 0}}, {{-12, 14}, Rgb{0, 0, 0}}};
        for (const Probe& probe : probes)
        {
            Vec2 local = probe.local;
            if (c.flipX)
                local.x = dest.width - local.x;
            if (c.flipY)
                local.y = dest.height - local.y;
            Vec2 screen = pivot + (Vec2{dest.x, dest.y} + local - pivot).Rotated(c.rotation);
            EXPECT_EQ(PixelAt(frame, static_cast<int>(screen.x), static_cast<int>(screen.y)), probe.colour)
                << c.name << " at art point " << probe.local.x << ", " << probe.local.y;
        }
    }
}

// Vector art that holds a size for a few frames gets a raster of exactly that size; art whose
// size keeps changing (a pulsing button) must not be rasterised (and kept) at each size it
// lingers at, yet gets its exact raster once it holds still; a crowd of one sprite at several
// sizes at once is not changing, and keeps a raster for each.
TEST(Graphics, ArtThatKeepsChangingSizeIsNotRasterisedAtEverySize)
{
    Engine engine(std::make_unique<Resources>(CHALKDASH_FIXTURES "/render"));
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(640, 480);
    auto art = render.LoadTexture("halves"); // two colours: art of one colour is a fill, never rasterised
    Graphics& graphics = *render.GetGraphics();
    auto frame = [&](float p_side)
    {
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        graphics.DrawTexture(*art,
                             {0, 0, static_cast<float>(art->Width()), static_cast<float>(art->Height())},
                             {100, 100, p_side, p_side / 2});
        graphics.EvictTextures(300);
    };
    std::uint64_t before = Texture::RasterCount();
    // A pulse: each size held five frames, sixty sizes.
    for (int step = 0; step < 60; ++step)
        for (int i = 0; i < 5; ++i)
            frame(200.0f + static_cast<float>(step % 12) * 3.0f);
    std::uint64_t pulsing = Texture::RasterCount() - before;
    EXPECT_LE(pulsing, 7u) << "a few exact rasters and the scaled ones of its octave steps, not one per size";
    // Then it holds one size: it gets a raster of exactly that size (besides the scaled one of
    // its octave step), and nothing more.
    before = Texture::RasterCount();
    for (int i = 0; i < 40; ++i)
        frame(251.0f);
    std::uint64_t held = Texture::RasterCount() - before;
    EXPECT_GE(held, 1u);
    EXPECT_LE(held, 2u);
    before = Texture::RasterCount();
    for (int i = 0; i < 40; ++i)
        frame(251.0f);
    EXPECT_EQ(Texture::RasterCount() - before, 0u);

    auto crowd = render.LoadTexture("pod");
    auto crowdFrame = [&]
    {
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        for (int i = 0; i < 8; ++i)
            graphics.DrawTexture(
                *crowd, {0, 0, static_cast<float>(crowd->Width()), static_cast<float>(crowd->Height())},
                {10.0f + 70.0f * static_cast<float>(i), 300, 40.0f + 2.0f * static_cast<float>(i),
                 40.0f + 2.0f * static_cast<float>(i)});
        graphics.EvictTextures(300);
    };
    before = Texture::RasterCount();
    for (int i = 0; i < 10; ++i)
        crowdFrame();
    EXPECT_GE(Texture::RasterCount() - before, 8u) << "an exact raster for each of the eight sizes";
    before = Texture::RasterCount();
    for (int i = 0; i < 40; ++i)
        crowdFrame();
    EXPECT_EQ(Texture::RasterCount() - before, 0u);
}

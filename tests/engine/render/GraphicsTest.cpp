#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <cstring>
#include <optional>

using namespace engine;

namespace
{
struct Rgb
{
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};

std::ostream& operator<<(std::ostream& p_out, const Rgb& p_rgb)
{
    return p_out << "(" << p_rgb.r << ", " << p_rgb.g << ", " << p_rgb.b << ")";
}

Rgb PixelAt(const Image& p_image, int p_x, int p_y)
{
    Color c = p_image.GetPixel(p_x, p_y);
    return {static_cast<int>(std::lround(c.r * 255)), static_cast<int>(std::lround(c.g * 255)),
            static_cast<int>(std::lround(c.b * 255))};
}

// A textured quad as the UI draws one: corners bottom-left, top-left, top-right, bottom-right,
// two triangles sharing the bottom-left to top-right diagonal.
void DrawQuad(Graphics& p_graphics, const Texture& p_texture, Vec2 p_corners[4], Rect p_uv)
{
    const Vec2 uv[4] = {{p_uv.x, p_uv.y}, {p_uv.x, p_uv.YMax()}, {p_uv.XMax(), p_uv.YMax()}, {p_uv.XMax(), p_uv.y}};
    std::vector<Vertex> vertices(4);
    for (int i = 0; i < 4; ++i)
        vertices[i] = Vertex{p_corners[i], Color::White(), uv[i]};
    float drawn = Vec2::Distance(p_corners[0], p_corners[3]);
    float pixelsPerTexel = drawn / (std::fabs(p_uv.width) * static_cast<float>(p_texture.Width()));
    p_graphics.DrawGeometry(vertices, {0, 1, 2, 0, 2, 3}, &p_texture, pixelsPerTexel);
}

constexpr Rgb BLUE{0, 0, 255};
constexpr Rgb GREEN{0, 255, 0};
} // namespace

// The software renderer's textured triangles overflowed once texture size times triangle area
// passed 32 bits: a big panel came out as two mismatched, wrapped triangles, or crashed.
TEST(Graphics, LargeTexturedGeometryMapsItsTextureExactlyOnTheSoftwareRenderer)
{
    struct Case
    {
        const char* name;
        int width, height;      // target
        float rotation;         // degrees, about the target's centre
        Rect uv;
        Rgb left, right;        // colour at a quarter and three quarters across the quad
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
    auto backdrop = [&] {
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
                                "<rect width=\"30\" height=\"40\" fill=\"#0000ff\"/><rect x=\"30\" width=\"30\" height=\"40\" fill=\"#00ff00\"/>"
                                "<rect width=\"60\" height=\"8\" fill=\"#ff0000\"/></svg>",
                                "halves");
    struct Case
    {
        const char* name;
        float rotation; // counter-clockwise
        bool flipX, flipY;
        Vec2 pivot;
    };
    const Case cases[] = {{"30 degrees about the centre", 30.0f, false, false, {0.5f, 0.5f}},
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
        const Probe probes[] = {{{12, 14}, BLUE}, {{48, 14}, GREEN}, {{30, 37}, Rgb{255, 0, 0}}, {{-12, 14}, Rgb{0, 0, 0}}};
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

// A translucent stroke drawn as one layer must come out exactly as SDL's blending of each
// triangle on its own: over a busy backdrop, with a gradient, crossing the target's edges, and
// after a smaller stroke (the layer grows and is cleared between strokes). Under a clip rect it
// is the unclipped stroke cut at the clip: SDL's own triangles shift their colours by one and
// lose pixels along a clip edge that crosses them.
TEST(Graphics, TranslucentStripAsOneLayerMatchesTrianglesBlendedOneByOne)
{
    struct Case
    {
        const char* name;
        Vec2 from, to;
        float halfWidth;
        std::optional<Rect> clip;
    };
    const Case cases[] = {
        {"short stroke", {40, 60}, {120, 90}, 4.0f, std::nullopt},
        {"long slope", {10, 20}, {300, 190}, 7.0f, std::nullopt},
        {"across the left and top edges", {-30, 150}, {90, 230}, 9.0f, std::nullopt},
        {"under a clip rect", {20, 40}, {280, 160}, 8.0f, Rect{60, 50, 120, 90}},
    };
    auto strip = [](const Case& p_case) {
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        constexpr int POINTS = 24;
        Vec2 along = p_case.to - p_case.from;
        Vec2 normal = Vec2{-along.y, along.x}.Normalized() * p_case.halfWidth;
        for (int i = 0; i < POINTS; ++i)
        {
            float t = static_cast<float>(i) / (POINTS - 1);
            Vec2 p = p_case.from + along * t + Vec2{0.0f, 12.0f * std::sin(t * 6.0f)};
            Color color{1.0f - 0.6f * t, 0.4f + 0.5f * t, 0.8f, 0.25f + 0.6f * t};
            vertices.push_back({p + normal, color, {}});
            vertices.push_back({p - normal, color, {}});
            if (i > 0)
            {
                int base = 2 * (i - 1);
                indices.insert(indices.end(), {base, base + 1, base + 2, base + 1, base + 3, base + 2});
            }
        }
        return std::pair{vertices, indices};
    };
    auto draw = [&](bool p_flat, bool p_clip) {
        Engine engine;
        RenderSystem& render = engine.GetSubsystem<RenderSystem>();
        render.CreateOffscreenTarget(320, 240);
        Graphics& graphics = *render.GetGraphics();
        std::vector<Image> frames;
        for (const Case& c : cases)
        {
            graphics.BeginFrame();
            graphics.Clear(Color::Hex(0x203040));
            for (int i = 0; i < 8; ++i) // stripes under the stroke, so that blending shows
                graphics.FillRect({static_cast<float>(i * 40), 0, 20, 240}, Color::Hex(0xE0C080, 0.7f));
            graphics.SetClipRect(p_clip ? c.clip : std::nullopt);
            auto [vertices, indices] = strip(c);
            if (p_flat)
                graphics.DrawFlatGeometry(vertices, indices);
            else
                graphics.DrawGeometry(vertices, indices);
            frames.push_back(graphics.ReadPixels());
        }
        return frames;
    };
    std::vector<Image> byTriangle = draw(false, false), clippedBackdrop = draw(false, true), asLayer = draw(true, true);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(asLayer[i].width, byTriangle[i].width);
        int differing = 0, drawn = 0;
        for (size_t b = 0; b < asLayer[i].rgba.size(); b += 4)
        {
            float x = static_cast<float>(b / 4 % 320), y = 240.0f - static_cast<float>(b / 4 / 320) - 0.5f;
            bool inside = !cases[i].clip || (x >= cases[i].clip->x && x < cases[i].clip->XMax() && y >= cases[i].clip->y &&
                                            y < cases[i].clip->YMax());
            const Image& expected = inside ? byTriangle[i] : clippedBackdrop[i];
            differing += std::memcmp(&asLayer[i].rgba[b], &expected.rgba[b], 4) != 0;
            drawn += byTriangle[i].rgba[b + 2] > 0x80; // the stroke's blue over the backdrop
        }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(drawn, 100) << "the stroke was drawn";
    }
}

// A translucent fill in software is blended by Graphics itself (SDL's blended fill is several
// times slower): the pixels must be SDL's own, on every 32-bit target format, for any alpha,
// for rects off the pixel grid or partly off the target, and under a clip rect.
TEST(Graphics, TranslucentFillInSoftwareGivesSdlsOwnPixels)
{
    struct Fill
    {
        SDL_FRect rect; // top-down, as SDL takes it
        SDL_Color color;
        std::optional<SDL_Rect> clip;
    };
    const Fill fills[] = {
        {{0.0f, 0.0f, 96.0f, 64.0f}, {10, 20, 30, 140}, std::nullopt},          // the whole target
        {{10.7f, 5.2f, 30.9f, 20.5f}, {255, 255, 255, 1}, std::nullopt},        // off the grid
        {{-20.5f, -8.4f, 50.2f, 30.3f}, {200, 0, 90, 254}, std::nullopt},       // over the top-left edge
        {{70.0f, 50.0f, 100.0f, 100.0f}, {0, 128, 255, 77}, std::nullopt},      // over the bottom-right edge
        {{30.0f, 30.0f, 0.3f, 0.2f}, {90, 90, 90, 200}, std::nullopt},          // under a pixel: one pixel
        {{0.0f, 0.0f, 96.0f, 64.0f}, {0, 0, 0, 128}, SDL_Rect{20, 10, 40, 30}}, // clipped
        {{50.0f, 40.0f, 30.0f, 20.0f}, {1, 2, 3, 9}, SDL_Rect{0, 0, 10, 10}},   // clipped away
    };
    constexpr int WIDTH = 96, HEIGHT = 64;
    for (std::uint32_t format : {SDL_PIXELFORMAT_RGBA32, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888})
    {
        SDL_Surface* ours = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, format);
        SDL_Surface* theirs = SDL_CreateRGBSurfaceWithFormat(0, WIDTH, HEIGHT, 32, format);
        ASSERT_NE(ours, nullptr);
        ASSERT_NE(theirs, nullptr);
        // A backdrop with every value in each channel, translucent where the format has alpha.
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                Uint32 pixel = SDL_MapRGBA(ours->format, static_cast<Uint8>(x * 37 + y), static_cast<Uint8>(y * 91 + x * 3),
                                           static_cast<Uint8>((x ^ y) * 11), static_cast<Uint8>(x * 5 + y * 7));
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(ours->pixels) + y * ours->pitch)[x] = pixel;
                reinterpret_cast<Uint32*>(static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch)[x] = pixel;
            }
        SDL_Renderer* ourRenderer = SDL_CreateSoftwareRenderer(ours);
        SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(theirs);
        {
            Graphics graphics(ourRenderer, format, ours);
            SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
            for (const Fill& fill : fills)
            {
                float height = static_cast<float>(HEIGHT);
                if (fill.clip)
                    graphics.SetClipRect(Rect{static_cast<float>(fill.clip->x), height - fill.clip->y - fill.clip->h,
                                              static_cast<float>(fill.clip->w), static_cast<float>(fill.clip->h)});
                else
                    graphics.SetClipRect(std::nullopt);
                graphics.FillRect({fill.rect.x, height - fill.rect.y - fill.rect.h, fill.rect.w, fill.rect.h},
                                  {fill.color.r / 255.0f, fill.color.g / 255.0f, fill.color.b / 255.0f, fill.color.a / 255.0f});
                SDL_RenderSetClipRect(sdl, fill.clip ? &*fill.clip : nullptr);
                SDL_SetRenderDrawColor(sdl, fill.color.r, fill.color.g, fill.color.b, fill.color.a);
                SDL_RenderFillRectF(sdl, &fill.rect);
            }
            SDL_RenderFlush(ourRenderer);
            SDL_RenderFlush(sdl);
        }
        int differing = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                Uint32 a = reinterpret_cast<Uint32*>(static_cast<Uint8*>(ours->pixels) + y * ours->pitch)[x];
                Uint32 b = reinterpret_cast<Uint32*>(static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch)[x];
                if (a != b && differing++ < 3)
                    ADD_FAILURE() << SDL_GetPixelFormatName(format) << " at (" << x << ", " << y << "): " << std::hex << a
                                  << " against SDL's " << b;
            }
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format);
        SDL_DestroyRenderer(ourRenderer);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

// A big turned quad in software is sampled by Graphics into a layer and copied once, instead of
// SDL's far slower textured triangles. It must look as SDL's triangles do: the same texels in
// the same places, the tint, the blend and the clip; pixels may differ only where a texel or
// the quad's edge falls a pixel the other way.
TEST(Graphics, BigTurnedQuadInSoftwareLooksAsSdlsTrianglesDo)
{
    constexpr int WIDTH = 640, HEIGHT = 480, ART_W = 400, ART_H = 240;
    Image art(ART_W, ART_H);
    for (int y = 0; y < ART_H; ++y)
        for (int x = 0; x < ART_W; ++x)
        {
            // Quadrants of four colours, the lower right translucent, and a transparent hole.
            bool right = x >= ART_W / 2, lower = y >= ART_H / 2;
            Color c = !right && !lower ? Color{1, 0, 0, 1} : right && !lower ? Color{0, 1, 0, 1} : !right ? Color{0, 0, 1, 1}
                                                                                                   : Color{1, 1, 0, 0.5f};
            if (std::abs(x - 100) < 30 && std::abs(y - 60) < 20)
                c = Color::Clear();
            art.SetPixel(x, y, c);
        }
    struct Case
    {
        const char* name;
        float degrees;
        Color tint;
        std::optional<Rect> clip; // bottom-up, as Graphics takes it
    };
    const Case cases[] = {
        {"a slight wobble", 1.5f, Color::White(), std::nullopt},
        {"turned far", 33.0f, Color::White(), std::nullopt},
        {"upside down and over the edge", 170.0f, Color::White(), std::nullopt},
        {"tinted and faded", -12.0f, Color{1.0f, 0.5f, 0.8f, 0.6f}, std::nullopt},
        {"under a clip rect", 8.0f, Color::White(), Rect{150, 100, 300, 200}},
    };
    // One colour under the quad (its blend shows), so that only the quad's own edges can fall a
    // pixel either way.
    auto backdrop = [](Graphics& p_graphics) { p_graphics.Clear(Color::Hex(0x806040)); };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float radians = c.degrees * 3.14159265f / 180.0f;
        Vec2 centre{c.name[0] == 'u' ? 560.0f : 320.0f, 240.0f};
        auto corner = [&](float p_x, float p_y) {
            return centre + Vec2{p_x * std::cos(radians) - p_y * std::sin(radians), p_x * std::sin(radians) + p_y * std::cos(radians)};
        };
        std::vector<Vertex> vertices = {{corner(-200, -120), c.tint, {0, 0}},
                                        {corner(-200, 120), c.tint, {0, 1}},
                                        {corner(200, 120), c.tint, {1, 1}},
                                        {corner(200, -120), c.tint, {1, 0}}};
        // Ours.
        Engine engine;
        RenderSystem& render = engine.GetSubsystem<RenderSystem>();
        render.CreateOffscreenTarget(WIDTH, HEIGHT);
        auto texture = Texture::FromImage(art, "quadrants");
        Graphics& graphics = *render.GetGraphics();
        graphics.BeginFrame();
        backdrop(graphics);
        graphics.SetClipRect(c.clip);
        graphics.DrawGeometry(vertices, {0, 1, 2, 0, 2, 3}, texture.get(), 1.0f);
        Image ours = graphics.ReadPixels();
        // SDL's triangles on a target of its own, from the same pixels.
        Engine reference;
        RenderSystem& referenceRender = reference.GetSubsystem<RenderSystem>();
        referenceRender.CreateOffscreenTarget(WIDTH, HEIGHT);
        Graphics& plain = *referenceRender.GetGraphics();
        plain.BeginFrame();
        backdrop(plain);
        plain.SetClipRect(c.clip);
        SDL_Texture* handle = SDL_CreateTexture(plain.Handle(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, ART_W, ART_H);
        SDL_UpdateTexture(handle, nullptr, art.rgba.data(), ART_W * 4);
        SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
        std::vector<SDL_Vertex> sdl;
        for (const Vertex& v : vertices)
            sdl.push_back({{v.position.x, HEIGHT - v.position.y},
                           {static_cast<Uint8>(std::lround(v.color.r * 255)), static_cast<Uint8>(std::lround(v.color.g * 255)),
                            static_cast<Uint8>(std::lround(v.color.b * 255)), static_cast<Uint8>(std::lround(v.color.a * 255))},
                           {v.uv.x, 1.0f - v.uv.y}});
        const int indices[] = {0, 1, 2, 0, 2, 3};
        SDL_RenderGeometry(plain.Handle(), handle, sdl.data(), 4, indices, 6);
        Image theirs = plain.ReadPixels();
        SDL_DestroyTexture(handle);
        plain.SetClipRect(std::nullopt);
        backdrop(plain);
        Image under = plain.ReadPixels();

        // Every pixel of ours is SDL's, or SDL's a pixel or two away (within rounding), or at an
        // edge of the quad what lies under it there.
        auto near = [](const std::uint8_t* p_a, const std::uint8_t* p_b) {
            for (int k = 0; k < 3; ++k)
                if (std::abs(p_a[k] - p_b[k]) > 3)
                    return false;
            return true;
        };
        int differing = 0, astray = 0;
        for (int y = 0; y < HEIGHT; ++y)
            for (int x = 0; x < WIDTH; ++x)
            {
                if (near(ours.At(x, y), theirs.At(x, y)))
                    continue;
                ++differing;
                bool found = false;
                for (int dy = -2; dy <= 2 && !found; ++dy)
                    for (int dx = -2; dx <= 2 && !found; ++dx)
                        found = x + dx >= 0 && y + dy >= 0 && x + dx < WIDTH && y + dy < HEIGHT &&
                                (near(ours.At(x, y), theirs.At(x + dx, y + dy)) || near(ours.At(x, y), under.At(x + dx, y + dy)));
                auto rgb = [](const std::uint8_t* p_pixel) { return Rgb{p_pixel[0], p_pixel[1], p_pixel[2]}; };
                if (!found && astray++ < 3)
                    ADD_FAILURE() << "(" << x << ", " << y << " from the top) is " << rgb(ours.At(x, y)) << ", SDL's "
                                  << rgb(theirs.At(x, y));
            }
        EXPECT_EQ(astray, 0);
        EXPECT_LT(differing, ART_W * ART_H / 25) << "only along edges";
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
    auto frame = [&](float p_side) {
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        graphics.DrawTexture(*art, {0, 0, static_cast<float>(art->Width()), static_cast<float>(art->Height())},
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
    auto crowdFrame = [&] {
        graphics.BeginFrame();
        graphics.Clear(Color::Black());
        for (int i = 0; i < 8; ++i)
            graphics.DrawTexture(*crowd, {0, 0, static_cast<float>(crowd->Width()), static_cast<float>(crowd->Height())},
                                 {10.0f + 70.0f * static_cast<float>(i), 300, 40.0f + 2.0f * static_cast<float>(i), 40.0f + 2.0f * static_cast<float>(i)});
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

#include "GraphicsTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>

using namespace engine;
using namespace graphics_test;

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
    auto strip = [](const Case& p_case)
    {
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
    auto draw = [&](bool p_flat, bool p_clip)
    {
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
    std::vector<Image> byTriangle = draw(false, false), clippedBackdrop = draw(false, true),
                       asLayer = draw(true, true);
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(cases[i].name);
        ASSERT_EQ(asLayer[i].width, byTriangle[i].width);
        int differing = 0, drawn = 0;
        for (size_t b = 0; b < asLayer[i].rgba.size(); b += 4)
        {
            float x = static_cast<float>(b / 4 % 320), y = 240.0f - static_cast<float>(b / 4 / 320) - 0.5f;
            bool inside = !cases[i].clip || (x >= cases[i].clip->x && x < cases[i].clip->XMax() &&
                                             y >= cases[i].clip->y && y < cases[i].clip->YMax());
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
                Uint32 pixel = SDL_MapRGBA(
                    ours->format, static_cast<Uint8>(x * 37 + y), static_cast<Uint8>(y * 91 + x * 3),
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
                    graphics.SetClipRect(
                        Rect{static_cast<float>(fill.clip->x), height - fill.clip->y - fill.clip->h,
                             static_cast<float>(fill.clip->w), static_cast<float>(fill.clip->h)});
                else
                    graphics.SetClipRect(std::nullopt);
                graphics.FillRect({fill.rect.x, height - fill.rect.y - fill.rect.h, fill.rect.w, fill.rect.h},
                                  {fill.color.r / 255.0f, fill.color.g / 255.0f, fill.color.b / 255.0f,
                                   fill.color.a / 255.0f});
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
                Uint32 b =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(theirs->pixels) + y * theirs->pitch)[x];
                if (a != b && differing++ < 3)
                    ADD_FAILURE() << SDL_GetPixelFormatName(format) << " at (" << x << ", " << y
                                  << "): " << std::hex << a << " against SDL's " << b;
            }
        EXPECT_EQ(differing, 0) << SDL_GetPixelFormatName(format);
        SDL_DestroyRenderer(ourRenderer);
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
    }
}

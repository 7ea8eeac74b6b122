#include "GraphicsTestSupport.h"
#include "engine/core/Engine.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

#include <SDL.h>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <utility>
#include <vector>

using namespace engine;
using namespace graphics_test;

namespace
{
constexpr int WIDTH = 640, HEIGHT = 480, ART_W = 400, ART_H = 240;

// Quadrants of four colours, the lower right translucent, and a transparent hole.
Image QuadrantArt()
{
    Image art(ART_W, ART_H);
    for (int y = 0; y < ART_H; ++y)
        for (int x = 0; x < ART_W; ++x)
        {
            bool right = x >= ART_W / 2, lower = y >= ART_H / 2;
            Color c = !right && !lower  ? Color{1, 0, 0, 1}
                      : right && !lower ? Color{0, 1, 0, 1}
                      : !right          ? Color{0, 0, 1, 1}
                                        : Color{1, 1, 0, 0.5f};
            if (std::abs(x - 100) < 30 && std::abs(y - 60) < 20)
                c = Color::Clear();
            art.SetPixel(x, y, c);
        }
    return art;
}

// One colour under the quad (its blend shows), so that only the quad's own edges can fall a
// pixel either way.
void Backdrop(Graphics& p_graphics)
{
    p_graphics.Clear(Color::Hex(0x806040));
}

// The quad drawn by Graphics.
Image DrawnByGraphics(const Image& p_art, const std::vector<Vertex>& p_vertices, std::optional<Rect> p_clip)
{
    Engine engine;
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(WIDTH, HEIGHT);
    auto texture = Texture::FromImage(p_art, "quadrants");
    Graphics& graphics = *render.GetGraphics();
    graphics.BeginFrame();
    Backdrop(graphics);
    graphics.SetClipRect(p_clip);
    graphics.DrawGeometry(p_vertices, {0, 1, 2, 0, 2, 3}, texture.get(), 1.0f);
    return graphics.ReadPixels();
}

// SDL's triangles on a target of its own, from the same pixels; and the backdrop alone.
std::pair<Image, Image> DrawnBySdl(const Image& p_art, const std::vector<Vertex>& p_vertices,
                                   std::optional<Rect> p_clip)
{
    Engine reference;
    RenderSystem& referenceRender = reference.GetSubsystem<RenderSystem>();
    referenceRender.CreateOffscreenTarget(WIDTH, HEIGHT);
    Graphics& plain = *referenceRender.GetGraphics();
    plain.BeginFrame();
    Backdrop(plain);
    plain.SetClipRect(p_clip);
    SDL_Texture* handle =
        SDL_CreateTexture(plain.Handle(), SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, ART_W, ART_H);
    SDL_UpdateTexture(handle, nullptr, p_art.rgba.data(), ART_W * 4);
    SDL_SetTextureBlendMode(handle, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Vertex> sdl;
    for (const Vertex& v : p_vertices)
        sdl.push_back({{v.position.x, HEIGHT - v.position.y},
                       {static_cast<Uint8>(std::lround(v.color.r * 255)),
                        static_cast<Uint8>(std::lround(v.color.g * 255)),
                        static_cast<Uint8>(std::lround(v.color.b * 255)),
                        static_cast<Uint8>(std::lround(v.color.a * 255))},
                       {v.uv.x, 1.0f - v.uv.y}});
    const int indices[] = {0, 1, 2, 0, 2, 3};
    SDL_RenderGeometry(plain.Handle(), handle, sdl.data(), 4, indices, 6);
    Image theirs = plain.ReadPixels();
    SDL_DestroyTexture(handle);
    plain.SetClipRect(std::nullopt);
    Backdrop(plain);
    return {std::move(theirs), plain.ReadPixels()};
}

// Every pixel of ours is SDL's, or SDL's a pixel or two away (within rounding), or at an edge
// of the quad what lies under it there.
void ExpectLooksAlike(const Image& p_ours, const Image& p_theirs, const Image& p_under)
{
    auto near = [](const std::uint8_t* p_a, const std::uint8_t* p_b)
    {
        for (int k = 0; k < 3; ++k)
            if (std::abs(p_a[k] - p_b[k]) > 3)
                return false;
        return true;
    };
    int differing = 0, astray = 0;
    for (int y = 0; y < HEIGHT; ++y)
        for (int x = 0; x < WIDTH; ++x)
        {
            if (near(p_ours.At(x, y), p_theirs.At(x, y)))
                continue;
            ++differing;
            bool found = false;
            for (int dy = -2; dy <= 2 && !found; ++dy)
                for (int dx = -2; dx <= 2 && !found; ++dx)
                    found = x + dx >= 0 && y + dy >= 0 && x + dx < WIDTH && y + dy < HEIGHT &&
                            (near(p_ours.At(x, y), p_theirs.At(x + dx, y + dy)) ||
                             near(p_ours.At(x, y), p_under.At(x + dx, y + dy)));
            auto rgb = [](const std::uint8_t* p_pixel) { return Rgb{p_pixel[0], p_pixel[1], p_pixel[2]}; };
            if (!found && astray++ < 3)
                ADD_FAILURE() << "(" << x << ", " << y << " from the top) is " << rgb(p_ours.At(x, y))
                              << ", SDL's " << rgb(p_theirs.At(x, y));
        }
    EXPECT_EQ(astray, 0);
    EXPECT_LT(differing, ART_W * ART_H / 25) << "only along edges";
}
} // namespace

// A big turned quad in software is sampled by Graphics into a layer and copied once, instead of
// SDL's far slower textured triangles. It must look as SDL's triangles do: the same texels in
// the same places, the tint, the blend and the clip; pixels may differ only where a texel or
// the quad's edge falls a pixel the other way.
TEST(Graphics, BigTurnedQuadInSoftwareLooksAsSdlsTrianglesDo)
{
    const Image art = QuadrantArt();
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
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        float radians = c.degrees * 3.14159265f / 180.0f;
        Vec2 centre{c.name[0] == 'u' ? 560.0f : 320.0f, 240.0f};
        auto corner = [&](float p_x, float p_y)
        {
            return centre + Vec2{p_x * std::cos(radians) - p_y * std::sin(radians),
                                 p_x * std::sin(radians) + p_y * std::cos(radians)};
        };
        std::vector<Vertex> vertices = {{corner(-200, -120), c.tint, {0, 0}},
                                        {corner(-200, 120), c.tint, {0, 1}},
                                        {corner(200, 120), c.tint, {1, 1}},
                                        {corner(200, -120), c.tint, {1, 0}}};
        Image ours = DrawnByGraphics(art, vertices, c.clip);
        auto [theirs, under] = DrawnBySdl(art, vertices, c.clip);
        ExpectLooksAlike(ours, theirs, under);
    }
}

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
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
    EXPECT_EQ(PixelAt(frame, 80, 50).r, 255);          // world (-2, 0): red
    EXPECT_EQ(PixelAt(frame, 70, 50).r, 0);            // world (-3, 0): background
    EXPECT_EQ(PixelAt(frame, 170, 50).g, 255);         // world (7, 0): green half
    EXPECT_EQ(PixelAt(frame, 120, 50).b, 255);         // world (2, 0): blue half over red (drawn later)
    red.SetSortingOrder(1);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 120, 50).r, 255); // now red is on top
    halves.SetEnabled(false);
    frame = Frame();
    EXPECT_EQ(PixelAt(frame, 170, 50).g, 0);
}

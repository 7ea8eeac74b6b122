/*
 * Compares Camera's conversions between screen pixels, viewport fractions and world units with
 * values worked out from the orthographic size, which is half the height of the view in world
 * units. The size of the screen comes from RenderSystem, as a virtual size or an offscreen target,
 * and is set before the camera is asked for anything. The last test follows which camera counts as
 * the main one as objects are tagged, deactivated and destroyed.
 */
#include "engine/render/Camera.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Leaves z out, so expected points can be given as x and y alone; z is checked separately where it
// matters.
void ExpectNear(Vec3 p_actual, Vec3 p_expected, const std::string& p_what)
{
    EXPECT_NEAR(p_actual.x, p_expected.x, 5e-3f) << p_what;
    EXPECT_NEAR(p_actual.y, p_expected.y, 5e-3f) << p_what;
}
} // namespace

TEST(Camera, ConversionsAcrossCameraSizesAndScreenShapes)
{
    struct Case
    {
        float size;
        int width, height;
        Vec2 position;
    };
    const Case cases[] = {
        {5.0f, 1280, 720, {0, 0}},      // landscape
        {5.0f, 720, 1280, {3, -2}},     // portrait
        {7.5f, 1024, 768, {-10, 4}},    // 4:3
        {2.0f, 2560, 1080, {100, 0.5f}} // ultrawide
    };
    for (const Case& c : cases)
    {
        std::string what =
            std::to_string(c.width) + "x" + std::to_string(c.height) + " size " + std::to_string(c.size);
        Engine engine;
        auto& render = engine.GetSubsystem<RenderSystem>();
        render.SetVirtualScreenSize(c.width, c.height);
        GameObject& object = engine.CreateObject("Camera");
        object.GetTransform().SetPosition({c.position.x, c.position.y, -10.0f});
        Camera& camera = object.AddComponent<Camera>();
        camera.SetOrthographicSize(c.size);

        // The casts come before the division, as whole numbers would give 1280 / 720 = 1 instead
        // of 1.778.
        float aspect = static_cast<float>(c.width) / static_cast<float>(c.height);
        EXPECT_NEAR(camera.Aspect(), aspect, 1e-5f) << what;
        // For size 5 at 1280x720 this is about 8.89, so the view around the origin runs from
        // (-8.89, -5) to (8.89, 5).
        float halfWidth = c.size * aspect;
        // Screen corners and centre (origin bottom-left) to world.
        ExpectNear(camera.ScreenToWorldPoint({0, 0, 10}), {c.position.x - halfWidth, c.position.y - c.size},
                   what);
        ExpectNear(camera.ScreenToWorldPoint({static_cast<float>(c.width), static_cast<float>(c.height), 0}),
                   {c.position.x + halfWidth, c.position.y + c.size}, what);
        ExpectNear(camera.ScreenToWorldPoint({c.width * 0.5f, c.height * 0.5f, 0}),
                   {c.position.x, c.position.y}, what);
        EXPECT_NEAR(camera.ScreenToWorldPoint({0, 0, 10}).z, 0.0f, 1e-5f)
            << "z is the camera's z plus the given depth";
        // World to viewport: 0..1 across the view, the camera's centre at 0.5.
        Vec3 world{c.position.x + halfWidth * 0.5f, c.position.y - c.size * 0.5f, 0.0f};
        // The point lies halfway from the centre to the right edge and halfway to the bottom one:
        // 0.5 + 0.25 = 0.75 and 0.5 - 0.25 = 0.25.
        ExpectNear(camera.WorldToViewportPoint(world), {0.75f, 0.25f}, what);
        // Here z is the distance in front of the camera: 0 - (-10) = 10.
        EXPECT_NEAR(camera.WorldToViewportPoint(world).z, 10.0f, 1e-5f) << what;
        ExpectNear(camera.WorldToScreenPoint(world), {c.width * 0.75f, c.height * 0.25f}, what);
        // Round trip.
        Vec3 screen{123.0f, 45.0f, 0.0f};
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen, what);
        // The view is twice the size high: 720 pixels over 10 units give 72 for the first case.
        EXPECT_NEAR(camera.PixelsPerUnit(), c.height / (2.0f * c.size), 1e-3f) << what;
    }
}

TEST(Camera, ViewportRectAndTargetSizeDecideTheMapping)
{
    Engine engine;
    auto& render = engine.GetSubsystem<RenderSystem>();
    render.CreateOffscreenTarget(400, 200); // the target's size wins over the virtual size
    Camera& camera = engine.CreateObject("Camera").AddComponent<Camera>();
    camera.SetOrthographicSize(1.0f);
    EXPECT_FLOAT_EQ(camera.Aspect(), 2.0f);
    camera.SetViewportRect({0.5f, 0.0f, 0.5f, 1.0f}); // the right half: 200x200 pixels
    EXPECT_FLOAT_EQ(camera.Aspect(), 1.0f);
    ExpectNear(camera.ScreenToWorldPoint({300, 100, 0}), {0, 0}, "centre of the right half");
    // Screen positions count from the corner of the whole target, not of the viewport, so the
    // view's left edge is at x = 200.
    ExpectNear(camera.WorldToScreenPoint({-1, -1, 0}), {200, 0}, "lower-left of the view");
}

TEST(Camera, MainCameraIsTheFirstEnabledOneTaggedMainCamera)
{
    Engine engine;
    EXPECT_EQ(Camera::Main(engine), nullptr);
    Camera& ui = engine.CreateObject("UI Camera").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), nullptr) << "an untagged camera is not the main one";
    GameObject& mainObject = engine.CreateObject("Main Camera");
    mainObject.SetTag("MainCamera");
    Camera& main = mainObject.AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(engine), &main);
    // Deactivating the object is enough to take its camera out of the choice, and activating it
    // again brings the same camera back.
    mainObject.SetActive(false);
    EXPECT_EQ(Camera::Main(engine), nullptr);
    mainObject.SetActive(true);
    EXPECT_EQ(Camera::Main(engine), &main);
    engine.Destroy(mainObject);
    // The checks below hold after a frame has run following Destroy.
    engine.Tick(0.01);
    EXPECT_EQ(Camera::Main(engine), nullptr) << "a destroyed camera leaves no dangling entry";
    // The camera left over is the untagged one, which stays registered without ever becoming the
    // main camera.
    EXPECT_EQ(engine.GetSubsystem<RenderSystem>().Cameras().size(), 1u);
    (void)ui;
}

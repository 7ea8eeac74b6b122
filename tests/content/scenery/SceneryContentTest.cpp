/*
 * Checks the background and landmark templates twice over: as freshly instantiated objects, by
 * their layers, sizes, sorting and pivots, and as a rendered scene in motion. For the second part
 * a fixture builds a camera, a runner on a moving body and a level, then sets a background up
 * around them. The test ticks the engine while the runner crosses the level, looks in the captured
 * frames for pixels that nothing covered, and compares how far the camera and the layers have
 * travelled.
 */
#include "content/scenery/SceneryContent.h"

#include "content/action/ActionContent.h"
#include "engine/core/Engine.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameTypes.h"
#include "game/common/LandmarkId.h"
#include "game/context/GameSettings.h"
#include "game/context/Global.h"
#include "game/scenery/CameraController.h"
#include "game/scenery/Parallax.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;

namespace
{
// Allowed error, in world units, for sizes and positions that come out of sprite and bounds
// arithmetic.
constexpr float EPS = 1e-3f;
const game::BackgroundId BACKGROUNDS[] = {game::BackgroundId::School, game::BackgroundId::Park,
                                          game::BackgroundId::Seaside, game::BackgroundId::Residential};

std::string Path(game::BackgroundId p_id)
{
    return "BG/" + std::string(game::BackgroundName(p_id));
}
} // namespace

TEST(SceneryContent, BackgroundTemplatesCarryTheirLayers)
{
    Engine engine;
    content::RegisterSceneryContent(engine);
    struct Layer
    {
        float y;
        float height;
        SpriteDrawMode mode;
    };
    // One row per parallax layer, in index order: local y, height and draw mode. The loop below
    // reads it up to LAYER_COUNT, so a further layer needs a further row here or the read runs
    // past the end.
    const Layer layers[] = {{8.0f, 40.0f, SpriteDrawMode::Tiled},  {-2.5f, 14.0f, SpriteDrawMode::Tiled},
                            {-5.0f, 10.0f, SpriteDrawMode::Tiled}, {-5.9f, 6.0f, SpriteDrawMode::Tiled},
                            {-9.25f, 2.5f, SpriteDrawMode::Tiled}, {-9.2f, 3.2f, SpriteDrawMode::Tiled}};
    for (game::BackgroundId id : BACKGROUNDS)
    {
        SCOPED_TRACE(Path(id));
        GameObject& background = engine.Instantiate(Path(id));
        auto* parallax = background.GetComponent<game::Parallax>();
        ASSERT_NE(parallax, nullptr);
        bool seaside = id == game::BackgroundId::Seaside;
        for (int index = 0; index < game::Parallax::LAYER_COUNT; ++index)
        {
            SCOPED_TRACE(index);
            SpriteRenderer* layer = parallax->GetLayer(index);
            if (seaside && (index == 3 || index == 4))
            {
                EXPECT_EQ(layer, nullptr) << "the beach runs to the bottom in layer 2";
                continue;
            }
            ASSERT_NE(layer, nullptr);
            EXPECT_EQ(&layer->GetTransform().Parent()->GetGameObject(), &background);
            EXPECT_FLOAT_EQ(layer->GetTransform().LocalPosition().y, layers[index].y);
            EXPECT_EQ(layer->DrawMode(), layers[index].mode);
            EXPECT_NEAR(layer->Size().y, layers[index].height, EPS);
            // Only layers 1 to 4 are compared with the one before. Layer 0 has none before it, and
            // layer 5 is in another sorting layer, so its order says nothing against theirs.
            if (index > 0 && index < 5)
            {
                EXPECT_GT(layer->SortingOrder(),
                          parallax->GetLayer(index - 1 == 3 && seaside ? 2 : index - 1)->SortingOrder());
            }
        }
        EXPECT_GE(parallax->GetLayer(5)->Size().x, 40.0f - EPS) << "the fringe covers a view before set-up";
        EXPECT_EQ(parallax->GetLayer(5)->SortingLayerName(), "Foreground");
        EXPECT_EQ(parallax->GetLayer(2)->SortingLayerName(), "Background");
        // Behind the sky and riding with the camera, the backdrop fills what the sky leaves open;
        // the soil, under the fringe, what lies below the ground down to the tallest view's bottom.
        ASSERT_EQ(parallax->GetLayer(5)->GetTransform().ChildCount(), 2u);
        // The children are found by position, backdrop at 0 and soil at 1, so the order in which
        // the template adds them matters. The count was asserted first to keep both indices in
        // range.
        auto* soil =
            parallax->GetLayer(5)->GetTransform().GetChild(1).GetGameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(soil, nullptr);
        EXPECT_LT(soil->GetBounds().Min().y, -content::ACTION_VIEW_MAX_HALF_HEIGHT);
        EXPECT_LT(soil->GetBounds().Max().y, -9.5f) << "below the floor's top";
        EXPECT_LT(soil->SortingOrder(), parallax->GetLayer(5)->SortingOrder());
        auto* backdrop =
            parallax->GetLayer(5)->GetTransform().GetChild(0).GetGameObject().GetComponent<SpriteRenderer>();
        ASSERT_NE(backdrop, nullptr);
        EXPECT_NEAR(backdrop->GetBounds().center.y, layers[0].y, EPS);
        EXPECT_EQ(backdrop->DrawMode(), SpriteDrawMode::Tiled) << "set-up makes it as wide as the fringe";
        EXPECT_LT(backdrop->SortingOrder(), parallax->GetLayer(0)->SortingOrder());
        // Removed before the next one is made, so each background is examined by itself.
        engine.Destroy(background);
    }
}

TEST(SceneryContent, EveryLandmarkHasATemplateStandingOnItsBase)
{
    Engine engine;
    content::RegisterSceneryContent(engine);
    for (int value = 0; value < game::LANDMARK_COUNT; ++value)
    {
        std::string name(game::LandmarkName(static_cast<game::LandmarkId>(value)));
        SCOPED_TRACE(name);
        // Placed away from the origin so that a wrong pivot shows. With a centred pivot, a sprite
        // 3 units tall would have its bottom at 1 - 1.5 = -0.5 instead of 1.
        GameObject& landmark = engine.Instantiate("Landmarks/" + name, Vec3{4.0f, 1.0f, 0.0f}, 0.0f);
        auto* renderer = landmark.GetComponent<SpriteRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->GetSprite(), nullptr);
        Bounds bounds = renderer->GetBounds();
        EXPECT_NEAR(bounds.Min().y, 1.0f, EPS) << "pivot at the bottom";
        EXPECT_NEAR(bounds.center.x, 4.0f, EPS) << "and in the middle";
        EXPECT_GT(bounds.Size().y, 1.0f);
        engine.Destroy(landmark);
    }
    EXPECT_FALSE(engine.GetResources().HasTemplate("Landmarks/None"));
}

namespace
{
// A headless action-like scene: a 640 x 360 target, the camera following a runner on a
// kinematic body, and a background set up for a level 80 units long.
class SceneryRun : public ::testing::Test
{
  protected:
    // Magenta stands for "nothing was drawn here". Art with this same colour would be counted as a
    // hole too.
    static constexpr Color CLEAR = {1.0f, 0.0f, 1.0f, 1.0f};

    SceneryRun()
    {
        game::GameSettings::Instance(engine).m_CamOffset = game::GameSettings::default_CamOffset;
        render.CreateOffscreenTarget(640, 360);
        // The names are set before the content is registered and before any renderer asks for one
        // of them.
        render.SetSortingLayers(
            {"Background", "Level", "Default", "Stickmen", "Line", "Effects", "Foreground"});
        content::RegisterSceneryContent(engine);

        GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        auto& camera = cameraObject.AddComponent<Camera>();
        // This is half the view's height, so the view is 21.6 units tall and, on a 640 x 360
        // target, 38.4 wide.
        camera.SetOrthographicSize(10.8f);
        camera.SetBackgroundColor(CLEAR);
        follow = &cameraObject.AddComponent<game::CameraController>();

        GameObject& runnerObject = engine.CreateObject("Lead");
        runnerObject.GetTransform().SetPosition({0.0f, -9.1f, 0.0f});
        runnerObject.AddComponent<SpriteRenderer>(render.LoadSprite("art/runners/tovia_run_0"))
            .SetSortingLayerName("Stickmen");
        body = &runnerObject.AddComponent<Rigidbody2D>();
        // A kinematic body is not pulled by gravity, so the runner keeps its height and moves only
        // by the velocity the test gives it.
        body->SetBodyType(RigidbodyType2D::Kinematic);
        runner = &runnerObject.GetTransform();

        auto& global = engine.CreateObject("Global").AddComponent<game::Global>();
        // The component is needed only to hold the level info, so it is disabled to keep its own
        // updates out of the scene.
        global.SetEnabled(false);
        level.Landmarks = std::vector<game::LandmarkInfo>{{game::LandmarkId::School, 1, {6.0f, -4.0f}},
                                                          {game::LandmarkId::FerrisWheel, 1, {30.0f, -4.0f}}};
        // Global is handed the address of a fixture member, which the destructor has to take back.
        global.SetCurrentLevelInfo(&level);
    }
    // Members are destroyed in reverse order, so level goes before engine. Clearing the pointer
    // here keeps Global from holding a dead level while the engine shuts down.
    ~SceneryRun() override
    {
        if (game::Global::Instance(engine) != nullptr)
            game::Global::Instance(engine)->SetCurrentLevelInfo(nullptr);
    }

    // Instantiates a background and fits it to the level. The controller gets its goal and target
    // first, because SetupLevel is handed that controller. The bounds run from -4 to 80, so both
    // the start at 0 and the goal at 78 are inside them. The returned reference ends with the
    // background's object.
    game::Parallax& Background(game::BackgroundId p_id)
    {
        GameObject& background = engine.Instantiate(Path(p_id));
        auto& parallax = *background.GetComponent<game::Parallax>();
        follow->SetGoalX(78.0f);
        follow->SetTarget(runner->GetComponent<SpriteRenderer>(), {});
        parallax.SetupLevel(follow, Bounds::FromMinMax({-4.0f, -10.0f, 0.0f}, {80.0f, 10.0f, 0.0f}));
        return parallax;
    }

    // Pixels of the camera's clear colour: holes in the background.
    int Holes() const
    {
        engine::Image frame = render.CaptureScreenshot();
        int holes = 0;
        // Every fourth pixel each way is sampled, 160 x 90 = 14400 in a full frame. This keeps the
        // scan short, but a gap less than 4 pixels wide can fall between samples.
        for (int y = 0; y < frame.height; y += 4)
            for (int x = 0; x < frame.width; x += 4)
            {
                Color c = frame.GetPixel(x, y);
                // The margins absorb rounding: with 8-bit channels, red and blue pass from 250 up
                // and green up to 5.
                if (c.r > 0.98f && c.g < 0.02f && c.b > 0.98f)
                    ++holes;
            }
        return holes;
    }

    // Writes a picture only when the environment variable names a folder, so an ordinary run
    // leaves no files behind.
    void MaybeWrite(const std::string& p_name) const
    {
        if (const char* dir = std::getenv("CHALKDASH_SCREENSHOT_DIR"); dir != nullptr && *dir != '\0')
            render.WriteScreenshot(std::filesystem::path(dir) / (p_name + ".png"));
    }

    // Has to be declared before render, which is initialised from it.
    Engine engine;
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
    game::CameraController* follow = nullptr;
    Transform* runner = nullptr;
    Rigidbody2D* body = nullptr;
    game::LevelInfoObject level;
};
} // namespace

TEST_F(SceneryRun, TheBackgroundCoversTheViewFromStartToGoalAndItsLayersDrift)
{
    for (game::BackgroundId id : {game::BackgroundId::School, game::BackgroundId::Seaside})
    {
        SCOPED_TRACE(Path(id));
        // Both backgrounds share one fixture, so the runner and camera are put back before the
        // second is set up; otherwise it would begin where the first run ended.
        runner->SetPosition({0.0f, -9.1f, 0.0f});
        follow->GetTransform().SetPosition({0.0f, 0.0f, 0.0f});
        game::Parallax& parallax = Background(id);
        body->SetVelocity({8.0f, 0.0f});

        // Read after set-up, so that any placing done there is not counted as drift.
        float layer1Start = parallax.GetLayer(1)->GetTransform().Position().x;
        float layer2Start = parallax.GetLayer(2)->GetTransform().Position().x;
        float cameraStart = follow->GetTransform().Position().x;
        std::string name(game::BackgroundName(id));
        // 300 frames of 1/30 s are 10 s, in which a runner at 8 units/s goes from 0 to 80, just
        // past the goal at 78.
        for (int frame = 1; frame <= 300; ++frame)
        {
            engine.Tick(1.0 / 30.0);
            // Looks at frames 1, 75, 150, 225 and 300. The first catches the view straight after
            // set-up, the last the end of the level.
            if (frame == 1 || frame % 75 == 0)
            {
                MaybeWrite(name + "_" + std::to_string(frame));
                EXPECT_EQ(Holes(), 0) << "frame " << frame;
                // From where it started, on the runner's own x, it has moved ahead within a second.
                if (frame > 1 && frame < 300)
                {
                    // Frame 1 is left out because camera and runner start at the same x, and frame
                    // 300 because the runner is beyond the goal by then and the camera need not be
                    // ahead.
                    EXPECT_GT(follow->GetTransform().Position().x, runner->Position().x)
                        << "the camera leads";
                }
            }
        }
        float cameraTravel = follow->GetTransform().Position().x - cameraStart;
        float layer1Travel = parallax.GetLayer(1)->GetTransform().Position().x - layer1Start;
        float layer2Travel = parallax.GetLayer(2)->GetTransform().Position().x - layer2Start;
        // The runner covers 80 units, so this loose limit only proves that the camera came along.
        // Without that, the comparisons of layer travel would mean little.
        EXPECT_GT(cameraTravel, 40.0f);
        EXPECT_GT(layer1Travel, 0.0f);
        EXPECT_GT(layer2Travel, layer1Travel) << "nearer layers drift faster";
        EXPECT_LT(layer2Travel, cameraTravel) << "but all of them slower than the camera";
        engine.Destroy(parallax.GetGameObject());
        // A tick of zero length lets the engine finish the removal before the next background is
        // made, without moving the runner.
        engine.Tick(0.0);
    }
}

/*
 * Checks how Parallax spreads background layers over a level and slides them with the camera. A
 * fixture builds a camera object and a background root in a fresh engine; a test then registers
 * layers, calls SetupLevel with a controller and level bounds, moves the camera and ticks, and
 * reads the layer positions back. Setup gives the sliding layers a start and an end, and a tick
 * places them between the two by the camera's progress through its own range. Layers therefore
 * have to be registered before SetupLevel, and the camera has to be moved before the tick that is
 * checked.
 */
#include "game/scenery/Parallax.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/context/Global.h"
#include "game/scenery/CameraController.h"

#include <array>
#include <gtest/gtest.h>
#include <stdexcept>

using namespace engine;
using game::Parallax;

namespace
{
// Bounds 40 wide from x -10 (centre 10): W = 64, C = 8. The camera shows 9 units above and
// below at 16:9, so half the view is 16 wide; with the default offset 3.33 the camera range is
// 1.33 to 64 + 1.33 - 32 = 33.33.
const Bounds LEVEL = Bounds::FromMinMax({-10.0f, -12.0f, 0.0f}, {30.0f, 12.0f, 0.0f});
// The level's width of 40 plus 24. The test with a level as wide as the view uses the same sum: 8
// + 24 = 32.
constexpr float W = 64.0f;
// The layer ranges lie evenly around this x, which is 2 left of the middle of the level.
constexpr float C = 8.0f;
// Matches -10 + 16 / 2 + 3.33: the left edge, half of the half view, and the offset. The resize
// test depends on that halving, because 5 more units of view move the start by only 2.5.
constexpr float CAMERA_START = 1.33f;
constexpr float CAMERA_END = 33.33f;
constexpr float EPS = 1e-3f;

// Looks at direct children only and gives the first match, or null. A landmark placed under the
// wrong layer thus shows up as null instead of being found elsewhere.
Transform* ChildNamed(const Transform& p_parent, const std::string& p_name)
{
    for (Transform* child : p_parent.Children())
        if (child->GetGameObject().GetName() == p_name)
            return child;
    return nullptr;
}

// Gives each test its own engine with a camera and an empty Parallax. The pointers refer to
// objects held by that engine, and entries of the layers array stay null until a test adds the
// layer.
class ParallaxScene : public ::testing::Test
{
  protected:
    ParallaxScene()
    {
        // With the orthographic size of 9 below, this shape gives half a view of 9 * 1600 / 900 =
        // 16 units, on which the expected camera range is built.
        engine.GetSubsystem<RenderSystem>().SetVirtualScreenSize(1600, 900);
        GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.AddComponent<Camera>().SetOrthographicSize(9.0f);
        camera = &cameraObject.AddComponent<game::CameraController>();
        // The root stays at the origin, so the local positions given to the layers are also their
        // world positions.
        root = &engine.CreateObject("BG/Test");
        parallax = &root->AddComponent<Parallax>();
    }

    // Sizes are in world units: 20 by 4 becomes a 200 by 40 pixel image, which at 10 pixels per
    // unit shows as 20 by 4 again.
    static SpritePtr Picture(float p_width, float p_height)
    {
        // 10 pixels per unit keeps the pictures small.
        auto texture = Texture::FromImage(
            Image(static_cast<int>(p_width * 10), static_cast<int>(p_height * 10)), "plain");
        return Sprite::Create(texture, {0.5f, 0.5f}, 10.0f);
    }

    // The default width of 20 is far from the stretched width of 64, so a resized layer is easily
    // told from one left alone.
    SpriteRenderer& AddRenderer(const std::string& p_name, Transform& p_parent, Vec3 p_local,
                                SpriteDrawMode p_mode, float p_width = 20.0f)
    {
        GameObject& object = engine.CreateObject(p_name, &p_parent);
        object.GetTransform().SetLocalPosition(p_local);
        auto& renderer = object.AddComponent<SpriteRenderer>(Picture(p_width, 4.0f));
        renderer.SetDrawMode(p_mode);
        return renderer;
    }

    // Layers 0 to p_count - 1, each at y = -index and z = index, the given draw mode for layer 4.
    void AddLayers(int p_count, SpriteDrawMode p_layer1Mode = SpriteDrawMode::Tiled,
                   SpriteDrawMode p_layer4Mode = SpriteDrawMode::Tiled)
    {
        // A second call creates new objects and registers them in place of the earlier ones, which
        // stay under the root. Slots from p_count upwards are not touched.
        for (int index = 0; index < p_count; ++index)
        {
            // Layer 5 is simple whatever the arguments say; tests that need a tiled front layer
            // switch its mode before SetupLevel.
            SpriteDrawMode mode = index == 5   ? SpriteDrawMode::Simple
                                  : index == 1 ? p_layer1Mode
                                  : index == 4 ? p_layer4Mode
                                               : SpriteDrawMode::Tiled;
            layers[index] = &AddRenderer("Layer" + std::to_string(index), root->GetTransform(),
                                         {0.0f, -static_cast<float>(index), static_cast<float>(index)}, mode);
            parallax->SetLayer(index, layers[index]);
        }
    }

    void MoveCamera(float p_x)
    {
        // The controller has no target in these tests, so it leaves the position as set here, and
        // the tick lets Parallax react to it.
        camera->GetTransform().SetPosition({p_x, 0.0f, 0.0f});
        engine.Tick(1.0 / 60.0);
    }
    static float X(const SpriteRenderer* p_layer) { return p_layer->GetTransform().Position().x; }

    Engine engine;
    game::CameraController* camera = nullptr;
    GameObject* root = nullptr;
    Parallax* parallax = nullptr;
    std::array<SpriteRenderer*, 6> layers{};
};
} // namespace

// Layer 1 is simple here and the other layers below 5 are tiled, which separates the layers
// stretched for being tiled from the one stretched regardless.
TEST_F(ParallaxScene, SetupStretchesTheLayersOverTheLevelAndFixesTheRanges)
{
    AddLayers(6, SpriteDrawMode::Simple);
    parallax->SetupLevel(camera, LEVEL);

    EXPECT_NEAR(layers[0]->Size().x, W, EPS);
    layers[1]->SetDrawMode(SpriteDrawMode::Tiled); // a simple sprite shows its set size once tiled
    EXPECT_NEAR(layers[1]->Size().x, W, EPS) << "layer 1 takes the width even when it is not tiled";
    EXPECT_NEAR(layers[2]->Size().x, W, EPS);
    EXPECT_NEAR(layers[3]->Size().x, W, EPS);
    EXPECT_NEAR(layers[4]->Size().x, W, EPS);
    EXPECT_NEAR(layers[5]->Size().x, 20.0f, EPS) << "the front layer keeps its own size";
    EXPECT_NEAR(layers[2]->Size().y, 4.0f, EPS);

    struct Expected
    {
        int layer;
        float start, end;
    };
    // Worked out with W = 64 and C = 8: layer 1 runs from 0 to 16, layer 2 from -2.56 to 18.56,
    // layer 3 from -8 to 24 and layer 4 from -13.44 to 29.44.
    const Expected ranges[] = {
        {1, C - 0.125f * W, C + 0.125f * W}, // travels 16
        {2, C - 0.165f * W, C + 0.165f * W}, // travels 21.12
        {3, C - 0.25f * W, C + 0.25f * W},
        {4, C - 0.335f * W, C + 0.335f * W}, // tiled
    };
    for (const Expected& r : ranges)
    {
        SCOPED_TRACE(r.layer);
        EXPECT_NEAR(parallax->LayerStart(r.layer), r.start, EPS);
        EXPECT_NEAR(parallax->LayerEnd(r.layer), r.end, EPS);
        EXPECT_NEAR(X(layers[r.layer]), r.start, EPS) << "each sliding layer starts at its start";
    }
    EXPECT_NEAR(parallax->LayerEnd(1) - parallax->LayerStart(1), 16.0f, EPS);
    EXPECT_NEAR(parallax->LayerEnd(2) - parallax->LayerStart(2), 21.12f, EPS);

    // The sky layer does not slide; setup centres it on C once.
    EXPECT_NEAR(X(layers[0]), C, EPS);
    // Setup may change x only. Each layer was created at y = -index and z = index, so a lost
    // height or depth would show here.
    for (int index = 0; index < 6; ++index)
    {
        SCOPED_TRACE(index);
        EXPECT_FLOAT_EQ(layers[index]->GetTransform().Position().y, -static_cast<float>(index));
        EXPECT_FLOAT_EQ(layers[index]->GetTransform().Position().z, static_cast<float>(index));
    }
    EXPECT_NEAR(parallax->ViewWidth(), 16.0f, EPS);
    EXPECT_NEAR(parallax->CameraStart(), CAMERA_START, EPS);
    EXPECT_NEAR(parallax->CameraEnd(), CAMERA_END, EPS);
}

TEST_F(ParallaxScene, LayersSlideWithTheCameraProgressWhichIsNotCapped)
{
    AddLayers(6);
    parallax->SetupLevel(camera, LEVEL);
    struct Case
    {
        const char* name;
        float cameraX;
        float t;
    };
    // Progress is (x - 1.33) / 32, held at 0 on the left but free on the right. At 49.33 it is 48
    // / 32 = 1.5, which puts layer 1 at 0 + 1.5 * 16 = 24, beyond its end of 16.
    const Case cases[] = {
        {"left of the start", -20.0f, 0.0f},
        {"at the start", CAMERA_START, 0.0f},
        {"half way", (CAMERA_START + CAMERA_END) / 2.0f, 0.5f},
        {"at the end", CAMERA_END, 1.0f},
        {"past the end", CAMERA_END + 16.0f, 1.5f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        MoveCamera(c.cameraX);
        EXPECT_NEAR(parallax->Progress(c.cameraX), c.t, EPS);
        for (int index = 1; index <= 4; ++index)
        {
            float start = parallax->LayerStart(index);
            EXPECT_NEAR(X(layers[index]), start + c.t * (parallax->LayerEnd(index) - start), EPS) << index;
            EXPECT_FLOAT_EQ(layers[index]->GetTransform().Position().y, -static_cast<float>(index));
        }
        // This holds outside the camera range too: at -20 the sliding layers wait at their start
        // while the front layer is still at -20.
        EXPECT_NEAR(X(layers[5]), c.cameraX, EPS) << "the front layer rides with the camera";
        EXPECT_NEAR(X(layers[0]), C, EPS) << "the sky never moves after set-up";
    }
    // Over the camera range the near layers travel further than the far ones.
    MoveCamera(CAMERA_START);
    // Both distances belong to the same 32 units of camera travel: 0.25 W = 16 for layer 1 and
    // 0.33 W = 21.12 for layer 2.
    float layer1 = X(layers[1]), layer2 = X(layers[2]);
    MoveCamera(CAMERA_END);
    EXPECT_NEAR(X(layers[1]) - layer1, 16.0f, EPS);
    EXPECT_NEAR(X(layers[2]) - layer2, 21.12f, EPS);
}

// Slots 3 and 4 stay empty. Setup has to accept the gap, leave their ranges at zero and still
// reach layer 5 behind it.
TEST_F(ParallaxScene, ABackgroundWithoutLayersThreeAndFourSlidesWhatItHas)
{
    AddLayers(3);
    // A front layer without 3 and 4.
    layers[5] = &AddRenderer("Layer5", root->GetTransform(), {0, -9, 0}, SpriteDrawMode::Simple);
    parallax->SetLayer(5, layers[5]);
    parallax->SetupLevel(camera, LEVEL);
    EXPECT_EQ(parallax->LayerStart(3), 0.0f);
    EXPECT_EQ(parallax->LayerEnd(4), 0.0f);
    MoveCamera(CAMERA_END);
    EXPECT_NEAR(X(layers[2]), parallax->LayerEnd(2), EPS);
    EXPECT_NEAR(X(layers[5]), CAMERA_END, EPS);
}

TEST_F(ParallaxScene, LayerFourRangeDependsOnItsDrawMode)
{
    AddLayers(5, SpriteDrawMode::Tiled, SpriteDrawMode::Simple);
    parallax->SetupLevel(camera, LEVEL);
    EXPECT_NEAR(parallax->LayerStart(4), C - 0.45f * W, EPS);
    EXPECT_NEAR(parallax->LayerEnd(4), C + 0.45f * W, EPS);
    EXPECT_NEAR(layers[4]->Size().x, 20.0f, EPS) << "a simple layer 4 is not resized";
    EXPECT_NEAR(X(layers[4]), C - 0.45f * W, EPS);
    MoveCamera(CAMERA_END);
    EXPECT_NEAR(X(layers[4]), C + 0.45f * W, EPS) << "0.9 W of travel";
}

TEST_F(ParallaxScene, SetWidthSizesEveryTiledSpriteBelowAndLinesThemUpSkippingSwitchedOffOnes)
{
    // SetWidth is static and works on any renderer, so this hierarchy stands apart from the
    // fixture's Parallax and needs no SetupLevel.
    GameObject& layerObject = engine.CreateObject("Layer");
    layerObject.GetTransform().SetPosition({5.0f, 1.0f, 0.0f});
    auto& layer = layerObject.AddComponent<SpriteRenderer>(Picture(10, 4));
    layer.SetDrawMode(SpriteDrawMode::Tiled);
    // In world x, Tile starts at 35, Deep at 28, Plain at 1, Off at 14 and UnderOff at 16. None is
    // at the layer's own 5, so lining up is visible for each.
    SpriteRenderer& tile =
        AddRenderer("Tile", layerObject.GetTransform(), {30, 2, 1}, SpriteDrawMode::Tiled, 10);
    SpriteRenderer& deep = AddRenderer("Deep", tile.GetTransform(), {-7, 3, 0}, SpriteDrawMode::Tiled, 10);
    SpriteRenderer& plain =
        AddRenderer("Plain", layerObject.GetTransform(), {-4, -1, 0}, SpriteDrawMode::Simple, 3);
    SpriteRenderer& off =
        AddRenderer("Off", layerObject.GetTransform(), {9, 0, 0}, SpriteDrawMode::Tiled, 10);
    SpriteRenderer& underOff =
        AddRenderer("UnderOff", off.GetTransform(), {2, 0, 0}, SpriteDrawMode::Tiled, 10);
    // UnderOff is not switched off itself. It has to be skipped because its parent is, which means
    // the walk must not go below an inactive object.
    off.GetGameObject().SetActive(false);
    Vec3 deepBefore = deep.GetTransform().Position();

    Parallax::SetWidth(layer, 50.0f);
    EXPECT_NEAR(layer.Size().x, 50.0f, EPS);
    EXPECT_NEAR(tile.Size().x, 50.0f, EPS);
    EXPECT_NEAR(deep.Size().x, 50.0f, EPS);
    EXPECT_NEAR(plain.Size().x, 3.0f, EPS) << "only tiled sprites change size";
    // Plain keeps its size but is lined up as well: the draw mode decides about the width, not
    // about the position.
    for (SpriteRenderer* below : {&tile, &deep, &plain})
    {
        SCOPED_TRACE(below->GetGameObject().GetName());
        EXPECT_NEAR(below->GetTransform().Position().x, 5.0f, EPS);
    }
    EXPECT_FLOAT_EQ(deep.GetTransform().Position().y, deepBefore.y);
    EXPECT_FLOAT_EQ(tile.GetTransform().Position().z, 1.0f);
    EXPECT_NEAR(off.Size().x, 10.0f, EPS);
    EXPECT_NEAR(underOff.Size().x, 10.0f, EPS);
    // Still 5 + 9 + 2, so neither Off nor its child was moved.
    EXPECT_NEAR(underOff.GetTransform().Position().x, 16.0f, EPS);
}

TEST_F(ParallaxScene, LandmarksGoIntoTheirLayerOrTheSkyOrTheSceneRoot)
{
    // The part after the slash is the name the placed object carries, and the lookups below search
    // for that.
    for (const char* name : {"Landmarks/School", "Landmarks/Boat", "Landmarks/FerrisWheel"})
        engine.GetResources().RegisterTemplate(name, [](GameObject& p_root)
                                               { p_root.AddComponent<SpriteRenderer>(Picture(2, 2)); });
    AddLayers(3); // no layers 3 to 5
    // Gives the landmark's order a known base: 20 for the layer, so 21 for School.
    layers[2]->SetSortingOrder(20);

    auto& global = engine.CreateObject("Global").AddComponent<game::Global>();
    global.SetEnabled(false); // its start-up touches the save file and services
    game::LevelInfoObject level;
    // One entry for each outcome: layer 2 exists, 7 is no layer slot at all, and 4 is a valid slot
    // that is empty in this scene.
    level.Landmarks = std::vector<game::LandmarkInfo>{
        {game::LandmarkId::School, 2, {3.0f, -1.5f}},
        {game::LandmarkId::Boat, 7, {-2.0f, 0.5f}},
        {game::LandmarkId::FerrisWheel, 4, {12.0f, -3.0f}},
    };
    global.SetCurrentLevelInfo(&level);
    parallax->SetupLevel(camera, LEVEL);

    Transform* school = ChildNamed(layers[2]->GetTransform(), "School");
    ASSERT_NE(school, nullptr);
    EXPECT_EQ(school->LocalPosition(), Vec3(3.0f, -1.5f, 0.0f));
    EXPECT_EQ(school->GetGameObject().GetComponent<SpriteRenderer>()->SortingOrder(), 21)
        << "drawn just over its own layer";
    Transform* boat = ChildNamed(layers[0]->GetTransform(), "Boat");
    ASSERT_NE(boat, nullptr) << "an unknown layer number means the sky layer";
    EXPECT_EQ(boat->LocalPosition(), Vec3(-2.0f, 0.5f, 0.0f));
    // Searched through the whole engine because this landmark has no layer above it; its offset
    // then counts as a world position.
    GameObject* wheel = engine.Find("FerrisWheel");
    ASSERT_NE(wheel, nullptr);
    EXPECT_EQ(wheel->GetTransform().Parent(), nullptr) << "layer 4 is missing: the scene root";
    EXPECT_EQ(wheel->GetTransform().Position(), Vec3(12.0f, -3.0f, 0.0f));

    // Landmarks ride with their layer.
    Vec3 schoolBefore = school->Position();
    // Setup left layer 2 at its start, so going to the end of the camera range carries School over
    // the layer's full travel.
    MoveCamera(CAMERA_END);
    EXPECT_NEAR(school->Position().x - schoolBefore.x, 21.12f, EPS);
    // Global holds the address of the local level, so it is cleared before that object goes out of
    // scope.
    global.SetCurrentLevelInfo(nullptr);
}

// Covers two separate absences: a level entry whose landmark list is not set, then no level entry
// at all. Setup must succeed in both.
TEST_F(ParallaxScene, NoLevelEntryOrNoLandmarksPlacesNone)
{
    AddLayers(3);
    auto& global = engine.CreateObject("Global").AddComponent<game::Global>();
    global.SetEnabled(false);
    game::LevelInfoObject level; // Landmarks absent
    global.SetCurrentLevelInfo(&level);
    parallax->SetupLevel(camera, LEVEL);
    global.SetCurrentLevelInfo(nullptr);
    parallax->SetupLevel(camera, LEVEL);
    // The layers are created without children, so any child found here would be a landmark.
    for (SpriteRenderer* layer : {layers[0], layers[1], layers[2]})
        EXPECT_EQ(layer->GetTransform().ChildCount(), 0u);
}

TEST_F(ParallaxScene, NothingMovesBeforeSetupAndBadSetupsAreRefused)
{
    // Too few layers for a setup, but enough to see that ticking an unprepared Parallax leaves
    // them alone.
    AddLayers(2);
    EXPECT_FALSE(parallax->IsSetUp());
    Vec3 before = layers[1]->GetTransform().Position();
    MoveCamera(50.0f);
    EXPECT_EQ(layers[1]->GetTransform().Position(), before);

    EXPECT_THROW(parallax->SetupLevel(camera, LEVEL), std::invalid_argument) << "layer 2 is required";
    // With the required layers now present, the refusals that follow come from the camera argument
    // alone.
    AddLayers(3);
    EXPECT_THROW(parallax->SetupLevel(nullptr, LEVEL), std::invalid_argument);
    // This controller has no engine camera on its object or below it, so there is no view to
    // measure.
    GameObject& bare = engine.CreateObject("No camera");
    EXPECT_THROW(parallax->SetupLevel(&bare.AddComponent<game::CameraController>(), LEVEL),
                 std::invalid_argument);
    // A refused setup must not leave the component marked as ready.
    EXPECT_FALSE(parallax->IsSetUp());
}

// The camera range has no length here, so working out progress would divide by zero. Progress has
// to count as 0, even with the camera far to the right at 40.
TEST_F(ParallaxScene, ALevelAsWideAsTheViewLeavesTheLayersAtTheirStart)
{
    AddLayers(3);
    // W = 8 + 24 = 32 = twice the half view: no camera travel to map onto the ranges.
    parallax->SetupLevel(camera, Bounds::FromMinMax({0, -5, 0}, {8, 5, 0}));
    ASSERT_NEAR(parallax->CameraEnd(), parallax->CameraStart(), EPS);
    MoveCamera(40.0f);
    EXPECT_NEAR(X(layers[1]), parallax->LayerStart(1), EPS);
    EXPECT_TRUE(std::isfinite(X(layers[2])));
}

TEST_F(ParallaxScene, ATiledFrontLayerSpansTheViewAndFollowsAResizedWindow)
{
    AddLayers(6);
    layers[5]->SetDrawMode(SpriteDrawMode::Tiled);
    parallax->SetupLevel(camera, LEVEL);
    // 16:9 at size 9: half the view is 16 wide; the fringe reaches 2 units past each edge.
    EXPECT_NEAR(layers[5]->Size().x, 36.0f, EPS);
    // The middle of the first range: progress 16 / 32 = 0.5, kept to compare with the same camera
    // position after the resize.
    MoveCamera(CAMERA_START + 16.0f);
    float halfway = X(layers[1]);

    // The window becomes 21:9 (2100 x 900): the view is 21 wide each side, so the camera range
    // starts 2.5 later and ends 7.5 sooner (start + W - 2 x view), and the fringe widens.
    engine.GetSubsystem<RenderSystem>().SetVirtualScreenSize(2100, 900);
    // The camera x is the same as before. The tick alone has to notice the new screen size and
    // rebuild the range, without another SetupLevel.
    MoveCamera(CAMERA_START + 16.0f);
    EXPECT_NEAR(parallax->ViewWidth(), 21.0f, EPS);
    EXPECT_NEAR(parallax->CameraStart(), CAMERA_START + 2.5f, EPS);
    EXPECT_NEAR(parallax->CameraEnd(), CAMERA_END - 7.5f, EPS);
    // Twice the half view plus the fringe: 2 * (21 + 2) = 46, up from 2 * (16 + 2) = 36.
    EXPECT_NEAR(layers[5]->Size().x, 46.0f, EPS);
    EXPECT_NEAR(X(layers[5]), CAMERA_START + 16.0f, EPS) << "still under the camera";
    // The camera is 13.5 into a range now 22 long, so progress is about 0.61 where it was 0.5.
    float t = (16.0f - 2.5f) / (CAMERA_END - 7.5f - CAMERA_START - 2.5f);
    EXPECT_NEAR(X(layers[1]), parallax->LayerStart(1) + t * (parallax->LayerEnd(1) - parallax->LayerStart(1)),
                EPS);
    EXPECT_NE(X(layers[1]), halfway) << "the sliding layers map the new camera range";
}

TEST_F(ParallaxScene, AViewRidingAheadOnAChildSizesTheRangeAndCarriesTheFrontLayer)
{
    // The engine camera on a child 4 units ahead of the followed object, as the action screen has it.
    GameObject& followed = engine.CreateObject("Followed");
    auto& controller = followed.AddComponent<game::CameraController>();
    GameObject& view = engine.CreateObject("View", &followed.GetTransform());
    view.GetTransform().SetLocalPosition({4.0f, 0.0f, 0.0f});
    view.AddComponent<Camera>().SetOrthographicSize(9.0f);
    AddLayers(6);
    layers[5]->SetDrawMode(SpriteDrawMode::Tiled);
    parallax->SetupLevel(&controller, LEVEL);
    // The controller's own object has no Camera, so setup has to look among its children.
    EXPECT_NEAR(parallax->ViewWidth(), 16.0f, EPS) << "the child's camera gives the view";
    EXPECT_NEAR(parallax->CameraStart(), CAMERA_START, EPS) << "the range stays the followed object's";

    followed.GetTransform().SetPosition({CAMERA_START + 16.0f, 0.0f, 0.0f});
    engine.Tick(1.0 / 60.0);
    // The view is at 17.33 + 4 = 21.33. Centring the front layer on the followed object would
    // leave it 4 units off the picture.
    EXPECT_NEAR(X(layers[5]), CAMERA_START + 20.0f, EPS)
        << "the front layer spans the view, not the followed point";
    // Progress is measured at the followed object, giving 16 / 32 = 0.5; the view's position would
    // give 20 / 32.
    float t = 16.0f / (CAMERA_END - CAMERA_START);
    EXPECT_NEAR(X(layers[1]), parallax->LayerStart(1) + t * (parallax->LayerEnd(1) - parallax->LayerStart(1)),
                EPS)
        << "the sliding layers keep following the followed object";
}

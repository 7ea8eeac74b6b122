/*
 * Turns injected finger and mouse input into strokes on a canvas and checks the lines, colours and
 * particles that come out. An injected event takes effect when the world steps: a press starts a
 * line, travel beyond a threshold extends it, and a release ends the stroke and moves on to the
 * next colour. Finished lines stay in the canvas's list until their points expire, and the canvas
 * then drops them. The fixture at the top builds the camera, the pen and the per-colour objects
 * that the strokes use.
 */
#include "game/drawing/WorldCanvas.h"

#include "content/drawing/DrawingContent.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/drawing/Line.h"
#include "game/runners/RunnerWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace runners_test;
using game::Line;
using game::WorldCanvas;

namespace
{
// 100 screen pixels per world unit; the screen centre (500, 500) is the world origin.
struct Surface
{
    // The world owns everything the other members point to, so canvas and the colours pointers are
    // only good while it lives.
    RunnerWorld world;
    WorldCanvas* canvas = nullptr;
    std::vector<ParticleSystem*> colours;

    explicit Surface(int p_colours = 3)
    {
        world.engine.GetSubsystem<RenderSystem>().SetVirtualScreenSize(1000, 1000);
        GameObject& cameraObject = world.engine.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.GetTransform().SetPosition(Vec3{0.0f, 0.0f, -10.0f});
        // The orthographic size is half the view height: 5 above and 5 below make 10 world units
        // over 1000 pixels, which gives the 100 pixels per unit that Screen relies on. Change one
        // and the other must follow.
        cameraObject.AddComponent<Camera>().SetOrthographicSize(5.0f);
        content::RegisterDrawingContent(world.engine);

        GameObject& surface = world.engine.CreateObject("WorldCanvas");
        canvas = &surface.AddComponent<WorldCanvas>();
        ParticleSettings settings;
        settings.playOnAwake = false;
        // The pen's particles sit on a child object, so a test finds the pen's own position
        // through the particle object's parent.
        GameObject& pen = world.engine.CreateObject("pen", &surface.GetTransform());
        canvas->m_particles.emplace_back(&world.engine.CreateObject("pen particles", &pen.GetTransform())
                                              .AddComponent<ParticleSystem>(settings));
        // The three canvas lists are filled in step, so one index picks the particles, the
        // gradient and the out holder of the same colour. p_colours must not exceed the number of
        // chalk gradients.
        for (int i = 0; i < p_colours; ++i)
        {
            colours.push_back(&world.engine.CreateObject("colour", &surface.GetTransform())
                                   .AddComponent<ParticleSystem>(settings));
            canvas->m_colorParticles.emplace_back(colours.back());
            canvas->m_colors.push_back(content::ChalkGradients()[static_cast<size_t>(i)]);
            canvas->m_outParticleHolders.emplace_back(
                &world.engine.CreateObject("out", &surface.GetTransform()).GetTransform());
        }
    }
    Input& In() { return world.engine.GetSubsystem<Input>(); }
    // World (1.5, 0) becomes pixel (650, 500). The y axis is not flipped, so up in the world is a
    // larger screen y.
    static Vec2 Screen(Vec2 p_world) { return {500.0f + p_world.x * 100.0f, 500.0f + p_world.y * 100.0f}; }
    // Injects and then steps once, so the press has been handled on return and one frame has
    // passed. All the helpers use finger 1, so an Up has to come before the next Down.
    void Down(Vec2 p_world)
    {
        In().InjectFingerDown(1, Screen(p_world));
        world.Step();
    }
    void Move(Vec2 p_world)
    {
        In().InjectFingerMove(1, Screen(p_world));
        world.Step();
    }
    void Up()
    {
        // The release is reported at pixel (0, 0), which is world (-5, -5), far from any stroke
        // here. No point may be drawn to it, and the collider size after Up in the first test
        // would show one.
        In().InjectFingerUp(1, {0.0f, 0.0f});
        world.Step();
    }
    void Stroke(Vec2 p_from, Vec2 p_to)
    {
        Down(p_from);
        Move(p_to);
        Up();
    }
};
} // namespace

TEST(WorldCanvas, FingerTravelOverTheThresholdAddsFourPoints)
{
    Surface surface;
    surface.Down({0.0f, 0.0f});
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::DRAWING);
    Line* line = surface.canvas->CurrentLine();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetTransform().Parent(), &surface.canvas->GetTransform());
    EXPECT_TRUE(surface.colours[0]->IsPlaying());
    EXPECT_TRUE(surface.canvas->m_particles[0]->IsPlaying());

    // Travel is measured from the last accepted point, not from the last move. At 1.0 nothing is
    // added; the next move is only 0.5 further, but it is 1.5 from the start and so adds a group
    // spaced 1.5 / 4 = 0.375 apart.
    surface.Move({1.0f, 0.0f});
    EXPECT_EQ(line->Points().size(), 1u) << "exactly the threshold adds nothing";
    surface.Move({1.5f, 0.0f});
    ASSERT_EQ(line->Points().size(), 5u);
    for (size_t i = 1; i < 5; ++i)
        EXPECT_NEAR(line->Points()[i].x - line->Points()[i - 1].x, 0.375f, 1e-4f);
    EXPECT_NEAR(surface.canvas->m_particles[0]->GetTransform().Parent()->Position().x, 1.5f, 1e-4f)
        << "the pen follows";

    surface.Up();
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::IDLE);
    EXPECT_EQ(surface.canvas->CurrentLine(), nullptr);
    EXPECT_FALSE(surface.colours[0]->IsPlaying());
    EXPECT_EQ(line->GetComponent<EdgeCollider2D>()->Points().size(), 3u) << "both ends, then its hook";
}

TEST(WorldCanvas, SeveralMovesInOneFrameAreAllDrawnThrough)
{
    // A fast finger on a slow frame: the line bends where the finger went, not straight from
    // the frame's first point to its last.
    Surface surface;
    surface.Down({-2.0f, 0.0f});
    // Both moves are queued before a single step. If only the last one were used, the line would
    // run straight along y = 0 and the highest point would be 0 instead of 2.
    surface.In().InjectFingerMove(1, Surface::Screen({0.0f, 2.0f}));
    surface.In().InjectFingerMove(1, Surface::Screen({2.0f, 0.0f}));
    surface.world.Step();
    Line* line = surface.canvas->CurrentLine();
    ASSERT_NE(line, nullptr);
    float highest = -1.0f;
    for (const auto& point : line->Points())
        highest = std::max(highest, point.y);
    EXPECT_NEAR(highest, 2.0f, 1e-3f);
    EXPECT_NEAR(line->GetLastPoint().x, 2.0f, 1e-3f);
}

TEST(WorldCanvas, ColoursCycleOncePerStrokeEndIncludingForceEndWhileIdle)
{
    Surface surface;
    std::vector<engine::Gradient> used;
    // Four strokes over three colours force one wrap. They take only a few frames each, so no line
    // expires in between and Lines().back() is the stroke just drawn.
    for (int i = 0; i < 4; ++i)
    {
        surface.Stroke({0.0f, static_cast<float>(i)}, {2.0f, static_cast<float>(i)});
        used.push_back(surface.canvas->Lines().back()->GetComponent<LineRenderer>()->ColorGradient());
    }
    auto gradients = content::ChalkGradients();
    EXPECT_EQ(used[0], gradients[0]);
    EXPECT_EQ(used[1], gradients[1]);
    EXPECT_EQ(used[2], gradients[2]);
    EXPECT_EQ(used[3], gradients[0]);
    EXPECT_EQ(surface.canvas->CurrentColor(), 1);
    // No stroke is open here, yet ForceEnd still moves the colour on, from 1 to 2.
    surface.canvas->ForceEnd();
    EXPECT_EQ(surface.canvas->CurrentColor(), 2);
}

TEST(WorldCanvas, ATapMakesAOnePointLineThatIsRemovedOnceItExpires)
{
    Surface surface;
    surface.Down({1.0f, 1.0f});
    surface.Up();
    ASSERT_EQ(surface.canvas->Lines().size(), 1u);
    // The canvas removes the line during a later step, so the test holds a Ref, which turns false
    // once the line is gone, instead of a plain pointer.
    Ref<Line> tap(surface.canvas->Lines()[0]);
    EXPECT_EQ(surface.canvas->CurrentColor(), 1);
    // A point lives 250 frames, so the limit of 300 leaves room for the removal to follow the
    // expiry.
    surface.world.StepUntil([&] { return !tap; }, 300);
    EXPECT_FALSE(tap);
    EXPECT_TRUE(surface.canvas->Lines().empty());
}

TEST(WorldCanvas, PausedLinesKeepTheirLengthWhileTheStrokeStillGrows)
{
    Surface surface;
    surface.Stroke({0.0f, 0.0f}, {2.0f, 0.0f});
    surface.canvas->Pause(true);
    surface.Down({0.0f, 2.0f});
    surface.Move({2.0f, 2.0f});
    // 400 frames are 8 s, longer than a point lives. The first line still has its five points
    // afterwards, and the stroke begun during the pause is held as well while it grows from five
    // to nine.
    surface.world.Step(400);
    surface.Move({4.0f, 2.0f});
    std::vector<Line*> lines = surface.canvas->Lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->Points().size(), 5u);
    EXPECT_EQ(lines[1]->Points().size(), 9u);
    surface.canvas->Pause(false);
    surface.Up();
    // 300 frames are 6 s and everything must be gone by then, so the 8 s pause between the last
    // two moves must not have been added to the lives of the last group.
    surface.world.Step(300);
    EXPECT_TRUE(surface.canvas->Lines().empty());
}

TEST(WorldCanvas, AStrokeWhoseLineRanEmptyGoesOnWithAFreshLine)
{
    Surface surface;
    surface.Down({0.0f, 0.0f});
    Ref<Line> first(surface.canvas->CurrentLine());
    // The only point is gone after 250 frames, and with it the line. The finger is still down, so
    // the canvas opens a new line where the finger rests and the stroke stays in DRAWING.
    surface.world.Step(260); // held still for longer than a point lives
    EXPECT_FALSE(first);
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::DRAWING);
    Line* fresh = surface.canvas->CurrentLine();
    ASSERT_NE(fresh, nullptr);
    EXPECT_NEAR(fresh->Points().front().x, 0.0f, 1e-4f) << "from the finger's position";
    surface.Move({2.0f, 0.0f});
    EXPECT_EQ(fresh->Points().size(), 5u);
    surface.Up();
    EXPECT_EQ(surface.canvas->CurrentColor(), 1) << "still one stroke";
}

TEST(WorldCanvas, MouseRoadDrawsWithThePrimaryButton)
{
    Surface surface;
    surface.canvas->m_inputRoad = WorldCanvas::InputRoad::Mouse;
    // Keeps the button from also arriving as a touch, so only the mouse road can start the stroke.
    surface.In().SetMouseStandsInForTouch(false);
    surface.In().InjectMouseButton(0, true, Surface::Screen({0.0f, 0.0f}));
    surface.world.Step();
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::DRAWING);
    surface.In().InjectMouseMove(Surface::Screen({3.0f, 1.0f}));
    surface.world.Step();
    // The move to (3, 1) is about 3.16 units long, over the threshold, so one group of four joins
    // the first point.
    EXPECT_EQ(surface.canvas->CurrentLine()->Points().size(), 5u);
    surface.In().InjectMouseButton(0, false, Surface::Screen({3.0f, 1.0f}));
    surface.world.Step();
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::IDLE);
}

TEST(WorldCanvas, DisabledSurfaceTakesNoInput)
{
    Surface surface;
    surface.canvas->SetEnabled(false);
    surface.Down({0.0f, 0.0f});
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::IDLE);
    // Lifts the finger first, so that the Down after SetLevel is a new press. SetLevel switches
    // the canvas back on even when it is given no level.
    surface.Up();
    surface.canvas->SetLevel(nullptr);
    EXPECT_TRUE(surface.canvas->IsEnabled());
    surface.Down({0.0f, 0.0f});
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::DRAWING);
}

TEST(WorldCanvas, ASurfaceSwitchedOffByItsRunReadsNoStrokesTillSwitchedOn)
{
    Surface surface;
    surface.canvas->SetReadsStrokes(false);
    surface.Down({0.0f, 0.0f});
    surface.Move({2.0f, 0.0f});
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::IDLE);
    EXPECT_TRUE(surface.canvas->Lines().empty());
    // The ignored stroke is finished before reading is switched on, so the one line counted below
    // comes from the second press alone.
    surface.Up();

    surface.canvas->SetReadsStrokes(true);
    surface.Down({0.0f, 0.0f});
    EXPECT_EQ(surface.canvas->State(), WorldCanvas::CanvasState::DRAWING);
    EXPECT_EQ(surface.canvas->Lines().size(), 1u);
}

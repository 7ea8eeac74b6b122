/*
 * Tests what line strips, gradients and particle systems produce, partly by reading pixels of a
 * rendered frame and partly by inspecting vertices, bounds and particle counts directly. The
 * drawing tests share a fixture whose camera puts the world origin at pixel (100, 50), so a world
 * x of 3 lands at column 130. The particle tests each build their own Engine and advance it in
 * fixed steps of 0.02 s, which makes emission and lifetimes countable. Settings are filled in
 * before the system is created, since it may start playing at once.
 */
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"

#include <gtest/gtest.h>

using namespace engine;

namespace
{
// 200x100 target, camera size 5 at the origin: 10 pixels per unit.
class LineScene : public ::testing::Test
{
  protected:
    // The camera is tagged MainCamera so that Camera::Main can find it, and its black background
    // lets the tests read any colour as something drawn.
    LineScene()
    {
        render.CreateOffscreenTarget(200, 100);
        GameObject& cameraObject = engine.CreateObject("Main Camera");
        cameraObject.SetTag("MainCamera");
        cameraObject.AddComponent<Camera>().SetBackgroundColor(Color::Black());
    }
    // The capture shows what the tick before it rendered, so a scene must be set up before calling
    // this.
    Image Frame()
    {
        engine.Tick(1.0 / 60.0);
        return render.CaptureScreenshot();
    }
    // Must stay declared before render, which is initialised from it.
    Engine engine;
    RenderSystem& render = engine.GetSubsystem<RenderSystem>();
};
} // namespace

TEST_F(LineScene, GradientRunsAlongTheLengthOfTheStrip)
{
    auto& line = engine.CreateObject("Line").AddComponent<LineRenderer>();
    // Uneven spacing: the gradient follows length, not point index.
    line.SetPositions({{-8, 0, 0}, {-7, 0, 0}, {8, 0, 0}});
    line.SetWidth(1.0f);
    line.SetColorGradient(Gradient::Between(Color{1, 0, 0, 1}, Color{0, 0, 1, 1}));
    Image frame = Frame();
    // Columns 22, 100 and 178 are world x -7.8, 0 and 7.8. The line is 16 long, so x = 0 is 8 / 16
    // = 0.5 of the way; going by point index it would be about 0.73.
    Color start = frame.GetPixel(22, 50), middle = frame.GetPixel(100, 50), end = frame.GetPixel(178, 50);
    EXPECT_GT(start.r, 0.9f);
    EXPECT_LT(start.b, 0.1f);
    EXPECT_NEAR(middle.r, 0.5f, 0.06f) << "halfway along the length is half way through the gradient";
    EXPECT_NEAR(middle.b, 0.5f, 0.06f);
    EXPECT_GT(end.b, 0.9f);
    EXPECT_LT(frame.GetPixel(100, 57).r + frame.GetPixel(100, 57).b, 0.05f)
        << "1 unit wide: nothing 0.7 units off";
    // Row 54 is 0.4 units off the centre line, inside the half width of 0.5.
    EXPECT_GT(frame.GetPixel(100, 54).b, 0.4f);
}

TEST_F(LineScene, StripGeometryIsTwoVerticesPerDistinctPointWithMitredJoins)
{
    auto& line = engine.CreateObject("Line").AddComponent<LineRenderer>();
    line.SetWidth(0.2f);
    // Three distinct points remain, giving 3 * 2 = 6 vertices and two segments of two triangles
    // each, 2 * 6 = 12 indices.
    line.SetPositions({{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    Camera& camera = *Camera::Main(engine);
    Graphics& graphics = *render.GetGraphics();
    // Put together by hand so that BuildGeometry can be called without rendering a frame.
    RenderContext context{graphics, camera, camera.WorldViewRect(), camera.PixelRect(),
                          camera.PixelsPerUnit()};
    std::vector<Vertex> vertices;
    std::vector<int> indices;
    line.BuildGeometry(context, vertices, indices);
    ASSERT_EQ(vertices.size(), 6u) << "the repeated point is dropped";
    EXPECT_EQ(indices.size(), 12u);
    // The corner's outer vertex sits on the diagonal, sqrt(2) x half width out.
    Vec2 corner = context.WorldToTarget({1, 0});
    // Vertices 2 and 3 are the pair of the second distinct point. Taking the larger distance
    // spares the test from knowing which of them is on the outside.
    float outer =
        std::max(Vec2::Distance(vertices[2].position, corner), Vec2::Distance(vertices[3].position, corner));
    // Half of 0.2 units at 10 pixels per unit is 1 pixel, hence 1.0 times sqrt(2).
    EXPECT_NEAR(outer, 1.0f * std::sqrt(2.0f), 0.01f);
    // One point, or none, draws nothing.
    line.SetPositions({{0, 0, 0}});
    // The vectors still hold the previous strip, so this also shows that BuildGeometry empties
    // them first.
    line.BuildGeometry(context, vertices, indices);
    EXPECT_TRUE(vertices.empty());
    EXPECT_TRUE(indices.empty());
    // A single point still has bounds, padded by half the line width: 0.2 / 2 = 0.1.
    Bounds bounds = line.GetBounds();
    EXPECT_FLOAT_EQ(bounds.extents.x, 0.1f);
}

TEST(Gradient, EvaluatesKeysInOrderAndHoldsTheEnds)
{
    // The colour keys are given latest first on purpose; they must take effect in order of time.
    // Colour and alpha have separate keys.
    Gradient gradient({{Color{0, 0, 1, 1}, 1.0f}, {Color{1, 0, 0, 1}, 0.5f}}, {{0.0f, 0.0f}, {1.0f, 1.0f}});
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.0f).r, 1.0f) << "before the first key its colour holds";
    // 0.75 is midway between red at 0.5 and blue at 1.0, so both channels are 0.5.
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.75f).r, 0.5f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.75f).b, 0.5f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(0.25f).a, 0.25f);
    EXPECT_FLOAT_EQ(gradient.Evaluate(7.0f).b, 1.0f) << "times are clamped";
    EXPECT_EQ(Gradient().Evaluate(0.3f), Color::White());
}

namespace
{
// The engine owns the component, so the reference is good just as long as p_engine lives.
ParticleSystem& MakeSystem(Engine& p_engine, ParticleSettings p_settings)
{
    return p_engine.CreateObject("Particles").AddComponent<ParticleSystem>(std::move(p_settings));
}

// Runs 50 ticks per simulated second. Adding 0.5 before the cast rounds to the nearest count, so a
// product such as 0.6 * 50 that falls slightly under 30 does not lose a tick.
void RunSeconds(Engine& p_engine, double p_seconds)
{
    for (int i = 0; i < static_cast<int>(p_seconds * 50.0 + 0.5); ++i)
        p_engine.Tick(0.02);
}
} // namespace

TEST(Particles, EmitsAtItsRateAndInBurstsThenLetsParticlesDie)
{
    Engine engine;
    ParticleSettings settings;
    settings.rateOverTime = 20.0f;
    settings.startLifetime = 10.0f;
    // Seven particles at 0.5 s, in two cycles 0.25 s apart, so the second comes at 0.75 s and both
    // fall within the first second.
    settings.bursts = {{0.5f, 7, 2, 0.25f}};
    settings.duration = 5.0f;
    ParticleSystem& system = MakeSystem(engine, settings);
    EXPECT_TRUE(system.IsPlaying()) << "plays on awake";
    RunSeconds(engine, 1.0);
    // 20 from the rate and 2 * 7 from the bursts. None has died, as each lives 10 s.
    EXPECT_EQ(system.ParticleCount(), 20 + 14);

    system.Stop();
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_TRUE(system.IsAlive()) << "stopping keeps the live particles";
    RunSeconds(engine, 1.0);
    EXPECT_EQ(system.ParticleCount(), 34) << "no emission after Stop";
    // Passing true also removes the live particles, where the plain Stop above let them be.
    system.Stop(true);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsAlive());
}

TEST(Particles, NonLoopingSystemStopsItselfWhenItsLastParticleIsGone)
{
    Engine engine;
    ParticleSettings settings;
    settings.looping = false;
    settings.duration = 0.5f;
    settings.rateOverTime = 0.0f;
    settings.bursts = {{0.0f, 12, 1, 0.0f}};
    settings.startLifetime = 1.0f;
    settings.playOnAwake = false;
    ParticleSystem& system = MakeSystem(engine, settings);
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    RunSeconds(engine, 0.1);
    EXPECT_EQ(system.ParticleCount(), 12);
    // Now at 0.7 s: emission ended at 0.5 s, but the particles born at the start live until about
    // 1.0 s. The next run goes on to 1.2 s, when they are gone.
    RunSeconds(engine, 0.6);
    EXPECT_TRUE(system.IsPlaying()) << "past its duration, particles still live";
    EXPECT_FALSE(system.IsEmitting());
    RunSeconds(engine, 0.5);
    EXPECT_EQ(system.ParticleCount(), 0);
    EXPECT_FALSE(system.IsPlaying());
    system.Play();
    // Two ticks are enough, because Play sets the clock back and the burst is due at time 0.
    RunSeconds(engine, 0.04);
    EXPECT_EQ(system.ParticleCount(), 12) << "plays again from the start";
}

TEST(Particles, WorldSpaceParticlesStayBehindAndGravityPullsThemDown)
{
    for (ParticleSimulationSpace space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local})
    {
        Engine engine;
        ParticleSettings settings;
        settings.rateOverTime = 0.0f;
        settings.startSpeed = 0.0f;
        settings.startLifetime = 5.0f;
        settings.gravityModifier = 1.0f;
        settings.simulationSpace = space;
        settings.playOnAwake = false;
        ParticleSystem& system = MakeSystem(engine, settings);
        // Emitted at the origin before the object moves; the order is what separates the two
        // spaces. Play is never called, so emitted particles must be simulated without it.
        system.Emit(1);
        system.GetTransform().SetPosition({10, 0, 0});
        RunSeconds(engine, 1.0);
        Bounds bounds = system.GetBounds();
        float expectedX = space == ParticleSimulationSpace::World ? 0.0f : 10.0f;
        EXPECT_NEAR(bounds.center.x, expectedX, 1e-4f);
        // With one particle the centre of the bounds is its position. Half of 9.81 is 4.9, and
        // stepping at 0.02 s can add about 0.1, which the tolerance allows for.
        EXPECT_NEAR(bounds.center.y, -0.5f * 9.81f, 0.2f) << "fell about half g t^2";
    }
}

TEST(Particles, SameSeedSameParticles)
{
    auto positions = [](std::uint32_t p_seed)
    {
        Engine engine;
        ParticleSettings settings;
        settings.rateOverTime = 30.0f;
        // Spreads the directions all round, so that the x positions depend on the random numbers.
        settings.shapeAngle = 360.0f;
        ParticleSystem& system = MakeSystem(engine, settings);
        // Set before the first tick, so the seed governs all the particles emitted during the run.
        system.SetRandomSeed(p_seed);
        RunSeconds(engine, 0.5);
        std::vector<float> out;
        for (const auto& particle : system.Particles())
            out.push_back(particle.position.x);
        return out;
    };
    // Compared exactly: a run must repeat to the last bit, with a new Engine each time.
    EXPECT_EQ(positions(7), positions(7));
    EXPECT_NE(positions(7), positions(8));
}

TEST(Particles, MaxParticlesCapsEmission)
{
    Engine engine;
    ParticleSettings settings;
    settings.maxParticles = 5;
    settings.playOnAwake = false;
    ParticleSystem& system = MakeSystem(engine, settings);
    // The 45 beyond the limit are dropped without an error, and a direct Emit is bound by the
    // limit as well.
    system.Emit(50);
    EXPECT_EQ(system.ParticleCount(), 5);
}

TEST_F(LineScene, ParticlesAreDrawnAsTintedQuads)
{
    ParticleSettings settings;
    settings.rateOverTime = 0.0f;
    settings.startSpeed = 0.0f;
    settings.startSize = 2.0f;
    settings.startLifetime = 10.0f;
    settings.startColor = Color{0, 1, 0, 1};
    settings.playOnAwake = false;
    ParticleSystem& system = MakeSystem(engine, settings);
    system.Emit(1);
    Image frame = Frame();
    // The particle does not move, so its quad stays centred on the origin and covers columns 90 to
    // 110.
    EXPECT_GT(frame.GetPixel(100, 50).g, 0.9f);
    EXPECT_LT(frame.GetPixel(100, 50).r, 0.1f);
    EXPECT_LT(frame.GetPixel(130, 50).g, 0.05f) << "2 units across: nothing 3 units out";
}

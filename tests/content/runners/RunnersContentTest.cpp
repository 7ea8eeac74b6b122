/*
 * Builds runner templates by name in a live engine and checks their components, the size of their
 * drawn frames, and how they run, hop and land. Each test makes its own World, which sets tuning
 * and layers before registering the content, so templates can be instantiated as soon as it
 * exists. The movement tests lay down a line or a floor, put a runner above it, set it going and
 * then step the engine, since time moves on only through those steps. What happened is read back
 * from the runner's state, transform and rigid body.
 */
#include "content/runners/RunnersContent.h"

#include "content/action/ActionContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/level/Distraction.h"
#include "game/runners/RunnerWorld.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenLineup.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <gtest/gtest.h>

using namespace engine;
using game::Stickman;
using State = Stickman::State;

namespace
{
struct World
{
    Engine engine;
    World()
    {
        // Tuning, layer names and the collision table are settled before the templates are
        // registered, so whatever is instantiated later meets them in place.
        runners_test::UseDefaultTuning(engine);
        engine.SetRethrowCallbackErrors(true);
        engine.GetLayers().Define(8, "Line");
        engine.GetLayers().Define(9, "Floor");
        engine.GetLayers().Define(10, "PlayerCharacter");
        engine.GetLayers().Define(11, "Stickmen");
        // Layer 11 passes through layer 9, while layer 10 still collides with it. Released runners
        // are on 11 and the leads on 10, which is what the floor test below depends on.
        engine.GetSubsystem<Physics2D>().SetLayerCollision(11, 9, false);
        content::RegisterRunnersContent(engine);
    }
    // One tick per fixed step, so a step count is also a length of time: the 150 steps of the
    // speed test stand for 3 s, or 0.02 s each.
    void Step(int p_steps = 1)
    {
        for (int i = 0; i < p_steps; ++i)
            engine.Tick(Time::FIXED_STEP);
    }
    // The component is dereferenced unchecked, so the template must have a Stickman on its root.
    // The reference is good only as long as this World and the runner's object exist.
    Stickman& Runner(const std::string& p_template, Vec2 p_at)
    {
        return *engine.Instantiate(p_template, Vec3{p_at.x, p_at.y, 0.0f}, 0.0f).GetComponent<Stickman>();
    }
    // Points start at p_from and stop at the last one not beyond p_to, so the line can end short:
    // from -5 to 80 at 0.375 the last point is at 79.75. A spacing equal to the whole length gives
    // one segment, as -5 to 60 at 65 does. The spacing must be above zero or the loop would not
    // end.
    void Line(float p_from, float p_to, float p_y, float p_spacing = 0.375f)
    {
        GameObject& line = engine.CreateObject("line");
        line.SetTag("Line");
        line.SetLayer(8);
        std::vector<Vec2> points;
        // Points 0.375 apart, as a stroke drawn with the default distance has them.
        for (float x = p_from; x <= p_to; x += p_spacing)
            points.push_back({x, p_y});
        line.AddComponent<EdgeCollider2D>().SetPoints(points);
    }
    void SolidFloor(float p_top)
    {
        GameObject& floor = engine.CreateObject("floor");
        floor.SetTag("Floor");
        floor.SetLayer(9);
        // The box is 2 units high and centred on the object, so its centre goes 1 below the wanted
        // top. Its width of 400 reaches 200 units to either side of x = 0.
        floor.GetTransform().SetPosition(Vec3{0.0f, p_top - 1.0f, 0.0f});
        floor.AddComponent<BoxCollider2D>().SetSize({400.0f, 2.0f});
    }
};

// Advances the world by p_steps itself and returns the highest speed seen after any of them. The
// length of the whole velocity is taken, so falling counts as well; callers start the runner close
// to the ground to keep a drop out of the result.
float MaxSpeedOver(World& p_world, Stickman& p_runner, int p_steps)
{
    float best = 0.0f;
    for (int i = 0; i < p_steps; ++i)
    {
        p_world.Step();
        best = std::max(best, p_runner.GetComponent<Rigidbody2D>()->Velocity().Length());
    }
    return best;
}
} // namespace

TEST(RunnersContent, EveryCharacterHasARunnerAndADistraction)
{
    World world;
    for (const char* name : {"Tovia", "Bellun", "Corvi", "Dalwen", "Fio", "Gilla", "Hanvi", "Iolet", "Nivri",
                             "Orlu", "Pelwin", "Quesse", "Released"})
    {
        GameObject& root = world.engine.Instantiate(std::string("Runners/") + name);
        auto* stickman = root.GetComponent<Stickman>();
        ASSERT_NE(stickman, nullptr) << name;
        EXPECT_EQ(root.GetTag(), "Player");
        EXPECT_EQ(root.GetLayer(), std::string(name) == "Released" ? 11 : 10) << name;
        EXPECT_NE(root.GetComponent<CapsuleCollider2D>(), nullptr);
        // The assertion ends the test before m_Bottom is dereferenced below.
        ASSERT_TRUE(stickman->m_Bottom);
        EXPECT_NE(stickman->m_Bottom->GetComponent<CircleCollider2D>(), nullptr);
        EXPECT_NE(stickman->m_Bottom->GetGameObject().GetTag(), "Player") << "the tag is on the root only";
        auto* animator = root.GetComponentInChildren<Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* parameter : {"IsGrounded", "Distracted", "Start", "Spawned"})
            EXPECT_TRUE(animator->HasParameter(parameter)) << name << " " << parameter;
        auto* figure = root.GetComponentInChildren<SpriteRenderer>();
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->SortingLayerName(), "Stickmen");
        EXPECT_EQ(&figure->GetGameObject(), &animator->GetGameObject())
            << "the animator swaps this renderer's frames";
        // The line-up rides with the lead (the crowd gathers behind it), never on a released runner.
        EXPECT_EQ(root.GetComponent<game::StickmenLineup>() != nullptr, std::string(name) != "Released")
            << name;
        if (std::string(name) != "Released")
        {
            GameObject& distraction = world.engine.Instantiate(std::string("Distractions/") + name);
            EXPECT_NE(distraction.GetComponent<game::Distraction>(), nullptr) << name;
        }
    }
    // Nothing was destroyed in the loop, so this step runs with all 13 runners and the 12
    // distractions alive together.
    world.Step(); // every controller and frame loads
    EXPECT_EQ(world.engine.CallbackErrorCount(), 0);
}

TEST(RunnersContent, EveryFrameOfEveryRunnerIsAtLeast32PixelsTallAt1280x720)
{
    // What is drawn, not the frame around it: the opaque rows of every frame, at the figure's
    // scale, through the action view at 16:9 (its full height holds 720 pixels; wider screens
    // see the same width in more pixels).
    World world;
    // Screen width in pixels over the view's full width in units. A half-width of 20, for example,
    // would give 1280 / 40 = 32 pixels per unit, and a figure would have to be one unit tall to
    // pass.
    const float pixelsPerUnit = 1280.0f / (2.0f * content::ACTION_VIEW_HALF_WIDTH);
    auto& render = world.engine.GetSubsystem<RenderSystem>();
    std::filesystem::path folder = Resources::DefaultRoot() / "art/runners";
    for (const char* name : {"Tovia", "Bellun", "Corvi", "Dalwen", "Fio", "Gilla", "Hanvi", "Iolet", "Nivri",
                             "Orlu", "Pelwin", "Quesse", "Released"})
    {
        GameObject& root = world.engine.Instantiate(std::string("Runners/") + name);
        auto* figure = root.GetComponentInChildren<SpriteRenderer>();
        ASSERT_NE(figure, nullptr);
        // The scale includes that of the parents, so a root or figure that is scaled down counts
        // against the height.
        float scale = figure->GetTransform().LossyScale().y;
        std::string prefix = std::string(name);
        // Template names are capitalised and the art files are not, so "Tovia" becomes "tovia".
        // The lambda takes an unsigned char because tolower is undefined for negative values.
        std::transform(prefix.begin(), prefix.end(), prefix.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        int frames = 0;
        for (const auto& file : std::filesystem::directory_iterator(folder))
        {
            std::string stem = file.path().stem().string();
            // Searching from position 0 only accepts a match at the very start, and the underscore
            // keeps a name from matching a longer one that begins with it.
            if (stem.rfind(prefix + "_", 0) != 0)
                continue;
            ++frames;
            // The pixels are read back below, so the sprite is requested as readable.
            SpriteImport import;
            import.readable = true;
            SpritePtr sprite = render.LoadSprite("art/runners/" + stem, import);
            const Texture& texture = *sprite->GetTexture();
            Image pixels = texture.ReadPixels(0, 0, texture.Width(), texture.Height());
            // -1 means that no opaque row has been found. The first row with a pixel above half
            // alpha sets top, and each later one moves bottom; the break leaves only that row's
            // scan.
            int top = -1, bottom = -1;
            for (int row = 0; row < pixels.height; ++row)
                for (int x = 0; x < pixels.width; ++x)
                    if (pixels.At(x, row)[3] > 127)
                    {
                        if (top < 0)
                            top = row;
                        bottom = row;
                        break;
                    }
            ASSERT_GE(top, 0) << stem << " is empty";
            // Both end rows count, hence the + 1: opaque rows 10 to 73 are 64 rows, which at 64
            // pixels per unit and scale 1 make one unit.
            float units = static_cast<float>(bottom - top + 1) / sprite->PixelsPerUnit() * scale;
            EXPECT_GE(units * pixelsPerUnit, 32.0f) << stem;
        }
        // Without this, a name that matched no files would pass with nothing measured.
        EXPECT_GE(frames, 4) << name;
    }
}

TEST(RunnersContent, TopSpeedsAre16OnLinesAnd6OnTheFloor)
{
    World lineWorld;
    lineWorld.Line(-5.0f, 80.0f, 0.0f);
    Stickman& onLine = lineWorld.Runner("Runners/Tovia", {0.0f, 0.45f});
    onLine.StartMoving();
    EXPECT_NEAR(MaxSpeedOver(lineWorld, onLine, 150), 16.0f, 0.3f);
    EXPECT_EQ(onLine.GetState(), State::RunningForward);
    // Three seconds at 16 units/s are 48 units at most, so 35 leaves room for the run-up, and the
    // line, which ends near 80, does not run out.
    EXPECT_GT(onLine.GetTransform().Position().x, 35.0f);

    World floorWorld;
    floorWorld.SolidFloor(0.0f);
    Stickman& onFloor = floorWorld.Runner("Runners/Tovia", {0.0f, 0.45f});
    onFloor.StartMoving();
    EXPECT_NEAR(MaxSpeedOver(floorWorld, onFloor, 150), 6.0f, 0.3f);
    EXPECT_EQ(onFloor.GetState(), State::RunningForward);
    EXPECT_NEAR(onFloor.GetTransform().Position().x, 17.0f, 1.5f) << "about 6 units/s for 3 s";
}

TEST(RunnersContent, ALaunchedReleasedRunnerHopsVisiblyLandsAndKeepsRunning)
{
    World world;
    // One straight segment: at 16 units/s the inner vertices of a two-sided edge chain still
    // kick runners into small hops (the physics has no ghost vertices for them yet).
    world.Line(-5.0f, 60.0f, 0.0f, 65.0f);
    world.SolidFloor(-3.0f);
    Stickman& runner = world.Runner("Runners/Released", {0.0f, 1.5f});
    // A pod touched from its lower left: launched up and to the right.
    runner.m_SpawnForce = Vec2{0.7071f, 0.7071f} * 400.0f;
    // The force is set before this call, which starts the launch. Its direction has length 1, so
    // 400 is the full strength, about 283 along each axis.
    runner.SpawnAnim();
    float top = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        world.Step();
        top = std::max(top, runner.GetTransform().Position().y);
    }
    EXPECT_GT(top, 2.1f) << "a hop of about a runner's height";
    float x = runner.GetTransform().Position().x;
    world.Step(100);
    EXPECT_EQ(runner.GetState(), State::RunningForward);
    // These 100 steps are 2 s. At the floor's top speed of 6 the runner would cover only 12 units,
    // so 15 can be reached only at the line's pace.
    EXPECT_GT(runner.GetTransform().Position().x, x + 15.0f);
    EXPECT_NEAR(runner.GetTransform().Position().y, 0.4f, 0.1f);
}

TEST(RunnersContent, OnlyTheLeadIsCarriedByTheSolidFloor)
{
    World world;
    world.SolidFloor(0.0f);
    Stickman& lead = world.Runner("Runners/Bellun", {0.0f, 1.0f});
    Stickman& released = world.Runner("Runners/Released", {5.0f, 1.0f});
    lead.StartMoving();
    released.StartMoving();
    world.Step(60);
    EXPECT_NEAR(lead.GetTransform().Position().y, 0.4f, 0.05f);
    EXPECT_TRUE(lead.IsFloored());
    // Had the floor held it, it would rest near 0.4 like the lead; after 1.2 s it is far below
    // instead.
    EXPECT_LT(released.GetTransform().Position().y, -5.0f);
}

TEST(RunnersContent, ALandingOnASlopeWithGroundAheadRunsOnInTheNextStep)
{
    // The figure is drawn above the body's pivot and tilts along its path: the look for ground
    // ahead must start at its feet, along the slope it lands on, and see past the runners around
    // it, or the landing waits a step as Idle. (On level ground a landing ends at a vertical
    // speed of exactly 0, and the look is not taken: it runs from the step after.)
    struct Case
    {
        const char* runner;
        float slope; // degrees, of a straight line through (1, 0)
        bool crowd;  // another runner stands where the look ahead passes
    } cases[] = {{"Runners/Tovia", -10.0f, false},
                 {"Runners/Released", -10.0f, false},
                 {"Runners/Released", 27.0f, false},
                 {"Runners/Released", -10.0f, true}};
    for (const Case& c : cases)
    {
        // The index comes from the element's address, so c has to stay a reference into the array.
        std::string label = std::string(c.runner) + " case " + std::to_string(&c - cases);
        World world;
        GameObject& line = world.engine.CreateObject("line");
        line.SetTag("Line");
        line.SetLayer(8);
        // The slope spans 20 units in x, from 1 to 21: -10 degrees ends about 3.5 lower and 27
        // degrees about 10.2 higher.
        float rise = std::tan(c.slope * DEG2RAD) * 20.0f;
        line.AddComponent<EdgeCollider2D>().SetPoints({{-5.0f, 0.0f}, {1.0f, 0.0f}, {21.0f, rise}});
        Stickman& runner = world.Runner(c.runner, {0.0f, 2.0f});
        runner.StartMoving();
        // The runner starts above the flat part and needs this speed to pass x = 1.5 before
        // touching down. Rising ground meets it sooner, so the uphill case is faster.
        runner.GetComponent<Rigidbody2D>()->SetVelocity({c.slope > 0.0f ? 10.0f : 6.0f, 0.0f});
        int steps = 0;
        // Stops at the first step that shows Landing, so that the next step is the one judged. The
        // counter allows 99 steps at most, and the assertion below tells a landing from running
        // out.
        while (runner.GetState() != State::Landing && ++steps < 100)
            world.Step();
        ASSERT_EQ(runner.GetState(), State::Landing) << label;
        ASSERT_GT(runner.GetTransform().Position().x, 1.5f) << label << ": landed on the slope";
        if (c.crowd)
        {
            Vec2 ahead = runner.GetTransform().Position().XY() + Vec2{1.1f, 0.0f};
            // Placed only after the landing, so it cannot disturb the fall, and kinematic, so
            // gravity does not pull it out of the way.
            world.Runner("Runners/Released", ahead).GetComponent<Rigidbody2D>()->SetIsKinematic(true);
        }
        world.Step();
        EXPECT_EQ(runner.GetState(), State::RunningForward) << label;
    }
}

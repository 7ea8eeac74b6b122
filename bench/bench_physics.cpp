// Physics costs: a fixed step of the game's own run with a crowd (runners from the character's
// template on the game's layers, the level's colliders, drawn lines), against runner-shaped
// bodies in a bare Box2D world (the baseline); and drawn lines losing their oldest points.
#include "ActionRun.h"
#include "Timing.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <vector>

namespace
{
using namespace engine;

constexpr int RUNNERS = 300;
constexpr int LINES = 5;
constexpr int LINE_POINTS = 100;
constexpr float CAPSULE_WIDTH = 0.5f;
constexpr float CAPSULE_HEIGHT = 1.2f;
constexpr float FEET_RADIUS = 0.15f;
constexpr float RUN_SPEED = 5.0f;
constexpr float PUSH = 0.2f;
constexpr float WRAP_X = 60.0f;
constexpr int WARM_UP_STEPS = 100;

// Strung out along the course, each overlapping its neighbours a little (runners pass through
// each other, so a crowd always overlaps somewhat).
Vec2 RunnerStart(int p_index) { return {-59.0f + static_cast<float>(p_index) * 0.4f, 4.0f + static_cast<float>(p_index % 4) * 0.5f}; }

std::vector<Vec2> LinePoints(int p_line)
{
    std::vector<Vec2> points;
    float startX = -50.0f + static_cast<float>(p_line) * 22.0f;
    for (int i = 0; i < LINE_POINTS; ++i)
    {
        float x = startX + static_cast<float>(i) * 0.15f;
        points.push_back({x, 1.5f + 0.8f * std::sin(x * 0.3f) + static_cast<float>(i) * 0.01f});
    }
    return points;
}

float TiltDegrees(Vec2 p_velocity) { return p_velocity.x != 0.0f ? std::atan(p_velocity.y / p_velocity.x) * RAD2DEG : 0.0f; }

// The same course built directly on Box2D, with the same fixtures (a capsule is two half-dense
// circles and a box), filtering and per-step pushes.
struct RawCourse
{
    // Corners in the order the engine hands them over, so both worlds run the same numbers.
    static b2PolygonShape Box(float p_halfWidth, float p_halfHeight)
    {
        b2Vec2 corners[4] = {{-p_halfWidth, -p_halfHeight}, {p_halfWidth, -p_halfHeight}, {p_halfWidth, p_halfHeight},
                             {-p_halfWidth, p_halfHeight}};
        b2PolygonShape shape;
        shape.Set(corners, 4);
        return shape;
    }

    b2World world{b2Vec2(0.0f, -9.81f)};
    std::vector<b2Body*> runners;
    bool tilt;

    explicit RawCourse(bool p_tilt) : tilt(p_tilt)
    {
        constexpr uint16 PLAYER = 0x0002;
        b2BodyDef floorDef;
        floorDef.position.Set(0.0f, -1.0f);
        b2Body* floor = world.CreateBody(&floorDef);
        b2PolygonShape floorShape = Box(200.0f, 1.0f);
        b2FixtureDef ground; // the engine's default material
        ground.friction = 0.4f;
        ground.shape = &floorShape;
        floor->CreateFixture(&ground);
        for (int i = 0; i < LINES; ++i)
        {
            b2BodyDef lineDef;
            b2Body* line = world.CreateBody(&lineDef);
            std::vector<Vec2> points = LinePoints(i);
            // As the engine builds lines: two one-sided edges per segment, facing opposite ways,
            // with the neighbouring points as ghosts and a cap bent behind each end.
            auto at = [&](size_t p_index) { return b2Vec2(points[p_index].x, points[p_index].y); };
            for (size_t p = 0; p + 1 < points.size(); ++p)
            {
                b2Vec2 a = at(p);
                b2Vec2 b = at(p + 1);
                b2Vec2 back(-(b - a).y, (b - a).x);
                b2Vec2 before = p > 0 ? at(p - 1) : a + back;
                b2Vec2 after = p + 2 < points.size() ? at(p + 2) : b + back;
                b2EdgeShape edge;
                edge.SetOneSided(before, a, b, after);
                ground.shape = &edge;
                line->CreateFixture(&ground);
                b2EdgeShape reverse;
                reverse.SetOneSided(after, b, a, before);
                ground.shape = &reverse;
                line->CreateFixture(&ground);
            }
        }
        float radius = CAPSULE_WIDTH * 0.5f;
        float half = CAPSULE_HEIGHT * 0.5f - radius;
        for (int i = 0; i < RUNNERS; ++i)
        {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(RunnerStart(i).x, RunnerStart(i).y);
            def.gravityScale = 2.0f;
            def.angularDamping = 0.05f;
            b2Body* body = world.CreateBody(&def);
            b2FixtureDef fixture;
            fixture.filter.categoryBits = PLAYER;
            fixture.filter.maskBits = static_cast<uint16>(~PLAYER);
            fixture.friction = 0.4f;
            b2CircleShape end;
            end.m_radius = radius;
            fixture.shape = &end;
            fixture.density = 0.5f;
            end.m_p.Set(0.0f, -half);
            body->CreateFixture(&fixture);
            end.m_p.Set(0.0f, half);
            body->CreateFixture(&fixture);
            b2PolygonShape middle = Box(radius, half);
            fixture.shape = &middle;
            fixture.density = 1.0f;
            body->CreateFixture(&fixture);
            b2CircleShape feet;
            feet.m_radius = FEET_RADIUS;
            feet.m_p.Set(0.0f, -CAPSULE_HEIGHT * 0.5f);
            fixture.shape = &feet;
            body->CreateFixture(&fixture);
            runners.push_back(body);
        }
        for (int i = 0; i < WARM_UP_STEPS; ++i)
            Step();
    }

    void Step()
    {
        for (b2Body* body : runners)
        {
            if (body->GetLinearVelocity().x < RUN_SPEED)
                body->ApplyLinearImpulseToCenter({PUSH, 0.0f}, true);
            b2Vec2 position = body->GetPosition();
            if (position.x > WRAP_X)
                body->SetTransform({-WRAP_X, position.y + 3.0f}, body->GetAngle());
        }
        world.Step(static_cast<float>(Time::FIXED_STEP), Physics2D::VELOCITY_ITERATIONS, Physics2D::POSITION_ITERATIONS);
        if (tilt)
            for (b2Body* body : runners)
            {
                b2Vec2 velocity = body->GetLinearVelocity();
                body->SetTransform(body->GetPosition(), TiltDegrees({velocity.x, velocity.y}) * DEG2RAD);
            }
    }
};

// One frame of one fixed step (physics, the runners' state machines, their tilt) with
// range(0) runners standing on range(1) drawn lines (a row across the view), on one core. 150
// runners a line, twice and three times over, show how the cost grows with crowd and lines;
// 300 runners on one, two and three lines how it grows with the lines alone. The crowd is made
// five times over and thins as runners run off the ends of their lines: each step is timed on
// its own and the table takes the median, and the cost per runner still running (the mean of
// the counts before and after) is what compares crowds of different sizes.
void BM_GameStep(benchmark::State& p_state)
{
    constexpr int STEPS_PER_CROWD = 60; // a second: the crowd is still nearly whole
    std::unique_ptr<bench::ActionRun> run;
    std::vector<double> steps;
    double aliveSum = 0.0, firstCount = 0.0, lastAfter = 0.0;
    int crowds = 0;
    auto finish = [&] {
        if (run)
        {
            lastAfter = run->Alive();
            aliveSum += lastAfter;
        }
    };
    for (auto _ : p_state)
    {
        if (steps.size() % STEPS_PER_CROWD == 0)
        {
            finish();
            run = std::make_unique<bench::ActionRun>("Tovia:1", static_cast<int>(p_state.range(0)), static_cast<int>(p_state.range(1)));
            aliveSum += run->Alive();
            firstCount = crowds == 0 ? run->Alive() : firstCount;
            ++crowds;
        }
        auto start = std::chrono::steady_clock::now();
        run->Engine().Tick(Time::FIXED_STEP);
        double seconds = bench::Since(start);
        p_state.SetIterationTime(seconds);
        steps.push_back(seconds);
    }
    finish();
    double median = bench::Median(steps);
    double alive = crowds > 0 ? aliveSum / (2.0 * crowds) : 0.0;
    p_state.counters["runners"] = firstCount;
    p_state.counters["alive_after"] = lastAfter;
    p_state.counters["median_ms"] = median * 1000.0;
    p_state.counters["p95_ms"] = bench::Quantile(steps, 0.95) * 1000.0;
    p_state.counters["per_runner_us"] = alive > 0.0 ? median * 1e6 / alive : 0.0;
}
BENCHMARK(BM_GameStep)
    ->ArgNames({"runners", "lines"})
    ->Args({150, 1})
    ->Args({300, 2})
    ->Args({450, 3})
    ->Args({300, 1})
    ->Args({300, 3})
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

void BM_RawBox2DStep300Runners(benchmark::State& p_state)
{
    auto course = std::make_unique<RawCourse>(p_state.range(0) != 0);
    for (auto _ : p_state)
        course->Step();
    p_state.counters["bodies"] = RUNNERS;
}
BENCHMARK(BM_RawBox2DStep300Runners)->ArgName("tilt")->Arg(0)->Unit(benchmark::kMicrosecond);

// Lines of 100 points that lose their oldest point and gain a new one every step, handed over
// as whole point lists the way a drawn line does it.
void BM_EdgeLineChurn(benchmark::State& p_state)
{
    int lines = static_cast<int>(p_state.range(0));
    bool shiftAll = p_state.range(1) != 0; // every point moves: nothing can be kept
    Engine engine;
    std::vector<EdgeCollider2D*> edges;
    std::vector<std::vector<Vec2>> points;
    for (int i = 0; i < lines; ++i)
    {
        GameObject& line = engine.CreateObject("Line");
        points.push_back(LinePoints(i % LINES));
        for (Vec2& point : points.back())
            point.y += static_cast<float>(i / LINES) * 4.0f;
        edges.push_back(&line.AddComponent<EdgeCollider2D>());
        edges.back()->SetPoints(points.back());
    }
    engine.Tick(Time::FIXED_STEP);
    for (auto _ : p_state)
    {
        for (int i = 0; i < lines; ++i)
        {
            std::vector<Vec2>& line = points[static_cast<size_t>(i)];
            Vec2 next = line.back() + Vec2(0.15f, 0.0f);
            line.erase(line.begin());
            line.push_back(next);
            if (shiftAll)
                for (Vec2& point : line)
                    point.y += 1e-3f;
            edges[static_cast<size_t>(i)]->SetPoints(line);
        }
        engine.Tick(Time::FIXED_STEP);
    }
    p_state.counters["lines"] = lines;
    p_state.counters["per_line_us"] =
        benchmark::Counter(static_cast<double>(lines), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}
BENCHMARK(BM_EdgeLineChurn)
    ->ArgNames({"lines", "rebuild"})
    ->Args({5, 0})
    ->Args({20, 0})
    ->Args({5, 1})
    ->Args({20, 1})
    ->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();

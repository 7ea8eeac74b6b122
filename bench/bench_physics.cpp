// Physics costs: a fixed step of the game's own run with a crowd (runners from the character's
// template on the game's layers, the level's colliders, drawn lines) and of real levels at their
// busiest moment, each against the very same bodies copied into a bare Box2D world (the
// baseline); and drawn lines losing their oldest points.
#include "ActionRun.h"
#include "Timing.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/autoplay/AutoPlayer.h"

#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace engine;

constexpr int LINES = 5;
constexpr int LINE_POINTS = 100;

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

// The bodies and fixtures of a game's world copied into a bare Box2D world: the same shapes,
// poses, velocities, masses and materials, in the same order, and the game's layer matrix as
// the only filter (a contact filter on the layers, as the game's). No listener, no game code.
struct RawCopy final : b2ContactFilter
{
    b2World world{b2Vec2(0.0f, 0.0f)};
    std::array<std::uint32_t, Layers::COUNT> matrix{};

    explicit RawCopy(const Physics2D& p_physics)
    {
        const b2World& source = WorldOf(p_physics);
        world.SetGravity(source.GetGravity());
        world.SetContactFilter(this);
        for (int a = 0; a < Layers::COUNT; ++a)
            for (int b = 0; b < Layers::COUNT; ++b)
                if (p_physics.GetLayerCollision(a, b))
                    matrix[static_cast<size_t>(a)] |= 1u << b;
        // Box2D lists bodies and fixtures newest first: made oldest first, the copy lists them alike.
        std::vector<const b2Body*> bodies;
        for (const b2Body* body = source.GetBodyList(); body != nullptr; body = body->GetNext())
            bodies.push_back(body);
        for (auto it = bodies.rbegin(); it != bodies.rend(); ++it)
            Copy(**it);
        // The copy's contacts are made on its first step; the game's world has its own already.
        world.Step(static_cast<float>(Time::FIXED_STEP), Physics2D::VELOCITY_ITERATIONS,
                   Physics2D::POSITION_ITERATIONS);
    }

    void Copy(const b2Body& p_body)
    {
        b2BodyDef def;
        def.type = p_body.GetType();
        def.position = p_body.GetPosition();
        def.angle = p_body.GetAngle();
        def.linearVelocity = p_body.GetLinearVelocity();
        def.angularVelocity = p_body.GetAngularVelocity();
        def.linearDamping = p_body.GetLinearDamping();
        def.angularDamping = p_body.GetAngularDamping();
        def.allowSleep = p_body.IsSleepingAllowed();
        def.awake = p_body.IsAwake();
        def.fixedRotation = p_body.IsFixedRotation();
        def.bullet = p_body.IsBullet();
        def.enabled = p_body.IsEnabled();
        def.gravityScale = p_body.GetGravityScale();
        b2Body* copy = world.CreateBody(&def);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* fixture = p_body.GetFixtureList(); fixture != nullptr;
             fixture = fixture->GetNext())
            fixtures.push_back(fixture);
        for (auto it = fixtures.rbegin(); it != fixtures.rend(); ++it)
        {
            const b2Fixture& fixture = **it;
            b2FixtureDef fixtureDef;
            fixtureDef.shape = fixture.GetShape();
            fixtureDef.friction = fixture.GetFriction();
            fixtureDef.restitution = fixture.GetRestitution();
            fixtureDef.restitutionThreshold = fixture.GetRestitutionThreshold();
            fixtureDef.density = fixture.GetDensity();
            fixtureDef.isSensor = fixture.IsSensor();
            // (Box2D 2.4 offers a fixture's user data only to a non-const fixture.)
            auto* collider =
                reinterpret_cast<const Collider2D*>(const_cast<b2Fixture&>(fixture).GetUserData().pointer);
            fixtureDef.userData.pointer =
                static_cast<uintptr_t>(collider != nullptr ? collider->GetGameObject().GetLayer() : 0);
            copy->CreateFixture(&fixtureDef);
        }
        if (def.type == b2_dynamicBody)
        {
            b2MassData mass;
            p_body.GetMassData(&mass);
            copy->SetMassData(&mass);
        }
    }

    bool ShouldCollide(b2Fixture* p_a, b2Fixture* p_b) override
    {
        auto layerA = static_cast<size_t>(p_a->GetUserData().pointer);
        auto layerB = static_cast<size_t>(p_b->GetUserData().pointer);
        return ((matrix[layerA] >> layerB) & 1u) != 0;
    }

    void Step()
    {
        world.Step(static_cast<float>(Time::FIXED_STEP), Physics2D::VELOCITY_ITERATIONS,
                   Physics2D::POSITION_ITERATIONS);
    }
};

// One frame of one fixed step (physics, the runners' state machines, their tilt) with
// range(0) runners standing on range(1) drawn lines (a row across the view), on one core. 150
// runners a line, twice and three times over, show how the cost grows with crowd and lines;
// 300 runners on one, two and three lines how it grows with the lines alone. The crowd is made
// five times over and thins as runners run off the ends of their lines: each step is timed on
// its own and the table takes the median, and the cost per runner still running (the mean of
// the counts before and after) is what compares crowds of different sizes. Each crowd's bodies
// are also copied into a bare Box2D world and stepped beside it (raw_median_ms).
void BM_GameStep(benchmark::State& p_state)
{
    constexpr int STEPS_PER_CROWD = 60; // a second: the crowd is still nearly whole
    std::unique_ptr<bench::ActionRun> run;
    std::unique_ptr<RawCopy> raw;
    std::vector<double> steps;
    std::vector<double> rawSteps;
    double aliveSum = 0.0, firstCount = 0.0, lastAfter = 0.0;
    int crowds = 0;
    auto finish = [&]
    {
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
            run = std::make_unique<bench::ActionRun>("Tovia:1", static_cast<int>(p_state.range(0)),
                                                     static_cast<int>(p_state.range(1)));
            raw = std::make_unique<RawCopy>(run->Engine().GetSubsystem<Physics2D>());
            aliveSum += run->Alive();
            firstCount = crowds == 0 ? run->Alive() : firstCount;
            ++crowds;
        }
        auto start = std::chrono::steady_clock::now();
        run->Engine().Tick(Time::FIXED_STEP);
        double seconds = bench::Since(start);
        p_state.SetIterationTime(seconds);
        steps.push_back(seconds);
        start = std::chrono::steady_clock::now();
        raw->Step();
        rawSteps.push_back(bench::Since(start));
    }
    finish();
    p_state.counters["raw_median_ms"] = bench::Median(rawSteps) * 1000.0;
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

// A real level at its busiest moment: the automatic player plays it headless, as sim
// --autoplay does, to the frame with the most runners alive (found by a first run of it).
class BusiestMoment
{
  public:
    explicit BusiestMoment(const std::string& p_level)
    {
        long busiestFrame = 0;
        {
            Engine probe;
            Play(probe, p_level, -1, &busiestFrame);
        }
        m_engine = std::make_unique<Engine>();
        Play(*m_engine, p_level, busiestFrame, nullptr);
    }
    Engine& GetEngine() { return *m_engine; }
    int Alive() const { return game::GameManager::Instance(*m_engine)->Stickmen()->AliveStickmenCount(); }

  private:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr long LONGEST = 180 * 60;

    // Plays to p_until (or to the results when negative), noting the busiest frame.
    static void Play(Engine& p_engine, const std::string& p_level, long p_until, long* p_busiest)
    {
        bench::PrepareGame(p_engine);
        content::PrepareActionLevel(p_engine, content::FindLevelEntry(p_engine, p_level));
        p_engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
        p_engine.ProcessSceneChanges();
        game::AutoPlayer player;
        auto& input = p_engine.GetSubsystem<Input>();
        int most = -1;
        for (long frame = 0; frame < LONGEST && (p_until < 0 || frame < p_until); ++frame)
        {
            for (const game::TouchAction& touch : player.Update(
                     p_engine, game::GameManager::Instance(p_engine), static_cast<double>(frame) * FRAME))
            {
                if (touch.phase == game::TouchAction::Phase::Down)
                    input.InjectFingerDown(1, touch.screen);
                else if (touch.phase == game::TouchAction::Phase::Move)
                    input.InjectFingerMove(1, touch.screen);
                else
                    input.InjectFingerUp(1, touch.screen);
            }
            p_engine.Tick(FRAME);
            game::GameManager* manager = game::GameManager::Instance(p_engine);
            if (manager == nullptr)
                continue;
            if (manager->State() == game::GameManager::GameState::GAME_RESULTS)
                break;
            if (p_busiest != nullptr && manager->Stickmen() != nullptr &&
                manager->Stickmen()->AliveStickmenCount() > most)
            {
                most = manager->Stickmen()->AliveStickmenCount();
                *p_busiest = frame + 1;
            }
        }
        if (p_until >= 0 &&
            game::GameManager::Instance(p_engine)->State() != game::GameManager::GameState::GAME_RUNNING)
            throw std::runtime_error("the run of " + p_level + " was over before its busiest moment");
    }

    std::unique_ptr<Engine> m_engine;
};

const char* const REAL_LEVELS[] = {"Quesse:2", "Pelwin:2", "Orlu:2"};

// One frame of one fixed step of a real level from its busiest moment on (the automatic
// player's crowd on its lines, the level's rows, pods and posts), each step timed on its own,
// and the same bodies stepped in a bare Box2D world beside it (raw_*). per_runner_us compares
// with the synthetic crowds above.
void BM_RealLevelBusiestStep(benchmark::State& p_state)
{
    BusiestMoment moment(REAL_LEVELS[p_state.range(0)]);
    int runners = moment.Alive();
    RawCopy raw(moment.GetEngine().GetSubsystem<Physics2D>());
    std::vector<double> steps;
    std::vector<double> rawSteps;
    for (auto _ : p_state)
    {
        auto start = std::chrono::steady_clock::now();
        moment.GetEngine().Tick(Time::FIXED_STEP);
        double seconds = bench::Since(start);
        p_state.SetIterationTime(seconds);
        steps.push_back(seconds);
        start = std::chrono::steady_clock::now();
        raw.Step();
        rawSteps.push_back(bench::Since(start));
    }
    int after = moment.Alive();
    double median = bench::Median(steps);
    double rawMedian = bench::Median(rawSteps);
    double alive = 0.5 * (runners + after);
    p_state.SetLabel(REAL_LEVELS[p_state.range(0)]);
    p_state.counters["runners"] = runners;
    p_state.counters["alive_after"] = after;
    p_state.counters["bodies"] = WorldOf(moment.GetEngine().GetSubsystem<Physics2D>()).GetBodyCount();
    p_state.counters["fixtures"] = [&]
    {
        int count = 0;
        for (const b2Body* body = raw.world.GetBodyList(); body != nullptr; body = body->GetNext())
            for (const b2Fixture* fixture = body->GetFixtureList(); fixture != nullptr;
                 fixture = fixture->GetNext())
                ++count;
        return count;
    }();
    p_state.counters["contacts"] = raw.world.GetContactCount();
    p_state.counters["median_ms"] = median * 1000.0;
    p_state.counters["p95_ms"] = bench::Quantile(steps, 0.95) * 1000.0;
    p_state.counters["per_runner_us"] = alive > 0.0 ? median * 1e6 / alive : 0.0;
    p_state.counters["raw_median_ms"] = rawMedian * 1000.0;
}
BENCHMARK(BM_RealLevelBusiestStep)
    ->ArgName("level")
    ->DenseRange(0, 2)
    ->UseManualTime()
    ->Iterations(50)
    ->Unit(benchmark::kMicrosecond);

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
        benchmark::Counter(static_cast<double>(lines),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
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

#include "game/autoplay/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/autoplay/AutoPlayerTuning.h"
#include "game/context/Run.h"
#include "game/drawing/Line.h"
#include "game/drawing/WorldCanvas.h"
#include "game/level/Distraction.h"
#include "game/level/Floor.h"
#include "game/level/IdolBomb.h"
#include "game/level/Level.h"
#include "game/level/PlatformRow.h"
#include "game/level/Pod.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game
{

using namespace auto_player;

namespace
{
// Calls p_visit(point, life) for every drawn point in the band a path at p_height can stand on,
// newest first. A point goes when any newer one expires: its life is the least of those after it.
template <typename Visit> void ForEachPathPoint(engine::Engine& p_engine, float p_height, Visit&& p_visit)
{
    for (WorldCanvas* canvas : p_engine.FindObjectsOfType<WorldCanvas>())
        for (Line* line : canvas->Lines())
        {
            const auto& points = line->Points();
            const auto& lives = line->LifeTimes();
            float life = std::numeric_limits<float>::infinity();
            for (size_t i = points.size(); i-- > 0;)
            {
                life = std::min(life, lives[i]);
                if (points[i].y < p_height + 1.0f && points[i].y > p_height - 4.0f)
                    p_visit(points[i], life);
            }
        }
}
} // namespace

std::vector<TouchAction> AutoPlayer::Release(const engine::Camera* p_camera)
{
    return m_down ? Lift(p_camera) : std::vector<TouchAction>{};
}

std::vector<TouchAction> AutoPlayer::Play(engine::Engine& p_engine, const engine::Camera& p_camera,
                                          double p_now, double p_frame)
{
    if (!m_runStart)
        m_runStart = p_now;
    Plan(p_now);

    float seenRight = std::min(KnownRight(p_now) - 0.3f, m_view.XMax() - 0.6f);
    float reach = std::min(seenRight - EDGE_ROOM, m_goalX + PAST_GOAL + 0.5f);
    if (m_down)
        return ContinueStroke(p_camera, p_frame, reach);
    return StartStroke(p_engine, p_camera, p_now, reach, seenRight);
}

// The finger down: it moves on along the path, and lifts at the stroke's end or the screen's.
std::vector<TouchAction> AutoPlayer::ContinueStroke(const engine::Camera& p_camera, double p_frame,
                                                    float p_reach)
{
    float screenWidth = p_camera.PixelRect().width;
    float end = std::min(std::max(p_reach, m_reach), m_strokeStart + LONGEST_STROKE);
    if (m_finger.x >= end)
        return Lift(&p_camera);
    // A finger moves on between frames: a long frame carries several of its moves, each no
    // longer than a steady frame's, as the platform sends them.
    int moves = MovesInFrame(p_frame);
    float pixels = m_settings.fingerPixelsPerSecond * static_cast<float>(p_frame / moves) * screenWidth /
                   REFERENCE_WIDTH;
    float step = pixels / std::max(p_camera.PixelsPerUnit(), 1e-3f);
    std::vector<TouchAction> actions;
    for (int move = 0; move < moves && m_finger.x < end; ++move)
    {
        float rise = (StrokeHeight(m_finger.x + 0.1f) - StrokeHeight(m_finger.x)) / 0.1f;
        float x = std::min(m_finger.x + step / std::sqrt(1.0f + rise * rise), end);
        engine::Vec2 next{x, StrokeHeight(x)};
        // The stroke climbs and falls from where the finger is: a place that comes on screen
        // mid-stroke bends it, never into a wall.
        next.y = std::clamp(next.y, m_finger.y - SLOPE_DOWN * (x - m_finger.x),
                            m_finger.y + SLOPE_LATE * (x - m_finger.x));
        engine::Vec2 screen = p_camera.WorldToScreenPoint({next.x, next.y, 0.0f}).XY();
        if (!p_camera.PixelRect().Contains(screen))
        {
            std::vector<TouchAction> lift = Lift(&p_camera);
            actions.insert(actions.end(), lift.begin(), lift.end());
            return actions;
        }
        m_capX = next.x;
        m_capY = next.y;
        m_finger = next;
        m_fingerScreen = screen;
        actions.push_back({TouchAction::Phase::Move, screen, next});
    }
    return actions;
}

// The finger up: where the crowd next needs a line, and the touch that starts it there.
std::vector<TouchAction> AutoPlayer::StartStroke(engine::Engine& p_engine, const engine::Camera& p_camera,
                                                 double p_now, float p_reach, float p_seenRight)
{
    float reach = p_reach;
    if (m_liftedAt >= 0.0 && p_now - m_liftedAt < m_settings.liftSeconds)
        return {};
    std::optional<Need> need = FindNeed(p_engine);
    if (!need)
        return {};
    float start = std::max(need->x - 0.3f, m_view.x + 0.5f);
    // Close to the edge of what is seen the finger draws anyway rather than let a runner fall.
    if (reach - start < 2.0f)
        reach = std::min(p_seenRight, m_goalX + PAST_GOAL + 0.5f);
    if (std::min(reach, start + LONGEST_STROKE) - start < 2.0f)
        return {};
    m_reach = reach;
    // A runner below the path is picked up where it runs: the stroke climbs from its feet.
    m_capX = start;
    m_capY = std::max(std::min(PathHeight(start), need->feet + LINE_LIFT), m_floorTop + LINE_LIFT);
    // A line that ends just behind is carried on from its end, without a step and without a
    // gap: a runner dropping off the old line's end would hit the new one's tip side-on and
    // lose its speed, and the crowd behind would overtake it.
    if (std::optional<engine::Vec2> end = LineEnd(p_engine, start))
    {
        start = std::max(std::min(start, end->x), m_view.x + 0.5f);
        m_capX = start;
        m_capY = std::max(end->y, m_floorTop + LINE_LIFT);
    }
    engine::Vec2 point{start, StrokeHeight(start)};
    engine::Vec2 screen = p_camera.WorldToScreenPoint({point.x, point.y, 0.0f}).XY();
    engine::Rect pixels = p_camera.PixelRect();
    // The gauge and the pause button sit along the top: a touch there would not draw.
    if (!pixels.Contains(screen) || screen.y > pixels.y + pixels.height * 0.8f)
        return {};
    m_down = true;
    m_finger = point;
    m_fingerScreen = screen;
    m_strokeStart = start;
    ++m_strokes;
    return {{TouchAction::Phase::Down, screen, point}};
}

std::vector<TouchAction> AutoPlayer::Lift(const engine::Camera* p_camera)
{
    m_down = false;
    m_liftedAt = LastFrame();
    engine::Vec2 screen = m_fingerScreen;
    if (p_camera != nullptr)
        screen = p_camera->WorldToScreenPoint({m_finger.x, m_finger.y, 0.0f}).XY();
    return {{TouchAction::Phase::Up, screen, m_finger}};
}

void AutoPlayer::Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera,
                      double p_now)
{
    m_view = p_camera.WorldViewRect();
    if (Level* level = p_run.GetLevel())
    {
        m_goalX = level->GoalX();
        if (Floor* floor = level->m_Floor.Get())
            if (engine::Transform* solid = floor->m_SolidFloor.Get())
                m_floorTop = solid->Position().y + Floor::HEIGHT * 0.5f;
    }

    for (auto& [key, seen] : m_seen)
        seen.present = false;
    auto note = [&](Kind p_kind, engine::Vec2 p_position, bool p_active) -> Seen*
    {
        auto key = std::make_tuple(static_cast<int>(p_kind), Key(p_position.x), Key(p_position.y));
        auto it = m_seen.find(key);
        if (it == m_seen.end())
        {
            // Only what the camera shows is seen; a place off screen is unknown until it appears.
            if (!m_view.Contains(p_position))
                return nullptr;
            it = m_seen.emplace(key, Seen{p_kind, p_position, p_now}).first;
        }
        // A pod that pops with no runner near was set off by a bomb: it needs no line, and the
        // runner it releases is not one that got there.
        if (it->second.active && !p_active && p_kind == Kind::Pod &&
            (m_samples.empty() || m_samples.back().frontX < p_position.x - POPPED_FROM_AFAR))
            it->second.poppedFromAfar = true;
        it->second.active = p_active;
        it->second.present = true;
        return &it->second;
    };
    for (Pod* pod : p_engine.FindObjectsOfType<Pod>())
        note(Kind::Pod, pod->GetTransform().Position().XY(), pod->IsActive());
    // Every cell of a row keeps its own place, also once the row's head carries its body.
    for (PlatformRow* cell : p_engine.FindObjectsOfType<PlatformRow>())
        note(Kind::Block, cell->GetTransform().Position().XY(), true);
    for (Distraction* distraction : p_engine.FindObjectsOfType<Distraction>())
        note(Kind::Distraction, distraction->GetTransform().Position().XY(), true);
    for (IdolBomb* bomb : p_engine.FindObjectsOfType<IdolBomb>())
        note(Kind::Bomb, bomb->GetTransform().Position().XY(), !bomb->IsCollided());
    // Obstacles that bump, as tall as a post: a line into one would hold runners against it.
    for (engine::BoxCollider2D* box : p_engine.FindObjectsOfType<engine::BoxCollider2D>())
    {
        if (box->IsTrigger() || !box->GetGameObject().CompareTag("Collider"))
            continue;
        engine::Bounds bounds = box->GetBounds();
        if (bounds.Size().y <= POST_TALLEST)
            if (Seen* post = note(Kind::Post, bounds.center.XY(), true))
                post->size = bounds.Size().XY();
    }

    m_runners.clear();
    float front = -std::numeric_limits<float>::infinity();
    auto add = [&](Stickman* p_runner, bool p_lead)
    {
        if (p_runner == nullptr || p_runner->GetState() == Stickman::State::Stopped)
            return;
        Runner runner{p_runner->GetTransform().Position().XY(), {}, p_lead};
        if (auto* body = p_runner->GetComponent<engine::Rigidbody2D>())
            runner.velocity = body->Velocity();
        m_runners.push_back(runner);
        front = std::max(front, runner.position.x);
    };
    if (StickmenHandler* crowd = p_run.Stickmen())
    {
        add(crowd->Lead(), true);
        for (Stickman* runner : crowd->Stickmen())
            if (runner != crowd->Lead())
                add(runner, false);
    }
    m_samples.push_back({p_now, m_view.XMax(), front});
    if (m_runStart && static_cast<int>(m_runners.size()) > m_stats.busiestRunners)
    {
        m_stats.busiestRunners = static_cast<int>(m_runners.size());
        m_stats.busiestSeconds = p_now - *m_runStart;
    }
}

float AutoPlayer::KnownRight(double p_now) const
{
    // The eye sees all the time, not only at frames: between two frames the edge is where it
    // was on the way from one to the other. On uneven frames the edge then still moves on
    // every frame, as it does on steady ones.
    double seen = p_now - m_settings.reactionSeconds + 1e-9;
    float right = -std::numeric_limits<float>::infinity();
    for (size_t i = 0; i < m_samples.size(); ++i)
    {
        const Sample& sample = m_samples[i];
        if (sample.time > seen)
        {
            if (i > 0)
            {
                const Sample& before = m_samples[i - 1];
                double along = (seen - before.time) / (sample.time - before.time);
                right = std::max(right, before.viewRight + static_cast<float>(along) *
                                                               (sample.viewRight - before.viewRight));
            }
            break;
        }
        right = std::max(right, sample.viewRight);
    }
    return right;
}

bool AutoPlayer::OnSolid(float p_x, float p_height) const
{
    return std::any_of(m_features.begin(), m_features.end(),
                       [&](const Feature& p_feature)
                       {
                           return p_feature.solid && p_x >= p_feature.left + 0.2f &&
                                  p_x <= p_feature.right - 0.2f && std::abs(p_height - p_feature.top) < 0.05f;
                       });
}

std::vector<AutoPlayer::LinePoint> AutoPlayer::DrawnPoints(engine::Engine& p_engine)
{
    std::vector<LinePoint> points;
    for (WorldCanvas* canvas : p_engine.FindObjectsOfType<WorldCanvas>())
        for (Line* line : canvas->Lines())
        {
            const auto& positions = line->Points();
            const auto& lives = line->LifeTimes();
            float life = std::numeric_limits<float>::infinity();
            for (size_t i = positions.size(); i-- > 0;)
            {
                life = std::min(life, lives[i]);
                points.push_back({positions[i].x, positions[i].y, life});
            }
        }
    std::sort(points.begin(), points.end(),
              [](const LinePoint& p_a, const LinePoint& p_b) { return p_a.x < p_b.x; });
    return points;
}

float AutoPlayer::LineLife(const std::vector<LinePoint>& p_points, float p_x) const
{
    float height = PathHeight(p_x);
    if (OnSolid(p_x, height))
        return std::numeric_limits<float>::infinity();
    // The points within reach of p_x, and a little more: the test below decides.
    constexpr float REACH = 0.7f;
    auto point = std::lower_bound(p_points.begin(), p_points.end(), p_x - REACH - 0.05f,
                                  [](const LinePoint& p_point, float p_left) { return p_point.x < p_left; });
    float best = 0.0f;
    for (; point != p_points.end() && point->x <= p_x + REACH + 0.05f; ++point)
        if (point->y < height + 1.0f && point->y > height - 4.0f && std::abs(point->x - p_x) <= REACH)
            best = std::max(best, point->life);
    return best;
}

std::optional<engine::Vec2> AutoPlayer::LineEnd(engine::Engine& p_engine, float p_x) const
{
    std::optional<engine::Vec2> best;
    float bestX = p_x - 1.5f;
    ForEachPathPoint(p_engine, PathHeight(p_x),
                     [&](const auto& p_point, float p_life)
                     {
                         if (p_life > 0.1f && p_point.x >= bestX && p_point.x <= p_x + 0.3f)
                         {
                             bestX = p_point.x;
                             best = engine::Vec2{p_point.x, p_point.y};
                         }
                     });
    return best;
}

std::optional<AutoPlayer::Need> AutoPlayer::FindNeed(engine::Engine& p_engine) const
{
    std::optional<Need> need;
    float bestDue = 0.0f;
    std::vector<LinePoint> drawn = DrawnPoints(p_engine);
    for (const Runner& runner : m_runners)
    {
        // Beyond the goal the runners should fall; far below the floor nothing can catch them.
        if (runner.position.x > m_goalX + 1.0f || runner.position.y < m_floorTop - 1.5f)
            continue;
        // A runner falling well below the path is lost: chasing it would draw through blocks.
        if (runner.position.y - FEET_BELOW < PathHeight(runner.position.x) - LOST_BELOW)
            continue;
        // The floor carries the lead: it needs a line only on its way up or near a place.
        if (runner.lead && runner.position.y - FEET_BELOW < m_floorTop + 0.04f &&
            !PlaceAhead(runner.position.x))
            continue;
        float speed = std::max(runner.velocity.x, SLOWEST);
        float calm = runner.lead && runner.position.y - FEET_BELOW < m_floorTop + 0.04f ? LEAD_CALM : 0.0f;
        for (float ahead = -0.5f; ahead <= AHEAD; ahead += 0.5f)
        {
            float x = runner.position.x + ahead;
            if (x > m_goalX + PAST_GOAL)
                break;
            float wanted = std::max(ahead, 0.0f) / speed + SPARE_LIFE;
            float life = LineLife(drawn, x);
            if (life < wanted)
            {
                // The runner that will run out of line soonest is served first: when it gets
                // there, or when the line still there goes.
                float due = std::max(std::max(ahead, 0.0f) / speed, std::max(life, 0.0f)) + calm;
                if (!need || due < bestDue)
                {
                    need = Need{x, runner.position.y - FEET_BELOW};
                    bestDue = due;
                }
                break;
            }
        }
    }
    return need;
}

bool AutoPlayer::PlaceAhead(float p_x) const
{
    for (const Feature& feature : m_features)
        if (feature.right >= p_x && feature.left - p_x <= LEAD_AHEAD)
            return true;
    for (const auto& [key, seen] : m_seen)
        if (seen.kind == Kind::Pod && seen.active && seen.present && seen.position.x >= p_x - 0.5f &&
            seen.position.x - p_x <= LEAD_AHEAD)
            return true;
    return false;
}

AutoPlayer::Stats AutoPlayer::GetStats() const
{
    Stats stats = m_stats;
    stats.strokes = m_strokes;
    if (!m_runStart)
        return stats;
    double firstReach = std::numeric_limits<double>::infinity();
    for (const auto& entry : m_seen)
    {
        const auto& seen = entry.second; // a plain reference: clang 14 cannot capture bindings
        if ((seen.kind != Kind::Pod && seen.kind != Kind::Block) || seen.poppedFromAfar)
            continue;
        // A block is a place only when runners must climb it: it lies low on their way.
        if (seen.kind == Kind::Block && seen.position.y - HALF_CELL >= m_floorTop + HEADROOM)
            continue;
        auto reached = std::find_if(m_samples.begin(), m_samples.end(),
                                    [&](const Sample& p_sample) {
                                        return p_sample.time >= *m_runStart &&
                                               p_sample.frontX >= seen.position.x - HALF_CELL;
                                    });
        if (reached == m_samples.end())
            continue;
        if (reached->time - seen.firstSeen < stats.shortestWarningSeconds)
        {
            stats.shortestWarningSeconds = reached->time - seen.firstSeen;
            stats.shortestWarningPlace = seen.position;
        }
        firstReach = std::min(firstReach, reached->time);
    }
    if (std::isfinite(firstReach))
        stats.runUpSeconds = firstReach - *m_runStart;
    return stats;
}

} // namespace game

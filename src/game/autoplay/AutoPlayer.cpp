#include "game/autoplay/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/drawing/Line.h"
#include "game/drawing/WorldCanvas.h"
#include "game/level/Level.h"
#include "game/level/Pod.h"
#include "game/context/Run.h"
#include "game/level/Distraction.h"
#include "game/level/Floor.h"
#include "game/level/IdolBomb.h"
#include "game/level/PlatformRow.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game
{

namespace
{
// Half the side of a level block.
constexpr float HALF_CELL = 0.75f;
// Height of a drawn line above the surface it lies on: runners land on it, not in the surface.
constexpr float LINE_LIFT = 0.08f;
// Runners pass under a block whose underside is at least this far above the floor.
constexpr float HEADROOM = 1.6f;
// A pod this far above a block's top is reached by running on the block.
constexpr float POD_REACH = 2.5f;
// Feet this far below a pod's centre touch it.
constexpr float POD_FEET = 0.7f;
// Rise per unit run of the path on its way up to a block or a pod.
constexpr float SLOPE = 0.5f;
// A stroke that is late for a place climbs steeper: going up, runners hold to the line.
constexpr float SLOPE_LATE = 1.5f;
// Fall per unit run beyond a place: runners that fly off the bend land on the line further on.
constexpr float SLOPE_DOWN = 1.0f;
// Gaps up to this wide between two places are bridged straight.
constexpr float BRIDGE_GAP = 8.0f;
// Half the width of the stretch the path keeps level under a pod.
constexpr float POD_HALF = 0.2f;
// How far ahead of each runner the line must already lie, and with how much life to spare.
constexpr float AHEAD = 8.0f;
constexpr float SPARE_LIFE = 0.8f;
// Slowest speed assumed for a runner when judging how long it needs a line.
constexpr float SLOWEST = 5.0f;
// Longest stroke: a finger that is busy far ahead cannot renew a line behind.
constexpr float LONGEST_STROKE = 36.0f;
// Past the goal the released runners are meant to fall, which ends the run.
constexpr float PAST_GOAL = 2.5f;
constexpr float REFERENCE_WIDTH = 1280.0f;
// From a runner's position down to its feet.
constexpr float FEET_BELOW = 0.4f;
// Feet this far below the path: the runner has fallen and is let go.
constexpr float LOST_BELOW = 1.5f;
// Seconds of grace for a lead on the floor: it does not fall, the runners on lines come first.
constexpr float LEAD_CALM = 1.0f;
// The finger stays this far behind the right edge of what it has seen: a block that comes on
// screen there still leaves room to climb to it.
constexpr float EDGE_ROOM = 16.0f;
// The lead runs on the floor until a place is this near; then the crowd goes up on lines.
constexpr float LEAD_AHEAD = 10.0f;
// A pod that pops while every runner is further away than this was popped by a bomb.
constexpr float POPPED_FROM_AFAR = 2.0f;
// Room a runner needs under a post; an obstacle taller than a post is a wall, not in the way.
constexpr float POST_ROOM = 1.0f;
constexpr float POST_TALLEST = 4.0f;
constexpr float POST_APRON = 1.5f;

int Key(float p_value)
{
    return static_cast<int>(std::lround(p_value * 4.0f));
}

// Calls p_visit(point, life) for every drawn point in the band a path at p_height can stand on,
// newest first. A point goes when any newer one expires: its life is the least of those after it.
template <typename Visit>
void ForEachPathPoint(engine::Engine& p_engine, float p_height, Visit&& p_visit)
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

std::vector<TouchAction> AutoPlayer::Play(engine::Engine& p_engine, const engine::Camera& p_camera, double p_now,
                                          double p_frame)
{
    if (!m_runStart)
        m_runStart = p_now;
    Plan(p_now);

    float screenWidth = p_camera.PixelRect().width;
    float seenRight = std::min(KnownRight(p_now) - 0.3f, m_view.XMax() - 0.6f);
    float reach = std::min(seenRight - EDGE_ROOM, m_goalX + PAST_GOAL + 0.5f);
    if (m_down)
    {
        float end = std::min(std::max(reach, m_reach), m_strokeStart + LONGEST_STROKE);
        if (m_finger.x >= end)
            return Lift(&p_camera);
        // A finger moves on between frames: a long frame carries several of its moves, each no
        // longer than a steady frame's, as the platform sends them.
        int moves = MovesInFrame(p_frame);
        float pixels = m_settings.fingerPixelsPerSecond * static_cast<float>(p_frame / moves) * screenWidth / REFERENCE_WIDTH;
        float step = pixels / std::max(p_camera.PixelsPerUnit(), 1e-3f);
        std::vector<TouchAction> actions;
        for (int move = 0; move < moves && m_finger.x < end; ++move)
        {
            float rise = (StrokeHeight(m_finger.x + 0.1f) - StrokeHeight(m_finger.x)) / 0.1f;
            float x = std::min(m_finger.x + step / std::sqrt(1.0f + rise * rise), end);
            engine::Vec2 next{x, StrokeHeight(x)};
            // The stroke climbs and falls from where the finger is: a place that comes on screen
            // mid-stroke bends it, never into a wall.
            next.y = std::clamp(next.y, m_finger.y - SLOPE_DOWN * (x - m_finger.x), m_finger.y + SLOPE_LATE * (x - m_finger.x));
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

    if (m_liftedAt >= 0.0 && p_now - m_liftedAt < m_settings.liftSeconds)
        return {};
    std::optional<Need> need = FindNeed(p_engine);
    if (!need)
        return {};
    float start = std::max(need->x - 0.3f, m_view.x + 0.5f);
    // Close to the edge of what is seen the finger draws anyway rather than let a runner fall.
    if (reach - start < 2.0f)
        reach = std::min(seenRight, m_goalX + PAST_GOAL + 0.5f);
    if (std::min(reach, start + LONGEST_STROKE) - start < 2.0f)
        return {};
    m_reach = reach;
    // A runner below the path is picked up where it runs: the stroke climbs from its feet.
    m_capX = start;
    m_capY = std::max(std::min(PathHeight(start), need->feet + LINE_LIFT), m_floorTop + LINE_LIFT);
    // A line that ends just behind is carried on from its end, without a step.
    if (std::optional<float> end = LineEnd(p_engine, start))
        m_capY = std::max(*end, m_floorTop + LINE_LIFT);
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

void AutoPlayer::Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera, double p_now)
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
    auto note = [&](Kind p_kind, engine::Vec2 p_position, bool p_active) -> Seen* {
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
    auto add = [&](Stickman* p_runner, bool p_lead) {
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
                right = std::max(right, before.viewRight + static_cast<float>(along) * (sample.viewRight - before.viewRight));
            }
            break;
        }
        right = std::max(right, sample.viewRight);
    }
    return right;
}

void AutoPlayer::Plan(double p_now)
{
    auto known = [&](const Seen& p_seen) {
        return p_seen.present && p_seen.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9;
    };
    std::vector<engine::Vec2> blocks;
    std::vector<engine::Vec2> pods;
    m_posts.clear();
    for (const auto& [key, seen] : m_seen)
    {
        if (!known(seen))
            continue;
        if (seen.kind == Kind::Block)
            blocks.push_back(seen.position);
        else if (seen.kind == Kind::Pod && seen.active)
            pods.push_back(seen.position);
        else if (seen.kind == Kind::Post)
            m_posts.push_back({seen.position.x - seen.size.x * 0.5f, seen.position.x + seen.size.x * 0.5f,
                               seen.position.y - seen.size.y * 0.5f, seen.position.y + seen.size.y * 0.5f});
    }
    std::sort(blocks.begin(), blocks.end(), [](engine::Vec2 p_a, engine::Vec2 p_b) {
        return Key(p_a.y) != Key(p_b.y) ? p_a.y < p_b.y : p_a.x < p_b.x;
    });

    // Rows of touching blocks, each with its top and underside.
    struct Row
    {
        float left, right, top, bottom;
        bool used = false;
    };
    std::vector<Row> rows;
    for (engine::Vec2 block : blocks)
    {
        if (!rows.empty() && Key(rows.back().top - HALF_CELL) == Key(block.y) &&
            block.x - HALF_CELL - rows.back().right < 0.3f)
        {
            rows.back().right = block.x + HALF_CELL;
            continue;
        }
        rows.push_back({block.x - HALF_CELL, block.x + HALF_CELL, block.y + HALF_CELL, block.y - HALF_CELL});
    }

    m_features.clear();
    for (Row& row : rows)
    {
        bool low = row.bottom < m_floorTop + HEADROOM;
        bool podOnTop = std::any_of(pods.begin(), pods.end(), [&](engine::Vec2 p_pod) {
            return p_pod.x >= row.left - 0.3f && p_pod.x <= row.right + 0.3f && p_pod.y >= row.top &&
                   p_pod.y <= row.top + POD_REACH;
        });
        if (low || podOnTop)
        {
            row.used = true;
            m_features.push_back({row.left, row.right, row.top + LINE_LIFT, true});
        }
    }
    for (engine::Vec2 pod : pods)
    {
        float feet = pod.y - POD_FEET;
        if (feet > m_floorTop + LINE_LIFT + 0.3f)
            m_features.push_back({pod.x - POD_HALF, pod.x + POD_HALF, feet, false});
    }
    // A row the path would run into is climbed too, so runners never meet a block's side.
    for (int pass = 0; pass < 2; ++pass)
        for (Row& row : rows)
        {
            if (row.used)
                continue;
            float highest = std::max({PathHeight(row.left), PathHeight(row.right), PathHeight((row.left + row.right) * 0.5f)});
            if (highest > row.bottom - 1.0f && highest < row.top + 0.5f)
            {
                row.used = true;
                m_features.push_back({row.left, row.right, row.top + LINE_LIFT, true});
            }
        }
    // A short gap between two places is bridged straight: a dip at line speed throws runners.
    m_bridges.clear();
    for (const Feature& from : m_features)
    {
        const Feature* next = nullptr;
        for (const Feature& to : m_features)
            if (to.left > from.right && to.left - from.right <= BRIDGE_GAP && (next == nullptr || to.left < next->left))
                next = &to;
        if (next != nullptr)
            m_bridges.push_back({from.right, next->left, from.top, next->top});
    }
}

float AutoPlayer::StrokeHeight(float p_x) const
{
    return std::min(PathHeight(p_x), m_capY + SLOPE_LATE * std::max(p_x - m_capX, 0.0f));
}

float AutoPlayer::PathHeight(float p_x) const
{
    float height = m_floorTop + LINE_LIFT;
    for (const Feature& feature : m_features)
    {
        float rise = p_x < feature.left ? SLOPE * (feature.left - p_x) : p_x > feature.right ? SLOPE_DOWN * (p_x - feature.right) : 0.0f;
        height = std::max(height, feature.top - rise);
    }
    for (const Bridge& bridge : m_bridges)
        if (p_x >= bridge.left && p_x <= bridge.right)
            height = std::max(height, bridge.leftTop + (bridge.rightTop - bridge.leftTop) * (p_x - bridge.left) / (bridge.right - bridge.left));
    // A path that would run into a post dips under it, falling to it and climbing away as
    // steeply as runners follow. The dip is wider than the post by more than a finger's move
    // in a frame, so that the line drawn between two of its points keeps under it too.
    for (const Post& post : m_posts)
    {
        float under = post.bottom - POST_ROOM;
        float left = post.left - POST_APRON;
        float right = post.right + POST_APRON;
        float beside = p_x < left ? left - p_x : p_x > right ? p_x - right : 0.0f;
        if (height > under && height < post.top + POST_ROOM)
            height = std::min(height, under + SLOPE_DOWN * beside);
    }
    return height;
}

bool AutoPlayer::OnSolid(float p_x, float p_height) const
{
    return std::any_of(m_features.begin(), m_features.end(), [&](const Feature& p_feature) {
        return p_feature.solid && p_x >= p_feature.left + 0.2f && p_x <= p_feature.right - 0.2f &&
               std::abs(p_height - p_feature.top) < 0.05f;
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
    std::sort(points.begin(), points.end(), [](const LinePoint& p_a, const LinePoint& p_b) { return p_a.x < p_b.x; });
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

std::optional<float> AutoPlayer::LineEnd(engine::Engine& p_engine, float p_x) const
{
    std::optional<float> best;
    float bestX = p_x - 1.5f;
    ForEachPathPoint(p_engine, PathHeight(p_x), [&](const auto& p_point, float p_life) {
        if (p_life > 0.1f && p_point.x >= bestX && p_point.x <= p_x + 0.3f)
        {
            bestX = p_point.x;
            best = p_point.y;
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
        if (runner.lead && runner.position.y - FEET_BELOW < m_floorTop + 0.04f && !PlaceAhead(runner.position.x))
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
        auto reached = std::find_if(m_samples.begin(), m_samples.end(), [&](const Sample& p_sample) {
            return p_sample.time >= *m_runStart && p_sample.frontX >= seen.position.x - HALF_CELL;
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

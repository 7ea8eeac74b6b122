#include "game/autoplay/RoughPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/drawing/Line.h"
#include "game/drawing/WorldCanvas.h"
#include "game/level/Level.h"
#include "game/level/Pod.h"
#include "game/context/Run.h"
#include "game/level/Floor.h"
#include "game/level/PlatformRow.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game
{

namespace
{
constexpr float CELL = 1.5f;
constexpr float HALF_CELL = CELL * 0.5f;
// A stretch of floor ahead shorter than this is left until more of it is in sight.
constexpr float SHORTEST_PIECE = 10.0f;
// Shorter than this, a stroke is not worth drawing.
constexpr float SHORTEST_STROKE = 1.0f;
// The screen stands still when its view moved no more than this in this time.
constexpr double STILL_SECONDS = 1.0;
constexpr float STILL_UNITS = 1.5f;
// A line over spikes passes at least this high over their top: the runners on it clear them.
constexpr float SPIKE_CLEARANCE = 0.9f;
// The share of the screen's width, from its left, that the runners keep to: the camera leads them.
constexpr float RUNNERS_SHARE = 0.25f;
// A line lower over the floor than this leaves the lead touching the floor, held to its speed.
constexpr float FLOOR_ROOM = 0.12f;
// The finger starts no nearer than this to the left edge of the view.
constexpr float LEFT_ROOM = 0.8f;
// How far a straight-ish line bows, as a share of its length, at most either way.
constexpr float BOW = 0.04f;
// The hand's tremor across the line, in world units, at most either way.
constexpr float TREMOR = 0.05f;
// Each stroke is drawn this much faster or slower than the mean speed, at most.
constexpr float SPEED_SPREAD = 0.33f;
constexpr float REFERENCE_WIDTH = 1280.0f;

std::pair<int, int> Key(engine::Vec2 p_position)
{
    return {static_cast<int>(std::lround(p_position.x * 4.0f)), static_cast<int>(std::lround(p_position.y * 4.0f))};
}

float Length(engine::Vec2 p_vector)
{
    return std::sqrt(p_vector.x * p_vector.x + p_vector.y * p_vector.y);
}
} // namespace

RoughPlayer::RoughPlayer(std::uint32_t p_seed, const Settings& p_settings) : m_settings(p_settings), m_random(p_seed)
{
    DrawPieceSizes();
}

void RoughPlayer::DrawPieceSizes()
{
    m_piece.trigger = Uniform(0.55f, 0.75f);
    m_piece.length = Uniform(12.0f, 18.0f);
    m_piece.room = Uniform(1.5f, 4.0f);
}

float RoughPlayer::Uniform(float p_low, float p_high)
{
    // The generator's sequence is fixed by the standard; this mapping keeps the numbers drawn
    // from it the same on every standard library.
    double unit = static_cast<double>(m_random() >> 8) / static_cast<double>(1u << 24);
    return p_low + static_cast<float>(unit) * (p_high - p_low);
}

std::vector<TouchAction> RoughPlayer::Release(const engine::Camera* p_camera)
{
    return m_down ? Lift(p_camera) : std::vector<TouchAction>{};
}

std::vector<TouchAction> RoughPlayer::Play(engine::Engine&, const engine::Camera& p_camera, double p_now, double p_frame)
{
    if (m_down)
        return Draw(p_camera, p_frame);
    if (!m_stroke)
        PlanNext(p_now);
    if (!m_stroke || p_now < m_stroke->due)
        return {};

    // The finger lifts, moves over to the start and touches down.
    std::vector<engine::Vec2>& points = m_stroke->points;
    float left = m_view.x + LEFT_ROOM;
    if (points.front().x < left)
    {
        // The start has gone off screen: the line begins at the left edge instead.
        auto after = std::find_if(points.begin(), points.end(), [&](engine::Vec2 p_point) { return p_point.x >= left; });
        if (after == points.end() || after == points.begin())
        {
            m_stroke.reset();
            return {};
        }
        engine::Vec2 a = *(after - 1);
        engine::Vec2 b = *after;
        float t = (left - a.x) / std::max(b.x - a.x, 1e-4f);
        engine::Vec2 start{left, a.y + (b.y - a.y) * t};
        points.erase(points.begin(), after);
        points.insert(points.begin(), start);
        if (Length(points.back() - points.front()) < SHORTEST_STROKE)
        {
            m_stroke.reset();
            return {};
        }
    }
    engine::Vec2 screen = p_camera.WorldToScreenPoint({points.front().x, points.front().y, 0.0f}).XY();
    engine::Rect pixels = p_camera.PixelRect();
    float pixelsPerSecond = m_settings.fingerPixelsPerSecond * pixels.width / REFERENCE_WIDTH;
    if (m_liftedAt >= 0.0)
    {
        double travel = Length(screen - m_fingerScreen) / (2.0 * pixelsPerSecond);
        if (p_now - m_liftedAt < m_settings.liftSeconds + travel)
            return {};
    }
    // The gauge and the pause button sit along the top: a touch there would not draw.
    if (!pixels.Contains(screen) || screen.y > pixels.y + pixels.height * 0.8f)
    {
        m_stroke.reset();
        return {};
    }
    m_stroke->unitsPerSecond *= pixelsPerSecond / std::max(p_camera.PixelsPerUnit(), 1e-3f);
    m_down = true;
    m_finger = points.front();
    m_fingerScreen = screen;
    ++m_strokes;
    return {{TouchAction::Phase::Down, screen, m_finger}};
}

std::vector<TouchAction> RoughPlayer::Draw(const engine::Camera& p_camera, double p_frame)
{
    Stroke& stroke = *m_stroke;
    float total = StrokeLength(stroke);
    if (stroke.travelled >= total)
        return Lift(&p_camera);
    // A long frame carries several of the finger's moves, each no longer than a steady frame's.
    int moves = MovesInFrame(p_frame);
    std::vector<TouchAction> actions;
    for (int move = 0; move < moves && stroke.travelled < total; ++move)
    {
        stroke.travelled = std::min(total, stroke.travelled + stroke.unitsPerSecond * static_cast<float>(p_frame / moves));
        // The point that far along the line, shaken a little across it.
        float along = stroke.travelled;
        engine::Vec2 point = stroke.points.back();
        for (size_t i = 1; i < stroke.points.size(); ++i)
        {
            engine::Vec2 a = stroke.points[i - 1];
            engine::Vec2 b = stroke.points[i];
            float piece = Length(b - a);
            if (along <= piece)
            {
                float t = piece > 0.0f ? along / piece : 1.0f;
                point = {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
                break;
            }
            along -= piece;
        }
        point.y = std::max(point.y + Uniform(-TREMOR, TREMOR), m_floorTop + FLOOR_ROOM);
        engine::Vec2 screen = p_camera.WorldToScreenPoint({point.x, point.y, 0.0f}).XY();
        if (!p_camera.PixelRect().Contains(screen))
        {
            std::vector<TouchAction> lift = Lift(&p_camera);
            actions.insert(actions.end(), lift.begin(), lift.end());
            return actions;
        }
        m_finger = point;
        m_fingerScreen = screen;
        actions.push_back({TouchAction::Phase::Move, screen, point});
    }
    return actions;
}

std::vector<TouchAction> RoughPlayer::Lift(const engine::Camera* p_camera)
{
    // A stroke cut short (by the bomb's pause, or at the edge of the screen) is carried on
    // later from where the finger lifted.
    if (m_stroke && m_stroke->travelled < StrokeLength(*m_stroke) - 0.5f)
    {
        m_courseX = m_finger.x;
        m_courseY = m_finger.y;
        m_ground = Ground::Line;
        m_courseDone = false;
    }
    m_down = false;
    m_stroke.reset();
    m_liftedAt = LastFrame();
    engine::Vec2 screen = m_fingerScreen;
    if (p_camera != nullptr)
        screen = p_camera->WorldToScreenPoint({m_finger.x, m_finger.y, 0.0f}).XY();
    m_fingerScreen = screen;
    return {{TouchAction::Phase::Up, screen, m_finger}};
}

void RoughPlayer::Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera, double p_now)
{
    m_view = p_camera.WorldViewRect();
    if (Level* level = p_run.GetLevel())
    {
        m_goalX = level->GoalX();
        if (Floor* floor = level->m_Floor.Get())
            if (engine::Transform* solid = floor->m_SolidFloor.Get())
                m_floorTop = solid->Position().y + Floor::HEIGHT * 0.5f;
    }
    auto note = [&](std::map<std::pair<int, int>, Seen>& p_places, engine::Vec2 p_position) {
        auto it = p_places.find(Key(p_position));
        if (it == p_places.end())
        {
            // Only what the camera shows is seen.
            if (!m_view.Contains(p_position))
                return;
            it = p_places.emplace(Key(p_position), Seen{p_position, p_now}).first;
        }
        it->second.present = true;
    };
    for (auto& [key, cell] : m_cells)
        cell.present = false;
    for (PlatformRow* cell : p_engine.FindObjectsOfType<PlatformRow>())
        note(m_cells, cell->GetTransform().Position().XY());
    for (Pod* pod : p_engine.FindObjectsOfType<Pod>())
        note(m_pods, pod->GetTransform().Position().XY());
    // Spikes: small deadly boxes ("Start" that is no floor); the level's ceiling is one too.
    for (auto& [key, hazard] : m_hazards)
        hazard.present = false;
    for (engine::BoxCollider2D* box : p_engine.FindObjectsOfType<engine::BoxCollider2D>())
    {
        const engine::GameObject& object = box->GetGameObject();
        if (!object.CompareTag("Start") || object.GetComponent<Floor>() != nullptr)
            continue;
        engine::Bounds bounds = box->GetBounds();
        if (bounds.extents.x > 2.0f * CELL)
            continue;
        engine::Vec2 centre = bounds.center.XY();
        note(m_hazards, centre);
        m_hazardBoxes[Key(centre)] = {bounds.Min().x, bounds.Min().y, bounds.extents.x * 2.0f, bounds.extents.y * 2.0f};
    }
    m_viewRights.emplace_back(p_now, m_view.XMax());
    m_linePoints.clear();
    for (WorldCanvas* canvas : p_engine.FindObjectsOfType<WorldCanvas>())
        for (Line* line : canvas->Lines())
            for (const engine::Vec3& point : line->Points())
                if (m_view.Contains(point.XY()))
                    m_linePoints.push_back(point.XY());
}

float RoughPlayer::StrokeLength(const Stroke& p_stroke)
{
    float total = 0.0f;
    for (size_t i = 1; i < p_stroke.points.size(); ++i)
        total += Length(p_stroke.points[i] - p_stroke.points[i - 1]);
    return total;
}

float RoughPlayer::KnownRight(double p_now)
{
    // The samples come in time order: those old enough to be known are folded in once.
    for (; m_knownSamples < m_viewRights.size(); ++m_knownSamples)
    {
        const auto& [time, edge] = m_viewRights[m_knownSamples];
        if (time > p_now - m_settings.reactionSeconds + 1e-9)
            break;
        m_knownRight = std::max(m_knownRight, edge);
    }
    return m_knownRight;
}

std::vector<engine::Rect> RoughPlayer::KnownHazards(double p_now) const
{
    std::vector<engine::Rect> hazards;
    for (const auto& [key, hazard] : m_hazards)
        if (hazard.present && hazard.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9)
            hazards.push_back(m_hazardBoxes.at(key));
    return hazards;
}

std::vector<RoughPlayer::Row> RoughPlayer::KnownRows(double p_now) const
{
    // A cell with spikes on it carries no one: the row is two rows with a gap between.
    std::vector<engine::Rect> hazards = KnownHazards(p_now);
    auto spiked = [&](engine::Vec2 p_cell) {
        return std::any_of(hazards.begin(), hazards.end(), [&](const engine::Rect& p_box) {
            float top = p_cell.y + HALF_CELL;
            return p_box.Center().x > p_cell.x - HALF_CELL && p_box.Center().x < p_cell.x + HALF_CELL &&
                   p_box.y > top - 0.5f && p_box.y < top + 1.0f;
        });
    };
    std::vector<engine::Vec2> cells;
    for (const auto& [key, cell] : m_cells)
        if (cell.present && cell.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9 && !spiked(cell.position))
            cells.push_back(cell.position);
    std::sort(cells.begin(), cells.end(), [](engine::Vec2 p_a, engine::Vec2 p_b) {
        return Key(p_a).second != Key(p_b).second ? p_a.y < p_b.y : p_a.x < p_b.x;
    });
    std::vector<Row> rows;
    for (engine::Vec2 cell : cells)
    {
        if (!rows.empty() && Key({0.0f, rows.back().top - HALF_CELL}).second == Key(cell).second &&
            cell.x - HALF_CELL - rows.back().right < 0.3f)
            rows.back().right = cell.x + HALF_CELL;
        else
            rows.push_back({cell.x - HALF_CELL, cell.x + HALF_CELL, cell.y + HALF_CELL});
    }
    return rows;
}

bool RoughPlayer::PlanAgain(double p_now)
{
    // The camera keeps the runners in the left part of the screen: a gap that begins right of
    // there is still ahead of them. While the screen stands still (a distraction holds them),
    // so is a gap they stand over.
    auto since = std::find_if(m_viewRights.rbegin(), m_viewRights.rend(),
                              [&](const auto& p_sample) { return p_sample.first <= p_now - STILL_SECONDS; });
    bool still = since != m_viewRights.rend() && m_view.XMax() - since->second <= STILL_UNITS;
    float runners = m_view.x + m_view.width * RUNNERS_SHARE;
    for (Drawn& drawn : m_drawn)
    {
        if (drawn.again || !(drawn.from.x > runners || (still && drawn.to.x > runners)))
            continue;
        // Where the runners step on it, or the left edge of the screen.
        float x = std::max(drawn.from.x, m_view.x + LEFT_ROOM) + 0.5f;
        float t = (x - drawn.from.x) / std::max(drawn.to.x - drawn.from.x, 1e-3f);
        float y = drawn.from.y + (drawn.to.y - drawn.from.y) * std::clamp(t, 0.0f, 1.0f);
        bool there = std::any_of(m_linePoints.begin(), m_linePoints.end(), [&](engine::Vec2 p_point) {
            return std::abs(p_point.x - x) < 1.0f && std::abs(p_point.y - y) < 1.0f;
        });
        if (there)
        {
            drawn.goneSince = -1.0;
            continue;
        }
        if (drawn.goneSince < 0.0)
            drawn.goneSince = p_now;
        if (p_now - drawn.goneSince < m_settings.reactionSeconds)
            continue;
        drawn.again = true;
        engine::Vec2 to = drawn.to; // Plan adds to m_drawn
        size_t count = m_drawn.size();
        PlanOver({x - 0.5f, std::max(y + Uniform(-0.15f, 0.15f), m_floorTop + FLOOR_ROOM)},
                 {std::min(to.x + Uniform(-0.3f, 0.3f), m_view.XMax() - 1.0f), to.y + Uniform(-0.1f, 0.1f)}, p_now, false);
        if (m_drawn.size() > count)
            m_drawn.back().again = true;
        return m_stroke.has_value();
    }
    return false;
}

void RoughPlayer::PlanNext(double p_now)
{
    if (PlanAgain(p_now) || m_courseDone)
        return;
    float right = KnownRight(p_now);
    if (!std::isfinite(right))
        return;
    std::vector<Row> rows = KnownRows(p_now);
    if (!m_courseX)
    {
        // The course begins at the first pod in sight: the runners come out of the pods.
        std::optional<engine::Vec2> first;
        for (const auto& [key, pod] : m_pods)
            if (pod.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9 && (!first || pod.position.x < first->x))
                first = pod.position;
        if (!first)
            return;
        for (const Row& row : rows)
            if (first->x >= row.left - 0.3f && first->x <= row.right + 0.3f && first->y >= row.top - 0.3f &&
                first->y <= row.top + 2.0f * CELL)
            {
                m_courseX = row.left;
                m_courseY = row.top;
                m_ground = Ground::Row;
            }
        if (!m_courseX)
        {
            m_courseX = first->x - Uniform(1.5f, 4.0f);
            m_courseY = m_floorTop;
            m_ground = Ground::Floor;
        }
    }

    for (int step = 0; step < 16; ++step)
    {
        float x = *m_courseX;
        bool goalSeen = m_goalX <= right - 0.5f;
        if (goalSeen && x >= m_goalX - 0.5f)
        {
            m_courseDone = true;
            return;
        }
        const Row* on = nullptr;
        if (m_ground == Ground::Row)
            for (const Row& row : rows)
                if (std::abs(row.top - m_courseY) < 0.05f && x >= row.left - 0.3f && x <= row.right + 0.01f)
                    on = &row;
        if (on != nullptr)
        {
            // Along the row to its end, once the end is in sight.
            if (on->right + HALF_CELL > right)
                return;
            if (on->right > x)
            {
                m_courseX = on->right;
                continue;
            }
        }
        const Row* next = nullptr;
        for (const Row& row : rows)
            if (&row != on && row.left > x - 0.05f &&
                (next == nullptr || row.left < next->left || (row.left == next->left && row.top < next->top)))
                next = &row;

        // Where the runners step on the line: on the floor, off a row's end, or where the line
        // before ends.
        auto from = [&]() -> engine::Vec2 {
            switch (m_ground)
            {
            // Touched down on the floor: low enough that the lead runs onto the line.
            case Ground::Floor: return {x, m_floorTop + Uniform(FLOOR_ROOM, 0.25f)};
            // Low enough over the row that the runners step onto it rather than under it.
            case Ground::Row: return {x - Uniform(0.4f, 2.0f), m_courseY + Uniform(-0.15f, 0.25f)};
            case Ground::Line: break;
            }
            return {x - Uniform(0.3f, 1.0f), std::max(m_courseY + Uniform(-0.3f, 0.0f), m_floorTop + FLOOR_ROOM)};
        };
        if (goalSeen && (next == nullptr || m_goalX < next->left))
        {
            engine::Vec2 start = from();
            Plan(start, {m_goalX + Uniform(0.5f, 2.5f), m_floorTop + Uniform(0.3f, 1.2f)}, p_now);
            m_courseDone = true;
            return;
        }
        if (next != nullptr)
        {
            // A row just beside and no higher: the runners drop onto it by themselves.
            if (m_ground == Ground::Row && next->left - x < 0.6f && next->top <= m_courseY + 0.3f)
            {
                m_courseX = next->left;
                m_courseY = next->top;
                continue;
            }
            engine::Vec2 start = from();
            // Aimed to pass a little over the row's near corner: a line below it runs the
            // runners into the row's side.
            engine::Vec2 corner{next->left, next->top + Uniform(0.15f, 0.8f)};
            engine::Vec2 end{next->left + Uniform(-0.6f, 1.2f), corner.y};
            if (corner.x - start.x > 0.5f)
                end.y = corner.y + (corner.y - start.y) / (corner.x - start.x) * (end.x - corner.x);
            end.y = std::max(end.y, next->top - 0.2f);
            PlanOver(start, end, p_now, true);
            m_courseX = std::max(end.x, next->left);
            m_courseY = next->top;
            m_ground = Ground::Row;
            return;
        }
        // Nothing to aim at in sight yet: a stretch of floor. It is drawn piece by piece, a piece
        // once the line before has come well into the screen (where the runners are), as far as
        // is seen.
        if (x > m_view.x + m_view.width * m_piece.trigger)
            return;
        float end = std::min(right - m_piece.room, x + m_piece.length);
        if (end - x < SHORTEST_PIECE)
            return;
        DrawPieceSizes();
        engine::Vec2 start = from();
        // Along the floor the line rises a little off it: a line drawn along the floor lies
        // over it, where the pods that hover above the floor meet the runners it lifts.
        float height = m_ground == Ground::Floor ? m_floorTop + Uniform(0.15f, 0.45f) : m_courseY + Uniform(-0.4f, 0.2f);
        Plan(start, {end, height}, p_now);
        m_courseX = end;
        m_courseY = height;
        m_ground = Ground::Line;
        return;
    }
}

void RoughPlayer::Plan(engine::Vec2 p_from, engine::Vec2 p_to, double p_now, bool p_bowUp)
{
    Plan(std::vector<engine::Vec2>{p_from, p_to}, p_now, p_bowUp);
}

void RoughPlayer::Plan(const std::vector<engine::Vec2>& p_through, double p_now, bool p_bowUp)
{
    Stroke stroke;
    for (size_t k = 1; k < p_through.size(); ++k)
    {
        engine::Vec2 from = p_through[k - 1];
        engine::Vec2 along = p_through[k] - from;
        float length = Length(along);
        if (length < 1e-3f)
            continue;
        // Straight-ish: a slight bow one way or the other.
        float bow = Uniform(-BOW, BOW) * length;
        if (p_bowUp)
            bow = std::abs(bow);
        engine::Vec2 across{-along.y / length, along.x / length};
        int pieces = std::max(2, static_cast<int>(length / 0.5f));
        for (int i = stroke.points.empty() ? 0 : 1; i <= pieces; ++i)
        {
            float t = static_cast<float>(i) / static_cast<float>(pieces);
            float sag = bow * 4.0f * t * (1.0f - t);
            stroke.points.push_back({from.x + along.x * t + across.x * sag, from.y + along.y * t + across.y * sag});
        }
    }
    if (stroke.points.size() < 2 || StrokeLength(stroke) < SHORTEST_STROKE)
        return;
    stroke.due = p_now + Uniform(0.05f, static_cast<float>(m_settings.hesitationSeconds));
    m_drawn.push_back({p_through.front(), p_through.back()});
    stroke.unitsPerSecond = Uniform(1.0f - SPEED_SPREAD, 1.0f + SPEED_SPREAD);
    m_stroke = std::move(stroke);
}

void RoughPlayer::PlanOver(engine::Vec2 p_from, engine::Vec2 p_to, double p_now, bool p_bowUp)
{
    // The spikes the straight line would pass lowest over, and by how much too low.
    std::optional<engine::Vec2> hump;
    float worst = 0.0f;
    for (const engine::Rect& box : KnownHazards(p_now))
    {
        float x = box.Center().x;
        if (x <= p_from.x || x >= p_to.x)
            continue;
        float line = p_from.y + (p_to.y - p_from.y) * (x - p_from.x) / (p_to.x - p_from.x);
        float over = box.YMax() + SPIKE_CLEARANCE;
        if (over - line > worst)
        {
            worst = over - line;
            hump = engine::Vec2{x, over};
        }
    }
    if (!hump)
        return Plan(p_from, p_to, p_now, p_bowUp);
    hump->y += Uniform(0.0f, 0.5f);
    Plan(std::vector<engine::Vec2>{p_from, *hump, p_to}, p_now, p_bowUp);
}

} // namespace game

#include "game/autoplay/RoughPlayer.h"
#include "game/autoplay/RoughPlayerTuning.h"

#include <algorithm>
#include <cmath>
#include <optional>

// The first attempt's course: the next gap it sees ahead of the runners, the stroke across it,
// and a line drawn again where one has gone from under the runners' way.

namespace game
{

using namespace rough_player;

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
        bool there = std::any_of(m_linePoints.begin(), m_linePoints.end(),
                                 [&](engine::Vec2 p_point) {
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
                 {std::min(to.x + Uniform(-0.3f, 0.3f), m_view.XMax() - 1.0f), to.y + Uniform(-0.1f, 0.1f)},
                 p_now, false);
        if (m_drawn.size() > count)
            m_drawn.back().again = true;
        return m_stroke.has_value();
    }
    return false;
}

// The course begins at the first pod in sight: the runners come out of the pods. False while
// there is none.
bool RoughPlayer::StartCourse(double p_now, const std::vector<Row>& p_rows)
{
    std::optional<engine::Vec2> first;
    for (const auto& [key, pod] : m_pods)
        if (pod.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9 &&
            (!first || pod.position.x < first->x))
            first = pod.position;
    if (!first)
        return false;
    for (const Row& row : p_rows)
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
    return true;
}

// Where the runners step on the line at p_x: on the floor, off a row's end, or where the line
// before ends.
engine::Vec2 RoughPlayer::StrokeStart(float p_x)
{
    switch (m_ground)
    {
    // Touched down on the floor: low enough that the lead runs onto the line.
    case Ground::Floor:
        return {p_x, m_floorTop + Uniform(FLOOR_ROOM, 0.25f)};
    // Low enough over the row that the runners step onto it rather than under it.
    case Ground::Row:
        return {p_x - Uniform(0.4f, 2.0f), m_courseY + Uniform(-0.15f, 0.25f)};
    case Ground::Line:
        break;
    }
    return {p_x - Uniform(0.3f, 1.0f), std::max(m_courseY + Uniform(-0.3f, 0.0f), m_floorTop + FLOOR_ROOM)};
}

// A stroke from the course onto the next row, aimed to pass a little over the row's near
// corner: a line below it runs the runners into the row's side.
void RoughPlayer::AimAtRow(const Row& p_next, float p_x, double p_now)
{
    engine::Vec2 start = StrokeStart(p_x);
    engine::Vec2 corner{p_next.left, p_next.top + Uniform(0.15f, 0.8f)};
    engine::Vec2 end{p_next.left + Uniform(-0.6f, 1.2f), corner.y};
    if (corner.x - start.x > 0.5f)
        end.y = corner.y + (corner.y - start.y) / (corner.x - start.x) * (end.x - corner.x);
    end.y = std::max(end.y, p_next.top - 0.2f);
    PlanOver(start, end, p_now, true);
    m_courseX = std::max(end.x, p_next.left);
    m_courseY = p_next.top;
    m_ground = Ground::Row;
}

// Nothing to aim at in sight yet: a stretch of floor. It is drawn piece by piece, a piece once
// the line before has come well into the screen (where the runners are), as far as is seen.
void RoughPlayer::DrawFloorPiece(float p_x, float p_right, double p_now)
{
    if (p_x > m_view.x + m_view.width * m_piece.trigger)
        return;
    float end = std::min(p_right - m_piece.room, p_x + m_piece.length);
    if (end - p_x < SHORTEST_PIECE)
        return;
    DrawPieceSizes();
    engine::Vec2 start = StrokeStart(p_x);
    // Along the floor the line rises a little off it: a line drawn along the floor lies
    // over it, where the pods that hover above the floor meet the runners it lifts.
    float height =
        m_ground == Ground::Floor ? m_floorTop + Uniform(0.15f, 0.45f) : m_courseY + Uniform(-0.4f, 0.2f);
    Plan(start, {end, height}, p_now);
    m_courseX = end;
    m_courseY = height;
    m_ground = Ground::Line;
}

// One step along the course; false once a stroke is planned or the course waits for more to
// come into sight.
bool RoughPlayer::CourseStep(double p_now, float p_right, const std::vector<Row>& p_rows)
{
    float x = *m_courseX;
    bool goalSeen = m_goalX <= p_right - 0.5f;
    if (goalSeen && x >= m_goalX - 0.5f)
    {
        m_courseDone = true;
        return false;
    }
    const Row* on = nullptr;
    if (m_ground == Ground::Row)
        for (const Row& row : p_rows)
            if (std::abs(row.top - m_courseY) < 0.05f && x >= row.left - 0.3f && x <= row.right + 0.01f)
                on = &row;
    if (on != nullptr)
    {
        // Along the row to its end, once the end is in sight.
        if (on->right + HALF_CELL > p_right)
            return false;
        if (on->right > x)
        {
            m_courseX = on->right;
            return true;
        }
    }
    const Row* next = nullptr;
    for (const Row& row : p_rows)
        if (&row != on && row.left > x - 0.05f &&
            (next == nullptr || row.left < next->left || (row.left == next->left && row.top < next->top)))
            next = &row;
    if (goalSeen && (next == nullptr || m_goalX < next->left))
    {
        engine::Vec2 start = StrokeStart(x);
        Plan(start, {m_goalX + Uniform(0.5f, 2.5f), m_floorTop + Uniform(0.3f, 1.2f)}, p_now);
        m_courseDone = true;
        return false;
    }
    if (next == nullptr)
    {
        DrawFloorPiece(x, p_right, p_now);
        return false;
    }
    // A row just beside and no higher: the runners drop onto it by themselves.
    if (m_ground == Ground::Row && next->left - x < 0.6f && next->top <= m_courseY + 0.3f)
    {
        m_courseX = next->left;
        m_courseY = next->top;
        return true;
    }
    AimAtRow(*next, x, p_now);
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
    if (!m_courseX && !StartCourse(p_now, rows))
        return;
    for (int step = 0; step < 16; ++step)
        if (!CourseStep(p_now, right, rows))
            return;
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
            stroke.points.push_back(
                {from.x + along.x * t + across.x * sag, from.y + along.y * t + across.y * sag});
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

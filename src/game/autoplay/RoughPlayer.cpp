/*
 * Plays by touch as an unhurried person would: notes what is on screen, plans one stroke at a time
 * and drags a finger along it. Look records places with the time they were first seen, and the
 * Known methods give planning only what is at least a reaction time old. Play asks PlanNext for a
 * stroke when none is pending, holds it until it is due, then touches down; on later calls Draw
 * moves the finger until Lift ends the stroke. m_stroke carries the plan between these calls and
 * must hold a value while m_down is set.
 */
#include "game/autoplay/RoughPlayer.h"

#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Camera.h"
#include "game/autoplay/RoughPlayerTuning.h"
#include "game/context/Run.h"
#include "game/drawing/Line.h"
#include "game/drawing/WorldCanvas.h"
#include "game/level/Floor.h"
#include "game/level/Level.h"
#include "game/level/PlatformRow.h"
#include "game/level/Pod.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game
{

using namespace rough_player;

RoughPlayer::RoughPlayer(std::uint32_t p_seed, const Settings& p_settings)
    : m_settings(p_settings), m_random(p_seed)
{
    DrawPieceSizes();
}

// Each call takes three numbers from the seeded generator, so adding, dropping or reordering draws
// changes how a given seed plays from there on.
void RoughPlayer::DrawPieceSizes()
{
    m_piece.trigger = Uniform(0.55f, 0.75f);
    m_piece.length = Uniform(12.0f, 18.0f);
    m_piece.room = Uniform(1.5f, 4.0f);
}

// The top 24 bits become a share from 0 up to just under 1: a raw 0x80000000 gives 0.5, which
// between 12 and 18 is 15. A float holds 24 bits exactly, so the cast loses nothing.
float RoughPlayer::Uniform(float p_low, float p_high)
{
    // The generator's sequence is fixed by the standard; this mapping keeps the numbers drawn
    // from it the same on every standard library.
    double unit = static_cast<double>(m_random() >> 8) / static_cast<double>(1u << 24);
    return p_low + static_cast<float>(unit) * (p_high - p_low);
}

// A stroke that is planned but not yet touched down stays pending; only a finger that is down is
// lifted.
std::vector<TouchAction> RoughPlayer::Release(const engine::Camera* p_camera)
{
    return m_down ? Lift(p_camera) : std::vector<TouchAction>{};
}

std::vector<TouchAction> RoughPlayer::Play(engine::Engine&, const engine::Camera& p_camera, double p_now,
                                           double p_frame)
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
        auto after = std::find_if(points.begin(), points.end(),
                                  [&](engine::Vec2 p_point) { return p_point.x >= left; });
        // With no point right of the edge the whole stroke has scrolled away, so it is dropped and
        // a later call plans afresh. The second test guards the step back to the point before.
        if (after == points.end() || after == points.begin())
        {
            m_stroke.reset();
            return {};
        }
        engine::Vec2 a = *(after - 1);
        engine::Vec2 b = *after;
        // With a at (1, 2), b at (1.5, 3) and the edge at 1.2, t is 0.4 and the line starts at
        // (1.2, 2.4).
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
        // The lifted finger travels at twice the drawing speed: 400 pixels at 1000 a second take
        // 0.2 s, on top of liftSeconds. Before the first lift m_liftedAt is negative and there is
        // no wait.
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
    // Until here unitsPerSecond is only Plan's random factor near 1; now it becomes world units a
    // second. A factor of 1.1 at 1000 pixels a second and 50 pixels a unit gives 22. It must
    // follow the last early return, or each waiting frame would multiply it again.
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
    // The end is reached by a Move, and the Up follows on the next call.
    if (stroke.travelled >= total)
        return Lift(&p_camera);
    // A long frame carries several of the finger's moves, each no longer than a steady frame's.
    int moves = MovesInFrame(p_frame);
    std::vector<TouchAction> actions;
    for (int move = 0; move < moves && stroke.travelled < total; ++move)
    {
        stroke.travelled =
            std::min(total, stroke.travelled + stroke.unitsPerSecond * static_cast<float>(p_frame / moves));
        // The point that far along the line, shaken a little across it.
        float along = stroke.travelled;
        // Starting from the last point covers rounding that leaves a trace of distance beyond the
        // final piece.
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
            // m_finger is updated only after this check, so the finger lifts at its last point on
            // screen. Lift also resets m_stroke, which leaves the reference above dangling: return
            // at once.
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

// The course must be set back before m_stroke is reset, since the test needs the stroke. Clearing
// m_courseDone lets even a cut stroke to the goal be planned again. Without a camera the last
// known screen point is reported.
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

void RoughPlayer::Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera,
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
    // A place keeps its first sighting time for good, so one that vanishes and returns needs no
    // new reaction time. Once seen, it counts as present even off screen, as long as its object is
    // found.
    auto note = [&](std::map<std::pair<int, int>, Seen>& p_places, engine::Vec2 p_position)
    {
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
    // Pods are not cleared first as the others are, so a pod that is gone stays remembered;
    // StartCourse looks for the leftmost one regardless of presence.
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
        // Extents are half sizes: a box more than four cells wide is passed over.
        if (bounds.extents.x > 2.0f * CELL)
            continue;
        engine::Vec2 centre = bounds.center.XY();
        note(m_hazards, centre);
        // Stored even for a box not seen yet, so each key in m_hazards has its box here and
        // KnownHazards can use at().
        m_hazardBoxes[Key(centre)] = {bounds.Min().x, bounds.Min().y, bounds.extents.x * 2.0f,
                                      bounds.extents.y * 2.0f};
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

// The result never moves back left, and stays minus infinity until a sample is old enough, which
// makes PlanNext wait. With a reaction of 0.25 s, at time 10 the samples up to 9.75 count.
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
    // Spikes belong to a cell when their centre lies within its width and their underside is
    // between 0.5 below and 1 above its top.
    auto spiked = [&](engine::Vec2 p_cell)
    {
        return std::any_of(hazards.begin(), hazards.end(),
                           [&](const engine::Rect& p_box)
                           {
                               float top = p_cell.y + HALF_CELL;
                               return p_box.Center().x > p_cell.x - HALF_CELL &&
                                      p_box.Center().x < p_cell.x + HALF_CELL && p_box.y > top - 0.5f &&
                                      p_box.y < top + 1.0f;
                           });
    };
    std::vector<engine::Vec2> cells;
    for (const auto& [key, cell] : m_cells)
        if (cell.present && cell.firstSeen <= p_now - m_settings.reactionSeconds + 1e-9 &&
            !spiked(cell.position))
            cells.push_back(cell.position);
    // Heights are compared by key first, so blocks differing by a hair still sort left to right as
    // one row; the merge below relies on that order.
    std::sort(cells.begin(), cells.end(),
              [](engine::Vec2 p_a, engine::Vec2 p_b)
              { return Key(p_a).second != Key(p_b).second ? p_a.y < p_b.y : p_a.x < p_b.x; });
    std::vector<Row> rows;
    for (engine::Vec2 cell : cells)
    {
        // The row's top is turned back into a block centre to compare heights. With the row ending
        // at 4.5, a block starting at 4.6 extends it, while one starting at 6 opens a new row.
        if (!rows.empty() && Key({0.0f, rows.back().top - HALF_CELL}).second == Key(cell).second &&
            cell.x - HALF_CELL - rows.back().right < 0.3f)
            rows.back().right = cell.x + HALF_CELL;
        else
            rows.push_back({cell.x - HALF_CELL, cell.x + HALF_CELL, cell.y + HALF_CELL});
    }
    return rows;
}

} // namespace game

#pragma once
// A player on a first attempt: it knows nothing of runner physics and watches no runner. It
// sees the course the released runners must cross (the floor does not carry them; rows of
// blocks do) and, as each gap along it comes on screen, drags one rough, straight-ish line
// across it, from where the runners come to where they should go: the next row of blocks, or
// the goal. Its aim, its timing and its finger speed are off by a random amount, drawn from
// its seed, so the same seed plays the same way.
#include "engine/core/Math.h"
#include "game/autoplay/TouchPlayer.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <utility>
#include <vector>

namespace game
{

class RoughPlayer : public TouchPlayer
{
  public:
    struct Settings
    {
        /// Seconds between a place appearing on screen and any stroke that aims at it.
        double reactionSeconds = 0.25;
        /// A further wait before each stroke, random up to this many seconds: a person takes
        /// a moment to decide.
        double hesitationSeconds = 0.45;
        /// The finger's mean speed while drawing, in pixels a second on a 1280 pixel wide screen;
        /// each stroke is drawn up to a third faster or slower.
        float fingerPixelsPerSecond = 1000.0f;
        /// Seconds the finger needs between lifting and touching down again, besides moving.
        double liftSeconds = 0.2;
    };

    explicit RoughPlayer(std::uint32_t p_seed) : RoughPlayer(p_seed, Settings{}) {}
    RoughPlayer(std::uint32_t p_seed, const Settings& p_settings);

    int Strokes() const override { return m_strokes; }

  private:
    /// Blocks side by side at one height: a stretch of the course that carries the runners.
    struct Row
    {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
    };
    struct Seen
    {
        engine::Vec2 position;
        double firstSeen = 0.0;
        bool present = true;
    };
    /// What the course stands on at its end so far.
    enum class Ground
    {
        Floor, // the level's floor: it carries the lead only
        Row,
        Line // the end of a stroke already planned
    };
    /// A line drawn across a gap, as it was aimed. When it has gone while its gap is still ahead
    /// on screen (a distraction held the runners), it is drawn again, once.
    struct Drawn
    {
        engine::Vec2 from;
        engine::Vec2 to;
        double goneSince = -1.0; // when it was first seen gone; negative while it is there
        bool again = false;
    };
    /// A stroke decided on: the finger goes down at its first point no sooner than `due`.
    struct Stroke
    {
        std::vector<engine::Vec2> points;
        double due = 0.0;
        float unitsPerSecond = 0.0f; // filled in when the finger goes down
        float travelled = 0.0f;
    };

    void Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera,
              double p_now) override;
    std::vector<TouchAction> Play(engine::Engine& p_engine, const engine::Camera& p_camera, double p_now,
                                  double p_frame) override;
    std::vector<TouchAction> Release(const engine::Camera* p_camera) override;
    std::vector<Row> KnownRows(double p_now) const;
    std::vector<engine::Rect> KnownHazards(double p_now) const;
    /// The furthest right the view had reached a reaction time ago.
    float KnownRight(double p_now);
    /// Decides the stroke across the next gap of the course once the gap is in sight.
    void PlanNext(double p_now);
    // PlanNext's steps.
    bool StartCourse(double p_now, const std::vector<Row>& p_rows);
    bool CourseStep(double p_now, float p_right, const std::vector<Row>& p_rows);
    engine::Vec2 StrokeStart(float p_x);
    void AimAtRow(const Row& p_next, float p_x, double p_now);
    void DrawFloorPiece(float p_x, float p_right, double p_now);
    /// Plans a straight-ish stroke; p_bowUp bends it upwards only (it must pass over a corner).
    void Plan(engine::Vec2 p_from, engine::Vec2 p_to, double p_now, bool p_bowUp = false);
    /// The same through several points, each piece straight-ish.
    void Plan(const std::vector<engine::Vec2>& p_through, double p_now, bool p_bowUp);
    /// The same, with a hump over the spikes the stroke would run into.
    void PlanOver(engine::Vec2 p_from, engine::Vec2 p_to, double p_now, bool p_bowUp);
    /// Plans a line again over a gap whose line has gone under the runners' way.
    bool PlanAgain(double p_now);
    std::vector<TouchAction> Draw(const engine::Camera& p_camera, double p_frame);
    std::vector<TouchAction> Lift(const engine::Camera* p_camera);
    static float StrokeLength(const Stroke& p_stroke);

    float Uniform(float p_low, float p_high);
    /// Chooses how the next piece of a stretch of floor is drawn.
    void DrawPieceSizes();

    Settings m_settings;
    std::mt19937 m_random;
    std::map<std::pair<int, int>, Seen> m_cells;
    std::map<std::pair<int, int>, Seen> m_pods;
    /// Deadly spikes on the rows, by their box; a person sees them and draws over them.
    std::map<std::pair<int, int>, Seen> m_hazards;
    std::map<std::pair<int, int>, engine::Rect> m_hazardBoxes;
    std::vector<engine::Vec2> m_linePoints; // every drawn line's points on screen now
    std::vector<Drawn> m_drawn;
    std::vector<std::pair<double, float>> m_viewRights; // (time, right edge of the view)
    size_t m_knownSamples = 0;
    float m_knownRight = -std::numeric_limits<float>::infinity();
    engine::Rect m_view;
    float m_floorTop = -9.5f;
    float m_goalX = 0.0f;

    // The course: how far strokes and rows already carry the runners, and at what height.
    std::optional<float> m_courseX;
    float m_courseY = 0.0f;
    Ground m_ground = Ground::Floor;
    bool m_courseDone = false;
    struct
    {
        float trigger = 0.0f; // a share of the view's width from its left: the line's end is in
        float length = 0.0f;  // world units
        float room = 0.0f;    // kept clear of the view's right edge
    } m_piece;

    // The finger.
    std::optional<Stroke> m_stroke;
    bool m_down = false;
    engine::Vec2 m_finger;
    engine::Vec2 m_fingerScreen;
    double m_liftedAt = -1.0;
    int m_strokes = 0;
};

} // namespace game

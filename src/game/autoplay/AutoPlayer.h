#pragma once
// The automatic player: looks at the action screen between frames as a player looks at the
// screen (only what the camera shows, only after a reaction time) and moves one finger to draw
// lines ahead of the runners: a path along the floor that climbs onto blocks and up to pods and
// dips under the posts hanging in its way, renewed wherever a runner is about to run out of
// line. It knows no level in advance.
#include "engine/core/Math.h"
#include "game/autoplay/TouchPlayer.h"

#include <limits>
#include <map>
#include <optional>
#include <tuple>
#include <vector>

namespace game
{

class Run;

class AutoPlayer : public TouchPlayer
{
  public:
    struct Settings
    {
        /// Seconds between a place appearing on screen and the first stroke that uses it.
        double reactionSeconds = 0.25;
        /// Fastest finger, in pixels a second on a 1280 pixel wide screen (scaled to the screen).
        float fingerPixelsPerSecond = 1800.0f;
        /// Seconds the finger needs between lifting and touching down again.
        double liftSeconds = 0.1;
    };

    /// What the run showed of the level and of the player's work.
    struct Stats
    {
        int strokes = 0;
        /// Seconds from the run's start until the first runner reached the first place that
        /// needs a line (a pod or a block); negative while there was none.
        double runUpSeconds = -1.0;
        /// The shortest time between such a place appearing on screen and the first runner
        /// reaching it; infinity while there was none.
        double shortestWarningSeconds = std::numeric_limits<double>::infinity();
        /// Where that place is (world units).
        engine::Vec2 shortestWarningPlace;
        /// Seconds from the run's start to the frame with the most runners alive.
        double busiestSeconds = 0.0;
        int busiestRunners = 0;
    };

    AutoPlayer() : AutoPlayer(Settings{}) {}
    explicit AutoPlayer(const Settings& p_settings) : m_settings(p_settings) {}

    int Strokes() const override { return m_strokes; }

    /// Finishes the figures of the run (places are judged by when the runners reached them).
    Stats GetStats() const;

  private:
    enum class Kind
    {
        Pod,
        Block,
        Distraction,
        Bomb,
        Post // an obstacle hanging over the way (a bumper)
    };
    struct Seen
    {
        Kind kind = Kind::Pod;
        engine::Vec2 position;
        double firstSeen = 0.0;
        bool active = true; // a pod that has not released its runner, a bomb not set off
        bool present = true;
        bool poppedFromAfar = false; // a pod a bomb set off
        engine::Vec2 size;           // of a post
    };
    /// A stretch of the path that must be at a height: a row of blocks to run on, or a pod.
    struct Feature
    {
        float left = 0.0f;
        float right = 0.0f;
        float top = 0.0f;
        bool solid = false; // the blocks carry the runners themselves
    };
    /// A straight line over a short gap between two features.
    struct Bridge
    {
        float left = 0.0f;
        float right = 0.0f;
        float leftTop = 0.0f;
        float rightTop = 0.0f;
    };
    /// An obstacle hanging over the way, which the path passes under.
    struct Post
    {
        float left = 0.0f;
        float right = 0.0f;
        float bottom = 0.0f;
        float top = 0.0f;
    };
    struct Runner
    {
        engine::Vec2 position;
        engine::Vec2 velocity;
        bool lead = false;
    };
    /// Where a runner is about to run out of line, and the height of its feet.
    struct Need
    {
        float x = 0.0f;
        float feet = 0.0f;
    };
    struct Sample
    {
        double time = 0.0;
        float viewRight = 0.0f;
        float frontX = 0.0f;
    };

    void Look(engine::Engine& p_engine, const Run& p_run, const engine::Camera& p_camera,
              double p_now) override;
    std::vector<TouchAction> Play(engine::Engine& p_engine, const engine::Camera& p_camera, double p_now,
                                  double p_frame) override;
    std::vector<TouchAction> Release(const engine::Camera* p_camera) override;
    /// Rows of touching blocks, each with its top and underside.
    struct Row
    {
        float left, right, top, bottom;
        bool used = false;
    };
    /// The path from what the player knows by p_now, in steps.
    void Plan(double p_now);
    void GatherKnown(double p_now, std::vector<engine::Vec2>& p_blocks, std::vector<engine::Vec2>& p_pods);
    static std::vector<Row> RowsOf(std::vector<engine::Vec2> p_blocks);
    void PlaceFeatures(std::vector<Row>& p_rows, const std::vector<engine::Vec2>& p_pods);
    void BridgeGaps();
    float PathHeight(float p_x) const;
    /// The path as the stroke in progress draws it: no steeper than a runner can climb from
    /// where the stroke began.
    float StrokeHeight(float p_x) const;
    /// A drawn point and how long it lasts (a point goes when any newer one of its line expires).
    struct LinePoint
    {
        float x = 0.0f;
        float y = 0.0f;
        float life = 0.0f;
    };
    /// Every drawn point on screen or off, in order along x: gathered once a frame, the lines
    /// are asked about many times for every runner.
    static std::vector<LinePoint> DrawnPoints(engine::Engine& p_engine);
    /// p_height: the path's height at p_x.
    bool OnSolid(float p_x, float p_height) const;
    float LineLife(const std::vector<LinePoint>& p_points, float p_x) const;
    std::optional<Need> FindNeed(engine::Engine& p_engine) const;
    /// End of the drawn line that ends nearest behind p_x, if one does.
    std::optional<engine::Vec2> LineEnd(engine::Engine& p_engine, float p_x) const;
    float KnownRight(double p_now) const;
    /// A pod or a row to climb lies just ahead of p_x.
    bool PlaceAhead(float p_x) const;
    std::vector<TouchAction> Lift(const engine::Camera* p_camera);
    // Play's two halves: the finger moving on along a stroke, and a stroke begun where it is needed.
    std::vector<TouchAction> ContinueStroke(const engine::Camera& p_camera, double p_frame, float p_reach);
    std::vector<TouchAction> StartStroke(engine::Engine& p_engine, const engine::Camera& p_camera,
                                         double p_now, float p_reach, float p_seenRight);

    Settings m_settings;
    std::map<std::tuple<int, int, int>, Seen> m_seen;
    std::vector<Feature> m_features;
    std::vector<Bridge> m_bridges;
    std::vector<Post> m_posts;
    std::vector<Runner> m_runners;
    std::vector<Sample> m_samples;
    std::optional<double> m_runStart;
    float m_floorTop = -9.5f;
    float m_goalX = 0.0f;
    engine::Rect m_view;

    // The finger.
    bool m_down = false;
    engine::Vec2 m_finger; // world point under the finger
    engine::Vec2 m_fingerScreen;
    float m_strokeStart = 0.0f;
    float m_capX = 0.0f;
    float m_capY = 0.0f;
    float m_reach = 0.0f; // how far the stroke in progress may go
    double m_liftedAt = -1.0;
    int m_strokes = 0;
    Stats m_stats;
};

} // namespace game

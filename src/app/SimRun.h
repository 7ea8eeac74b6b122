#pragma once
// One run of chalkdash sim, in steps: its inputs, the engine it runs in, the frame loop and the
// outcome line (SimReport.cpp).
#include "app/Replay.h"
#include "app/SimOptions.h"
#include "app/SimTrace.h"
#include "engine/core/AppDirs.h"
#include "engine/core/Math.h"
#include "game/autoplay/TouchPlayer.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Camera;
class Engine;
class Input;
class RenderSystem;
} // namespace engine

namespace game
{
class GameManager;
struct LevelInfoObject;
} // namespace game

namespace app
{

using Json = nlohmann::ordered_json;

// One scripted finger: down at the first point at time t, one point further every frame, up
// after the last.
struct SimStroke
{
    double t = 0.0;
    std::vector<engine::Vec2> points;
    size_t next = 0; // the next point to send; 0 until the finger is down
    bool done = false;
};

// One run of sim: its inputs, the engine it runs in, the frame loop and the outcome line.
class SimRun
{
  public:
    SimRun(SimOptions p_options, engine::DirSettings p_dirs)
        : m_options(std::move(p_options)), m_dirs(std::move(p_dirs))
    {
    }

    int Run();

  private:
    void ReadInputs();
    void StartEngine(engine::Engine& p_engine);
    void FindEntry(engine::Engine& p_engine, game::LevelInfoObject& p_fileEntry);
    void OpenLevel(engine::Engine& p_engine);
    void PlayFrames(engine::Engine& p_engine);
    void FeedAutoPlayer(engine::Engine& p_engine, engine::Input& p_input);
    void FeedStrokes(engine::Camera& p_camera, engine::Input& p_input);
    // Asks for the screenshots due now; true when one was asked for, p_pending when one is due later.
    bool RequestScreenshots(engine::RenderSystem& p_render, bool& p_pending);
    // After a frame: records it and tells whether the run is over.
    bool AfterFrame(engine::Engine& p_engine, bool p_shotPending, bool& p_skip);
    Json Result(double p_wallSeconds) const;
    void AddPlayerFields(Json& p_result) const;
    void WriteStrokes() const;
    int ReportReplay(Json& p_result) const;
    /// The shortest text that reads back as p_value.
    static std::string Shortest(double p_value);
    /// p_value to milliseconds, as the double whose shortest text has at most three decimals.
    static double Milliseconds(double p_value);

    SimOptions m_options;
    engine::DirSettings m_dirs; // where the command was asked to keep data
    std::vector<SimStroke> m_strokes;
    std::optional<app::Replay> m_replay;
    std::string m_levelText;
    std::optional<app::SimTrace> m_trace;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
    const game::LevelInfoObject* m_entry = nullptr;
    std::string m_label;
    std::unique_ptr<game::TouchPlayer> m_autoPlayer;
    // The automatic player's strokes in the stroke file form, one point a frame.
    Json m_written = Json::array();
    std::vector<bool> m_shotTaken;
    std::string m_shotStem;
    long m_recordedFrames = 0;
    long m_frames = 0;
    double m_now = 0.0;
    long m_playedFrames = 0; // the frames of the outcome, and their seconds
    double m_playedSeconds = 0.0;
    bool m_over = false; // a replay has come to the end of its recording (or the results)
    game::GameManager* m_manager = nullptr;
    std::optional<Json> m_outcome;
    long m_firstDifference = 0; // the first frame whose runners are not where the recording had them
    bool m_leftScreen = false;
    bool m_pressedSpeed = false; // the run's fast-forward was pressed (or is not asked for)
    int m_shownIn = 0;           // the frame's place in its fast-forward group
};

} // namespace app

#pragma once
// The controller of the action screen: builds the level, starts the run once the screen change
// has finished, feeds the gauge, counts the runners at the goal, ends the run with score, stars,
// progress and the results window, and owns pausing, restarting, leaving and the runners that
// pods release. One per action screen; a restart reloads the screen and makes a new one.
// A run whose lead dies on the way never reaches the results: it is lost, the play field
// freezes and the lost window offers a restart or the way back to the level select.
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "game/context/Run.h"

#include <cstdint>
#include <functional>
#include <string>

namespace game
{

class CameraController;
class FastForward;
class Level;
class LevelMapLoader;
class MobGauge;
class Parallax;
class Results;
class Stickman;
class StickmenHandler;
class WorldCanvas;

class GameManager : public Run
{
  public:
    /// Force per unit of a pod's exit direction given to the runner it releases.
    static constexpr float SPAWN_FORCE = 400.0f;
    /// Time scale while the player's pause is on: nearly stopped, never 0.
    static constexpr float PAUSED_TIME_SCALE = 0.0001f;

    /// The controller of p_engine's current action screen, or nullptr (see Global::Instance).
    static GameManager* Instance(const engine::Engine& p_engine);

    GameState State() const override { return m_State; }
    /// The player's pause (pause window shown).
    bool IsPaused() const override { return m_IsPaused; }
    /// An overlay (the bomb's) has frozen the play field.
    bool IsOverlayEnabled() const override { return m_IsOverlayEnabled; }
    void SetIsOverlayEnabled(bool p_value) override { m_IsOverlayEnabled = p_value; }
    StickmenHandler* Stickmen() const override { return m_Stickmen.Get(); }
    /// The lead died before it reached the goal: the run can never reach the results.
    bool IsLost() const override { return m_IsLost; }

    // Content: the screen's collaborators. Not owned.
    /// The drawing surface; its transform is the parent of the level and the background.
    void SetWorldCanvas(WorldCanvas& p_canvas);
    void SetStickmen(StickmenHandler& p_stickmen);
    void SetLevelLoader(LevelMapLoader& p_loader);
    void SetCamera(CameraController& p_camera);
    /// Template of every runner a pod releases.
    void SetStickmanTemplate(std::string p_template) { m_stickmanTemplate = std::move(p_template); }
    void SetGauge(MobGauge& p_gauge);
    void SetPauseWindow(engine::GameObject& p_window) { m_pauseWindow = p_window; }
    /// Shown once the run is lost; without one the pause window stands in.
    void SetLostWindow(engine::GameObject& p_window) { m_lostWindow = p_window; }
    void SetResultsWindow(Results& p_results);
    /// Switched off (back to 1x) while the run is paused, lost or showing its results.
    void SetFastForward(FastForward& p_fastForward);
    /// Told the score and stars of a custom level's run as it reaches its results (the save
    /// keeps the shipped levels' only).
    void SetCustomResultKeeper(std::function<void(int p_score, int p_stars)> p_keeper)
    {
        m_customResultKeeper = std::move(p_keeper);
    }

    /// The level built at start-up, and the background built for it.
    Level* GetLevel() const override { return m_level.Get(); }
    Parallax* Background() const { return m_background.Get(); }
    /// Distinct runners, the lead included, that have touched the goal.
    int GoalReach() const { return m_GoalReach; }
    int TotalPods() const { return m_totalPods; }
    /// Released runners at the goal: the goal count less the lead once it is there.
    int Score() const;
    /// 3, 2, 1 or 0 by the first target the score reaches, tested from three stars down.
    static int CalculateStars(int p_score, int p_oneStar, int p_twoStar, int p_threeStar);

    /// Starts the run: the lead sets off.
    void StartGame();
    /// A runner touched the goal (null: the per-frame check). Counts each runner once and ends
    /// the run when the lead is there and no released runner is alive.
    void onGoal(Stickman* p_stickMan) override;
    /// Creates a released runner at p_position launched along p_spawnAngle; paused when the
    /// game is. Throws engine::ResourceError when the runner template is not registered.
    Stickman& SpawnStickman(engine::Vec2 p_position, engine::Vec2 p_spawnAngle) override;
    /// Releases every pod now on screen.
    void ActivateOnscreenPods();
    /// Freezes or resumes the play field: runners, camera and lines. A lost run stays frozen.
    void PauseAll() override;
    void UnPauseAll() override;
    /// The player's pause: only while running or ending, not twice, and not once the run is lost
    /// (the lost window is up instead).
    void PauseGame();
    void UnPauseGame();
    /// Reloads the screen (nothing is saved).
    void Restart();
    /// Back to the level select (nothing is saved).
    void ExitGame();

    /// Becomes the instance; registers the operations content binds to controls.
    void Awake() override;
    /// Builds the level, marks it played, sets up gauge, lead, camera and background.
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool p_paused) override;
    void OnApplicationFocus(bool p_focused) override;
    void OnDestroy() override;

  private:
    void EnableFastForward(bool p_enabled);
    bool IsCustomLevel() const;
    /// The lead has died short of the goal: stops drawing, freezes the field, shows the way on.
    void LoseRun();

    GameState m_State = GameState::GAME_LOADING;
    bool m_IsPaused = false;
    bool m_IsOverlayEnabled = false;
    bool m_IsLost = false;
    engine::Ref<WorldCanvas> m_worldCanvas;
    engine::Ref<StickmenHandler> m_Stickmen;
    engine::Ref<LevelMapLoader> m_levelLoader;
    engine::Ref<CameraController> m_camera;
    std::string m_stickmanTemplate;
    engine::Ref<MobGauge> m_gauge;
    engine::Ref<engine::GameObject> m_pauseWindow;
    engine::Ref<engine::GameObject> m_lostWindow;
    engine::Ref<Results> m_resultsWindow;
    engine::Ref<FastForward> m_fastForward;
    std::function<void(int, int)> m_customResultKeeper;
    engine::Ref<Level> m_level;
    engine::Ref<Parallax> m_background;
    int m_GoalReach = 0;
    int m_totalPods = 0;
};

} // namespace game

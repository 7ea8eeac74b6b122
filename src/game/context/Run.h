#pragma once
// The run as the play field's pieces and the automatic players see it: its state, the player's
// pause, the bomb's overlay, the crowd, the goal and the release of runners. The run controller
// (GameManager) is the one implementation; content hands it to the level loader, which hands it
// to the level's pieces as it builds them, so no piece reaches up to the controller itself.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace game
{

class Level;
class Stickman;
class StickmenHandler;

class Run : public engine::Component
{
  public:
    enum class GameState : std::int32_t
    {
        GAME_LOADING = 0,
        GAME_RUNNING = 1,
        GAME_END = 2,
        GAME_RESULTS = 3,
    };

    virtual GameState State() const = 0;
    /// The player's pause (pause window shown).
    virtual bool IsPaused() const = 0;
    /// An overlay (the bomb's) has frozen the play field.
    virtual bool IsOverlayEnabled() const = 0;
    virtual void SetIsOverlayEnabled(bool p_value) = 0;
    /// The lead died before it reached the goal: the run can never reach the results.
    virtual bool IsLost() const = 0;
    /// The crowd of the run (null before content has set it).
    virtual StickmenHandler* Stickmen() const = 0;
    /// The level built for the run (null before the run's start).
    virtual Level* GetLevel() const = 0;

    /// A runner touched the goal (null: the per-frame check).
    virtual void onGoal(Stickman* p_stickMan) = 0;
    /// Creates a released runner at p_position launched along p_spawnAngle. Throws
    /// engine::ResourceError when the runner template is not registered.
    virtual Stickman& SpawnStickman(engine::Vec2 p_position, engine::Vec2 p_spawnAngle) = 0;
    /// Freezes or resumes the play field: runners, camera and lines.
    virtual void PauseAll() = 0;
    virtual void UnPauseAll() = 0;
};

/// A piece of the play field that talks to the run (a pod, the goal, the floor, a bomb). The
/// level hands the run to every piece under it once it is built; a piece without one (a level
/// built with no run, as the tools and some tests do) acts as if no run were on.
class RunPiece
{
  public:
    virtual ~RunPiece() = default;
    void SetRun(Run* p_run) { m_run = p_run; }

  protected:
    /// The run, or null when none was handed or it is gone.
    Run* GetRun() const { return m_run.Get(); }

  private:
    engine::Ref<Run> m_run;
};

} // namespace game

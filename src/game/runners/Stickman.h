#pragma once
// One runner: runs right on its own under the physics, advanced by a small state machine once
// per physics step; contacts and a ground query keep the grounded/floored flags it reads, and
// once per frame, after every frame update, the figure is tilted along its velocity.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>

namespace engine
{
class Animator;
class Rigidbody2D;
class SpriteRenderer;
class Transform;
} // namespace engine

namespace game
{

class GameSettings;

class Stickman : public engine::Component
{
  public:
    enum class State : std::int32_t
    {
        Stopped = 0,
        Idle = 1,
        Spawned = 2,
        Freefall = 3,
        RunningForward = 4,
        Bumping = 5,
        Landing = 6,
        Ramping = 7,
        Distracted = 8,
    };

    /// Set once the run controller has counted this runner at the goal.
    bool HasReachedGoal() const { return m_HasReachedGoal; }
    void SetHasReachedGoal(bool p_value) { m_HasReachedGoal = p_value; }

    /// Force applied for one physics step when a released runner starts (set by its spawner
    /// before the runner's Start).
    engine::Vec2 m_SpawnForce;
    /// The child at the feet that carries the foot circle (set by the template).
    engine::Ref<engine::Transform> m_Bottom;

    State GetState() const { return m_State; }
    bool IsGrounded() const { return m_IsGrounded; }
    bool IsFloored() const { return m_isFloored; }
    bool IsPaused() const { return m_isPaused; }
    /// Facing at the previous push (the direction the next push may keep).
    engine::Vec2 PrevDirection() const { return m_PrevDirection; }

    void SpawnAnim();
    void StartAnim();
    /// Sets the runner going from rest: gravity, awake, zero velocities, Idle.
    void StartMoving();
    /// Stops the runner where it is and puts its body to sleep.
    void StopMoving();
    /// Hides the figure; a hidden runner's physics step does nothing (its tilt still runs).
    void Hide();
    /// Freezes (stores and zeroes the velocities, kinematic body, frozen animator) or resumes.
    void Pause(bool p_value);
    /// Launch by a ramp: an impulse of p_force at p_angle degrees above the horizontal.
    void Boost(float p_angle, float p_force);
    /// Freezes the runner for p_time seconds unless it is still immune from the last freeze.
    void Distract(float p_time);

    /// Physics-step helpers.
    void Accelerate();
    /// One physics step's state machine with the figure tilted as it stands.
    void PhysicsStep();
    void Tilt();
    void GroundCheck();
    bool CheckGroundAhead();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    /// Tilts the figure along its motion (upright in free fall); so does each physics step
    /// before it pushes (FixedUpdate).
    void LateUpdate() override;
    void OnCollisionEnter2D(engine::Collision2D& p_collision) override;
    void OnCollisionExit2D(engine::Collision2D& p_collision) override;

    static constexpr float LANDING_RUN_SPEED = 1.0f;
    static constexpr float TURN_FOLLOW_ANGLE = 30.0f;
    static constexpr float IMMUNITY_TIME = 2.0f;
    static constexpr float GROUND_CHECK_MARGIN = 0.05f;
    /// The look for ground ahead, in the figure's frame: from this far ahead of its front and a
    /// little above its feet (a figure tilted a little down over level ground would otherwise
    /// look from under it), down and forward over the given length.
    static constexpr float GROUND_AHEAD_GAP = 0.2f;
    static constexpr float GROUND_AHEAD_LIFT = 0.1f;
    static constexpr engine::Vec2 GROUND_AHEAD_RAY{0.3f, -0.25f};
    static constexpr float GROUND_AHEAD_LENGTH = 0.391f;
    /// Far below the death zone (y -12.5 to -10.5): a runner flung past the zone's ends would
    /// otherwise fall for ever, stay counted alive, and keep the run from ever ending.
    static constexpr float KILL_HEIGHT = -30.0f;

  private:
    /// Asks the crowd this runner belongs to to remove it.
    void DieInCrowd();
    bool IsHidden() const;
    void FetchBody();
    /// The state machine's step for the current state.
    void StepState(engine::Rigidbody2D& p_body);
    void RunForward(engine::Rigidbody2D& p_body);
    /// Back to running once a distraction has worn off, immune to the next for a while.
    void EndDistraction();

    const GameSettings* m_settings = nullptr; // the engine's, read at each use
    bool m_HasReachedGoal = false;
    State m_State = State::Stopped;
    engine::Ref<engine::Rigidbody2D> m_Rigidbody;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<engine::SpriteRenderer> m_spriteRenderer;
    bool m_isFloored = false;
    bool m_IsGrounded = false;
    engine::Vec2 m_PrevDirection;
    engine::Vec2 m_PausedVel;
    float m_PausedAVel = 0.0f;
    float m_distractionTimer = 0.0f;
    float m_immunityTimer = 0.0f;
    bool m_isPaused = false;
};

} // namespace game

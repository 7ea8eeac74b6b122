#pragma once
// Moves the action screen's camera sideways so that the lead runner stays in view with room
// ahead of it: the lead grows with the runner's speed, the camera does not jump back when the
// runner slows or stops, and it settles on the goal at the end of the level. Sits on the
// camera's own object (whose Camera the background reads), and the view is centred on it.
//
// The follow steps with the physics, once a fixed step, so that its path is the same at any
// frame rate (a long frame runs several steps, as it does for the runners). Each frame shows it
// between the step the runner's last physics step has decided and the one before, by the
// frame's place between the steps: in step with the runners, which are drawn the same way.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <functional>

namespace engine
{
class Rigidbody2D;
}

namespace game
{

class CameraController : public engine::Component
{
  public:
    static constexpr float DEFAULT_OFFSET = 3.33f;
    static constexpr float LOOK_AHEAD_FACTOR = 0.065f;
    /// At or below this horizontal speed a runner that has not reached the goal counts as stalled.
    static constexpr float STALL_SPEED = 0.01f;
    static constexpr float FOLLOW_SMOOTH_TIME = 0.33f;
    static constexpr float APPROACH_SMOOTH_TIME = 1.0f;
    /// How far towards the previous desired x the camera keeps going when the new one is behind it.
    static constexpr float BEHIND_BLEND = 0.75f;

    /// World x at which the camera stops for good (the level's goal).
    float GoalX() const { return m_goalX; }
    void SetGoalX(float p_goalX) { m_goalX = p_goalX; }

    /// Horizontal offset the background uses to place its start; the follow ignores it.
    float Offset() const { return m_Offset; }
    void SetOffset(float p_offset) { m_Offset = p_offset; }

    /// The runner followed, or nullptr (also once its object has been destroyed).
    engine::Component* Target() const { return m_target.Get(); }
    /// Follows p_runner: its object's Rigidbody2D gives the speed, p_hasReachedGoal tells whether
    /// it has been counted at the goal (an empty function means never). Sets the previous desired
    /// x to the runner's x + the tuned lead distance. Null stops following. Not owned.
    void SetTarget(engine::Component* p_runner, std::function<bool()> p_hasReachedGoal);
    /// For a runner component with a HasReachedGoal() query (the lead runner).
    template <typename TRunner> void SetTarget(TRunner* p_runner)
    {
        engine::Ref<TRunner> runner(p_runner);
        SetTarget(p_runner,
                  [runner]
                  {
                      TRunner* live = runner.Get();
                      return live != nullptr && live->HasReachedGoal();
                  });
    }

    /// While paused the camera does not move; the easing state is kept.
    void Pause(bool p_isPaused) { m_isPaused = p_isPaused; }
    bool IsPaused() const { return m_isPaused; }

    /// Horizontal speed last recorded while following; the speed limit of the final approach.
    float Speed() const { return m_follow.speed; }
    /// The desired camera x of the last following step.
    float PrevTargetX() const { return m_follow.prevTargetX; }
    engine::Vec3 CurrentVelocity() const { return m_follow.velocity; }

    /// Where the follow stood after its last step.
    engine::Vec3 FollowPosition() const { return m_follow.position; }

    /// Enabling unpauses and forgets the recorded speed; disabling pauses and forgets it.
    void OnEnable() override;
    void OnDisable() override;
    /// One follow step a physics step, from the runner as the last step left it.
    void FixedUpdate() override;
    /// Shows the follow between its last two steps, by the frame's place between them.
    void LateUpdate() override;

  private:
    /// What the follow carries from step to step.
    struct FollowState
    {
        engine::Vec3 position;
        engine::Vec3 velocity; // the smoothing's
        float speed = 0.0f;
        float prevTargetX = 0.0f;
    };
    /// One follow step of p_state towards a runner at x p_targetX, as its last physics step
    /// left it.
    void Follow(FollowState& p_state, float p_targetX) const;
    /// Takes up a position that other code gave the object (content placing it, a test).
    void AdoptMovedTransform();

    float m_goalX = 0.0f;
    float m_Offset = DEFAULT_OFFSET;
    bool m_isPaused = true;
    float m_lookAheadFactor = LOOK_AHEAD_FACTOR;
    engine::Ref<engine::Rigidbody2D> m_targetRb;
    engine::Ref<engine::Component> m_target;
    std::function<bool()> m_hasReachedGoal;
    FollowState m_follow;
    engine::Vec3 m_shown; // what LateUpdate last wrote to the transform
    bool m_placed = false;
};

} // namespace game

#pragma once
// The component on the root of a built level: start point, goal, star targets, bounds, pods,
// the floor set-up at the level's start, and the release of every pod on screen.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class BoxCollider2D;
class Collider2D;
} // namespace engine

namespace game
{

class Floor;
class Ramp;
class Run;

class Level : public engine::Component
{
  public:
    /// Where the lead runner is created; the template's value unless the file has a "start".
    engine::Vec3 StartPosition;
    int OneStarTarget = 0;
    int TwoStarTarget = 0;
    int ThreeStarTarget = 0;
    /// The ceiling over the level (set by the template); the builder fits it to the level.
    engine::Ref<engine::BoxCollider2D> m_Ceiling;

    /// World x of the goal anchor (second child of the root's first child). Throws
    /// std::runtime_error when the frame or the anchor is missing.
    float GoalX() const;
    /// The box around the world bounds of the sprite renderer of every active object of the
    /// level (the root included); an object without one adds the root's position.
    engine::Bounds CalculateBounds() const;
    /// The bounds as computed at the level's start.
    engine::Bounds GetBounds() const { return m_Bounds; }
    /// Direct children tagged "Pod" (whether or not they carry a Pod).
    int GetPodCount() const;
    /// Registers the ramp's collider for IsSpaceEmpty (nothing when it has none).
    void AddRamp(Ramp& p_ramp);
    /// False when a registered ramp's collider bounds contain the point.
    bool IsSpaceEmpty(engine::Vec2 p_worldPosition) const;
    /// Enables or disables the Pod of every direct child tagged "Pod".
    void EnablePods(bool p_value);
    /// Releases, straight up, every enabled pod strictly inside the main camera's view that
    /// has not released its runner yet. Nothing without a main camera.
    void ActivateOnscreenPods();
    /// Hands p_run (null: none) to every piece now under the level that talks to the run (the
    /// builder does once the level is built; a piece added later needs it handed again).
    void SetRun(Run* p_run);

    void Awake() override;
    /// The level's floor, found under "Walls" at the level's start (null without one).
    engine::Ref<Floor> m_Floor;

    /// Computes the bounds once and sets up the floor under "Walls".
    void Start() override;

  private:
    engine::Bounds m_Bounds;
    std::vector<engine::Ref<engine::Collider2D>> m_Ramps;
};

} // namespace game

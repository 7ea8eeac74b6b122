#pragma once
// The level's floor: a solid floor child that carries runners on the lead's layer, and under
// it this object's own box, a trigger that removes every runner falling into it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/context/Run.h"
#include "game/runners/LevelFloor.h"

namespace engine
{
class Transform;
}

namespace game
{

class Floor : public LevelFloor, public RunPiece
{
  public:
    static constexpr float WIDTH_FACTOR = 2.5f;
    static constexpr float HEIGHT = 2.0f;
    static constexpr float GOAL_SHIFT = 8.96f;
    static constexpr float DEATH_ZONE_Y = -11.5f;
    static constexpr float SOLID_FLOOR_Y = -10.5f;

    /// The child with the solid floor's box collider (tagged and layered "Floor"; content).
    engine::Ref<engine::Transform> m_SolidFloor;

    /// Sizes both boxes to 2.5 times the level's width and places them under the level,
    /// shifted towards the goal.
    void Setup(float p_xCenter, float p_width);

    void Start() override;
    /// A runner falling into the death zone dies.
    void OnTriggerEnter2D(engine::Collider2D& p_other) override;
};

} // namespace game

/*
 * Each physics step finds the colliders overlapping a circle around this object and pulls the
 * objects tagged Player that lie left of a trailing point straight towards that point.
 */
#include "game/runners/StickmenLineup.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"

namespace game
{

void StickmenLineup::FixedUpdate()
{
    engine::Vec3 centre = GetTransform().Position();
    engine::Vec2 target{centre.x - TRAIL_DISTANCE, centre.y};
    std::vector<engine::Collider2D*> found = GetEngine().GetSubsystem<engine::Physics2D>().OverlapCircleAll(
        centre.XY(), overlapRadius, engine::Physics2D::ALL_LAYERS);
    for (engine::Collider2D* collider : found)
    {
        engine::GameObject& runner = collider->GetGameObject();
        if (!runner.CompareTag("Player"))
            continue;
        engine::Transform& transform = runner.GetTransform();
        engine::Vec2 position = transform.Position().XY();
        // With overlapRadius equal to TRAIL_DISTANCE, a runner gets past this test only if its
        // position is outside the circle.
        if (position.x >= target.x)
            continue;
        engine::Vec2 offset = target - position;
        float distance = offset.Length();
        // Taking the target itself when it is near prevents overshoot: 0.5 away moves 0.1, 0.06
        // away moves 0.06.
        engine::Vec2 moved = distance <= MAX_STEP ? target : position + offset / distance * MAX_STEP;
        transform.SetPosition({moved.x, moved.y, 0.0f});
    }
}

} // namespace game

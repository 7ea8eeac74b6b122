/*
 * Passes what enters the trigger with the Player tag to the run's onGoal, and does nothing when
 * there is no run.
 */
#include "game/level/GoalPost.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/runners/Stickman.h"

namespace game
{

void GoalPost::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    engine::GameObject& other = p_other.GetGameObject();
    if (!other.CompareTag("Player"))
        return;
    if (Run* run = GetRun())
        run->onGoal(other.GetComponent<Stickman>());
}

} // namespace game

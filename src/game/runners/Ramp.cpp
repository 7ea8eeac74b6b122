/*
 * Boosts a runner that enters the ramp's trigger along the ramp's angle.
 */
#include "game/runners/Ramp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/run/GameSettings.h"
#include "game/runners/Stickman.h"

namespace game
{

// Copied once, so the settings must be loaded before the ramp starts.
void Ramp::Start() { m_RampForce = GameSettings::m_RampForce; }

void Ramp::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    engine::GameObject& other = p_other.GetGameObject();
    if (!other.CompareTag("Player"))
        return;
    if (auto* runner = other.GetComponent<Stickman>())
        runner->Boost(m_RampAngle, m_RampForce);
}

} // namespace game

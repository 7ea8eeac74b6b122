#include "game/level/Ramp.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/context/GameSettings.h"
#include "game/level/Level.h"
#include "game/runners/Stickman.h"

namespace game
{

void Ramp::Start()
{
    m_RampForce = GameSettings::Instance(GetEngine()).m_RampForce;
    // Registered with the level it stands in, so that the level can tell where ramps are.
    for (engine::Transform* parent = GetTransform().Parent(); parent != nullptr; parent = parent->Parent())
        if (Level* level = parent->GetGameObject().GetComponent<Level>())
        {
            level->AddRamp(*this);
            break;
        }
}

void Ramp::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    engine::GameObject& other = p_other.GetGameObject();
    if (!other.CompareTag("Player"))
        return;
    if (auto* runner = other.GetComponent<Stickman>())
        runner->Boost(m_RampAngle, m_RampForce);
}

} // namespace game

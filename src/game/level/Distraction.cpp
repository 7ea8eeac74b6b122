/*
 * Reacts to runners entering the trigger: each is stopped for m_stopTime and then remembered, so
 * coming back has no effect.
 */
#include "game/level/Distraction.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "game/runners/Stickman.h"

#include <algorithm>

namespace game
{

bool Distraction::HasActedOn(const Stickman& p_stickman) const
{
    // Matches by address, so it is this very runner that counts, not an equal one.
    return std::any_of(m_immuneStickmen.begin(), m_immuneStickmen.end(),
                       [&](const engine::Ref<Stickman>& p_entry) { return p_entry.Get() == &p_stickman; });
}

void Distraction::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    engine::GameObject& other = p_other.GetGameObject();
    if (!other.CompareTag("Player"))
        return;
    auto* runner = other.GetComponent<Stickman>();
    if (runner == nullptr || HasActedOn(*runner))
        return;
    runner->Distract(m_stopTime);
    // Recorded whatever Distract did with the call.
    m_immuneStickmen.emplace_back(runner);
}

} // namespace game

/*
 * Keeps the roster of a run's runners and the tallies taken from it. The lead is created apart and
 * held outside the list, so its death sets a flag and leaves the counts alone. Released runners
 * enter through Add, which raises all three counts, and leave through SetDead or Hide. Reaching
 * the goal only marks a runner, and that mark later decides whether its death lowers the active
 * count.
 */
#include "game/runners/StickmenHandler.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/physics/CapsuleCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "game/context/Global.h"
#include "game/runners/Stickman.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace game
{

void StickmenHandler::Awake()
{
    m_Stickmen.clear();
    m_ReleasedStickmenCount = 0;
    m_ActiveStickmenCount = 0;
    m_aliveStickmenCount = 0;
}

// Builds a fresh vector, skipping references that no longer resolve, so a caller's loop does not
// depend on m_Stickmen staying unchanged.
std::vector<Stickman*> StickmenHandler::Stickmen() const
{
    std::vector<Stickman*> result;
    for (const auto& stickman : m_Stickmen)
        if (Stickman* live = stickman.Get())
            result.push_back(live);
    return result;
}

void StickmenHandler::PrepLead(engine::Vec3 p_startPosition)
{
    Global* global = Global::Instance(GetEngine());
    const CharacterGameInfo* info = global != nullptr ? global->CurrentGameInfo() : nullptr;
    if (info == nullptr)
        throw std::runtime_error("the lead runner needs the current character's game info");
    engine::GameObject& lead =
        GetEngine().Instantiate(info->CharacterTemplate, p_startPosition, 0.0f, &GetTransform());
    Stickman* stickman = lead.GetComponent<Stickman>();
    if (stickman == nullptr)
        throw std::runtime_error("runner template '" + info->CharacterTemplate + "' has no Stickman");
    m_Lead = stickman;
    m_leadDead = false;
}

void StickmenHandler::Add(Stickman& p_stickman)
{
    ++m_ReleasedStickmenCount;
    ++m_ActiveStickmenCount;
    ++m_aliveStickmenCount;

    // Pairs the newcomer with each runner already listed, so it must come before the append. A
    // third runner adds two pairs, making three in all.
    auto& physics = GetEngine().GetSubsystem<engine::Physics2D>();
    if (auto* capsule = p_stickman.GetComponent<engine::CapsuleCollider2D>())
        for (const auto& other : m_Stickmen)
            if (Stickman* live = other.Get())
                if (auto* otherCapsule = live->GetComponent<engine::CapsuleCollider2D>())
                    physics.IgnoreCollision(*otherCapsule, *capsule, true);

    // The index is the list size before the append, so names can repeat: with three listed, one
    // death makes the next newcomer Stickman[2] again.
    p_stickman.GetGameObject().SetName("Stickman[" + std::to_string(m_Stickmen.size()) + "]");
    m_Stickmen.emplace_back(&p_stickman);
    p_stickman.GetTransform().SetParent(&GetTransform(), true);
    p_stickman.GetTransform().SetLocalScale({1.0f, 1.0f, 1.0f});
}

void StickmenHandler::SetDead(Stickman& p_stickman)
{
    if (&p_stickman == m_Lead.Get())
    {
        m_leadDead = true;
        p_stickman.StopMoving();
        p_stickman.Hide();
        return;
    }
    auto listed =
        std::find_if(m_Stickmen.begin(), m_Stickmen.end(),
                     [&](const engine::Ref<Stickman>& p_entry) { return p_entry.Get() == &p_stickman; });
    // A runner that died already this step, or that Hide took, must not be counted twice.
    if (listed != m_Stickmen.end())
    {
        m_Stickmen.erase(listed);
        // If five were added and one dies after the goal, active stays 5 while alive drops to 4.
        if (!p_stickman.HasReachedGoal())
            --m_ActiveStickmenCount;
        --m_aliveStickmenCount;
    }
    GetEngine().Destroy(p_stickman.GetGameObject());
}

void StickmenHandler::ReachGoal(Stickman& p_stickman)
{
    p_stickman.SetHasReachedGoal(true);
}

void StickmenHandler::StartStickmen()
{
    // Must precede the zeroing, since it lowers the active count per entry: three leftovers would
    // otherwise leave it at -3.
    Hide();
    if (Stickman* lead = m_Lead.Get())
        lead->StartMoving();
    m_aliveStickmenCount = 0;
    m_ReleasedStickmenCount = 0;
    m_ActiveStickmenCount = 0;
}

void StickmenHandler::Hide()
{
    while (!m_Stickmen.empty())
    {
        // Copied, because pop_back destroys the element that back() refers to.
        engine::Ref<Stickman> last = m_Stickmen.back();
        m_Stickmen.pop_back();
        --m_ActiveStickmenCount;
        if (Stickman* live = last.Get())
            GetEngine().Destroy(live->GetGameObject());
    }
}

void StickmenHandler::Pause(bool p_value)
{
    if (Stickman* lead = m_Lead.Get())
        lead->Pause(p_value);
    for (Stickman* stickman : Stickmen())
        stickman->Pause(p_value);
}

} // namespace game

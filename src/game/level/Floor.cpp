/*
 * Setup stretches and places the two boxes for the level; after that, each runner entering the
 * trigger is reported dead to the run's crowd.
 */
#include "game/level/Floor.h"

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Collider2D.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"

namespace game
{

void Floor::Start()
{
    // Must be a trigger, since a solid box would hold runners up instead of letting them fall in.
    if (auto* deathZone = GetComponent<engine::BoxCollider2D>())
        deathZone->SetIsTrigger(true);
}

void Floor::OnTriggerEnter2D(engine::Collider2D& p_other)
{
    engine::GameObject& other = p_other.GetGameObject();
    if (!other.CompareTag("Player"))
        return;
    Run* run = GetRun();
    StickmenHandler* crowd = run != nullptr ? run->Stickmen() : nullptr;
    // Outside a run, or with no crowd, the entry is ignored.
    if (auto* runner = other.GetComponent<Stickman>(); runner != nullptr && crowd != nullptr)
        crowd->SetDead(*runner);
}

void Floor::Setup(float p_xCenter, float p_width)
{
    float width = p_width * WIDTH_FACTOR;
    if (auto* deathZone = GetComponent<engine::BoxCollider2D>())
    {
        deathZone->SetSize({width, HEIGHT});
        deathZone->SetOffset({0.0f, 0.0f});
    }
    engine::Transform& own = GetTransform();
    float z = own.Position().z;
    own.SetPosition({p_xCenter + GOAL_SHIFT, DEATH_ZONE_Y, z});
    if (m_SolidFloor)
    {
        if (auto* solid = m_SolidFloor->GetComponent<engine::BoxCollider2D>())
        {
            solid->SetSize({width, HEIGHT});
            solid->SetOffset({0.0f, 0.0f});
        }
        // Set after the parent has moved, because moving the parent carries this child along. At
        // unit scale the solid box spans -11.5 to -9.5 and the death zone -12.5 to -10.5, so the
        // solid top lies one unit higher.
        m_SolidFloor->SetPosition({p_xCenter + GOAL_SHIFT, SOLID_FLOOR_Y, z});
    }
}

} // namespace game

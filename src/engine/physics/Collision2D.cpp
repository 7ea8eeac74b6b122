/*
 * Answers through the two stored colliders at the time of the call, so both must still be alive.
 */
#include "engine/physics/Collision2D.h"

#include "engine/physics/Collider2D.h"

namespace engine
{

Rigidbody2D* Collision2D::GetRigidbody() const
{
    return m_collider->AttachedRigidbody();
}

Rigidbody2D* Collision2D::GetOtherRigidbody() const
{
    return m_other->AttachedRigidbody();
}

GameObject& Collision2D::GetGameObject() const
{
    return m_collider->GetGameObject();
}

} // namespace engine

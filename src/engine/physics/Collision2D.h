#pragma once
// What a component receives in OnCollisionEnter2D/OnCollisionExit2D: the other collider, as
// seen from the receiving one.
#include "engine/core/Math.h"
#include "engine/physics/ContactPoint2D.h"

#include <vector>

namespace engine
{

class Collider2D;
class GameObject;
class Rigidbody2D;

/// Lives only for the duration of the callback; keep values, never the object or its pointers.
class Collision2D
{
  public:
    Collision2D(Collider2D& p_collider, Collider2D& p_otherCollider)
        : m_collider(&p_collider), m_other(&p_otherCollider)
    {
    }

    /// The collider that was hit (not the receiver's own).
    Collider2D& GetCollider() const { return *m_collider; }
    /// The receiver's own collider.
    Collider2D& GetOtherCollider() const { return *m_other; }
    /// The body of GetCollider(), or nullptr when it is static.
    Rigidbody2D* GetRigidbody() const;
    Rigidbody2D* GetOtherRigidbody() const;
    GameObject& GetGameObject() const;
    /// Contact points at the start of the contact; empty on exit.
    const std::vector<ContactPoint2D>& Contacts() const { return m_contacts; }
    size_t ContactCount() const { return m_contacts.size(); }
    /// Velocity of the other body minus the receiver's, when the contact began.
    Vec2 RelativeVelocity() const { return m_relativeVelocity; }

  private:
    friend class Physics2D;

    Collider2D* m_collider;
    Collider2D* m_other;
    std::vector<ContactPoint2D> m_contacts;
    Vec2 m_relativeVelocity;
};

} // namespace engine

/*
 * Creates, retypes, weighs and destroys the Box2D body behind a Rigidbody2D. AddBody makes the
 * body through EnsureBody, then pulls in the colliders below it; RemoveBody hands colliders that
 * stay in play to another body. The registry's body list and the index in each state must agree.
 * ApplyMass follows creation and a type switch, because Box2D works out mass from fixtures alone.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

namespace
{
b2BodyType ToB2(RigidbodyType2D p_type)
{
    return p_type == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}
} // namespace

// Returns at once if the body exists, so AddBody and Impl::Attach can call it in either order: a
// collider may need its rigidbody's body before AddBody has run.
void Physics2D::EnsureBody(Rigidbody2D& p_body)
{
    RigidbodyState& state = StateOf(p_body);
    if (state.body != nullptr)
        return;
    p_body.m_physics = this;
    const Transform& transform = p_body.GetTransform();
    b2BodyDef def;
    def.type = ToB2(p_body.m_bodyType);
    Vec3 position = transform.Position();
    float rotation = transform.Rotation();
    // A new body has no earlier pose to keep, so a non-finite transform starts it at the origin,
    // unrotated.
    if (!FinitePose(position.XY(), rotation, p_body))
    {
        position = {};
        rotation = 0.0f;
    }
    def.position = ToB2(position.XY());
    def.angle = rotation * DEG2RAD;
    def.gravityScale = p_body.m_gravityScale;
    def.linearDamping = p_body.m_drag;
    def.angularDamping = p_body.m_angularDrag;
    def.fixedRotation = p_body.m_freezeRotation;
    def.linearVelocity = ToB2(p_body.m_pendingVelocity);
    def.angularVelocity = p_body.m_pendingAngularVelocity * DEG2RAD;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&p_body);
    // Ask WorldForNewBody each time: it may replace an empty world, which leaves older b2World
    // references dangling.
    state.body = m_impl->WorldForNewBody().CreateBody(&def);
    state.index = m_impl->registry.bodies.size();
    m_impl->registry.bodies.push_back(&p_body);
    // Transform pose, body pose and version are recorded while both sides agree. The previous pose
    // equals the current one, so a blend between them leaves a new body in place.
    state.writtenPosition = position;
    state.writtenRotation = rotation;
    state.bodyPositionAtWrite = state.body->GetPosition();
    state.bodyAngleAtWrite = state.body->GetAngle();
    state.previousPosition = state.body->GetPosition();
    state.previousAngle = state.body->GetAngle();
    state.syncedVersion = transform.Version();
    // The body carries these velocities now; left set, they would be applied again if the body
    // were recreated.
    p_body.m_pendingVelocity = {};
    p_body.m_pendingAngularVelocity = 0.0f;
    ApplyMass(p_body);
}

void Physics2D::AddBody(Rigidbody2D& p_body)
{
    EnsureBody(p_body);
    // Colliders below that so far belonged elsewhere (or were static) move onto this body.
    for (Collider2D* collider : p_body.GetGameObject().GetComponentsInChildren<Collider2D>(true))
    {
        // A collider with a nearer rigidbody stays put: with bodies on A and its child B, adding A
        // leaves B's colliders alone.
        ColliderState& state = StateOf(*collider);
        if (state.registered && state.rigidbody != &p_body &&
            m_impl->registry.FindAttachTarget(*collider, nullptr) == &p_body)
            m_impl->Reattach(*collider, nullptr);
    }
}

void Physics2D::RemoveBody(Rigidbody2D& p_body, bool p_sendExits)
{
    RigidbodyState& state = StateOf(p_body);
    if (state.body == nullptr)
        return;
    // A copy, because Detach erases from state.attached during the loop.
    std::vector<Collider2D*> attached = state.attached;
    std::vector<Collider2D*> moving;
    for (Collider2D* collider : attached)
    {
        bool stays =
            p_sendExits && collider->IsActiveAndEnabled() && !collider->GetGameObject().IsDestroyPending();
        if (stays)
        {
            m_impl->Detach(*collider);
            moving.push_back(collider);
        }
        else
            RemoveCollider(*collider, p_sendExits);
    }
    state.attached.clear();
    m_impl->world->DestroyBody(state.body);
    state.body = nullptr;
    // The last body fills the gap: removing A from [A, B, C] gives [C, B], and C's index becomes
    // 0. If this body is the last, it overwrites itself, so its own index is cleared only after
    // the pop.
    Rigidbody2D* last = m_impl->registry.bodies.back();
    m_impl->registry.bodies[state.index] = last;
    StateOf(*last).index = state.index;
    m_impl->registry.bodies.pop_back();
    state.index = SIZE_MAX;
    // Excluding p_body keeps Attach from choosing it again and recreating its body through
    // EnsureBody.
    for (Collider2D* collider : moving)
        if (StateOf(*collider).registered && StateOf(*collider).body == nullptr)
            m_impl->Attach(*collider, &p_body);
}

void Physics2D::ChangeBodyType(Rigidbody2D& p_body)
{
    RigidbodyState& state = StateOf(p_body);
    if (state.body == nullptr)
        return;
    // Box2D drops the body's contacts here; their pairs wait for the next step to tell.
    state.body->SetType(ToB2(p_body.m_bodyType));
    ApplyMass(p_body);
}

void Physics2D::ApplyMass(Rigidbody2D& p_body)
{
    RigidbodyState& state = StateOf(p_body);
    if (state.body == nullptr || state.body->GetType() != b2_dynamicBody)
        return;
    b2MassData data;
    state.body->GetMassData(&data);
    // Box2D leaves a dynamic body without dense colliders massless, and then gravity and
    // forces do nothing to it; such a body weighs 1 instead.
    float target =
        p_body.m_massOverride > 0.0f ? p_body.m_massOverride : (data.mass > 0.0f ? data.mass : 1.0f);
    if (data.mass == target)
        return;
    // Inertia grows in step with mass: mass 2 and inertia 3 with an override of 4 give inertia 6.
    if (data.mass > 0.0f)
        data.I *= target / data.mass;
    else
    {
        // With inertia 0, forces move the body but torque does not turn it.
        data.center.SetZero();
        data.I = 0.0f;
    }
    data.mass = target;
    state.body->SetMassData(&data);
}

} // namespace engine

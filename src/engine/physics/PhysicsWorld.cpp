/*
 * Sets up the Box2D world, replaces it once it has emptied, and moves colliders on and off bodies.
 * Attach picks the body and builds the fixtures, Detach undoes that, and Reattach runs both to
 * change bodies. The contact manager is both listener and filter, so each new world has to be
 * given it again.
 */
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

void CollectChain(const Transform& p_transform, std::vector<const Transform*>& p_out)
{
    p_out.clear();
    for (const Transform* t = &p_transform; t != nullptr; t = t->Parent())
        p_out.push_back(t);
}

Physics2D::Impl::Impl(Physics2D& p_owner, Engine& p_engine)
    : owner(p_owner), engine(p_engine), world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f))),
      contacts(registry, p_engine), poses(*this)
{
    world->SetContactListener(&contacts);
    world->SetContactFilter(&contacts);
}

b2World& Physics2D::Impl::WorldForNewBody()
{
    // The world is replaced only when nothing can still point into it, and never during a step.
    // worldUsed lets the first body take the constructor's world.
    if (world->GetBodyCount() == 0 && !contacts.inStep && !world->IsLocked() && registry.known.empty() &&
        worldUsed)
    {
        // Gravity is stored in the world itself, so it is read before the old one is destroyed.
        b2Vec2 gravity = world->GetGravity();
        world = std::make_unique<b2World>(gravity);
        world->SetContactListener(&contacts);
        world->SetContactFilter(&contacts);
        contacts.Reset();
        // Restarting ids relies on registry.known being empty; otherwise two colliders could share
        // an id, and with it a PairKey.
        registry.nextId = 1;
    }
    worldUsed = true;
    return *world;
}

// Expects a detached collider: the old body and fixtures are not released here.
void Physics2D::Impl::Attach(Collider2D& p_collider, const Rigidbody2D* p_excluded)
{
    ColliderState& state = StateOf(p_collider);
    Rigidbody2D* target = registry.FindAttachTarget(p_collider, p_excluded);
    const Transform& transform = p_collider.GetTransform();
    if (target != nullptr)
    {
        owner.EnsureBody(*target);
        state.body = StateOf(*target).body;
        state.rigidbody = target;
        state.ownsBody = false;
        StateOf(*target).attached.push_back(&p_collider);
    }
    else
    {
        b2BodyDef def;
        def.type = b2_staticBody;
        state.posePosition = transform.Position().XY();
        state.poseRotation = transform.Rotation();
        if (!FinitePose(state.posePosition, state.poseRotation, p_collider))
        {
            state.posePosition = {};
            state.poseRotation = 0.0f;
        }
        def.position = ToB2(state.posePosition);
        def.angle = state.poseRotation * DEG2RAD;
        state.body = WorldForNewBody().CreateBody(&def);
        state.ownsBody = true;
        state.rigidbody = nullptr;
    }
    CollectChain(transform, state.chain);
    state.syncedVersion = transform.Version();
    state.layer = p_collider.GetGameObject().GetLayer();
    // Fixtures are built through toBody, so the frame comes first.
    fixtures.ComputeFrame(p_collider);
    fixtures.CreateAllFixtures(p_collider);
    if (target != nullptr)
        owner.ApplyMass(*target);
}

void Physics2D::Impl::Detach(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    // Fixtures go before the static body, since DestroyBody would free them and leave these
    // pointers dangling.
    for (b2Fixture* fixture : state.fixtures)
        fixtures.DestroyFixture(fixture);
    state.fixtures.clear();
    if (state.ownsBody && state.body != nullptr)
        world->DestroyBody(state.body);
    if (Rigidbody2D* body = state.rigidbody)
    {
        std::erase(StateOf(*body).attached, &p_collider);
        // Losing fixtures makes Box2D recompute the mass, so the override or fallback is applied
        // again.
        owner.ApplyMass(*body);
    }
    // registered stays as it was; RemoveBody uses it with the null body to find colliders awaiting
    // a new home.
    state.body = nullptr;
    state.ownsBody = false;
    state.rigidbody = nullptr;
}

void Physics2D::Impl::Reattach(Collider2D& p_collider, const Rigidbody2D* p_excluded)
{
    Detach(p_collider);
    Attach(p_collider, p_excluded);
}

} // namespace engine

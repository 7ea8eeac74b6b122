#pragma once
// Private to the physics module: the world behind Physics2D. It owns the Box2D world and the
// parts that work on it: the registry of colliders and bodies, the contact manager, the
// fixture builder and the pose sync.
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/ContactManager.h"
#include "engine/physics/FixtureBuilder.h"
#include "engine/physics/PoseSync.h"

#include <memory>

namespace engine
{

struct Physics2D::Impl
{
    Impl(Physics2D& p_owner, Engine& p_engine);

    /// The world for a new body. Once every body is gone (a scene change), the next body starts
    /// a new world: Box2D's proxy and contact order depends on what the world held before, and
    /// a run must play out the same whatever screens came before it.
    b2World& WorldForNewBody();

    /// Puts the collider's fixtures on the nearest body above it (p_excluded aside), or on a
    /// static body of its own.
    void Attach(Collider2D& p_collider, const Rigidbody2D* p_excluded);
    /// Takes the collider's fixtures (and its own static body) out of the world.
    void Detach(Collider2D& p_collider);
    void Reattach(Collider2D& p_collider, const Rigidbody2D* p_excluded);

    Physics2D& owner;
    Engine& engine;
    std::unique_ptr<b2World> world;
    bool worldUsed = false;
    ColliderRegistry registry;
    ContactManager contacts;
    FixtureBuilder fixtures;
    PoseSync poses;
};

} // namespace engine

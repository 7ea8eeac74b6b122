#pragma once
// Private to the physics module: the world's colliders and bodies, and lookups by id.
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/RaycastHit2D.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine
{

struct Physics2D::ColliderRegistry
{
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::unordered_map<std::uint32_t, Collider2D*> known; // every live collider that has an id
    std::uint32_t nextId = 1;

    /// The collider with this id if it is still in the world in the same registration.
    Collider2D* Live(std::uint32_t p_id, std::uint32_t p_epoch) const;
    /// The collider with this id if it is in the world.
    Collider2D* Registered(std::uint32_t p_id) const;
    /// The nearest enabled body at or above the collider, other than p_excluded.
    Rigidbody2D* FindAttachTarget(const Collider2D& p_collider, const Rigidbody2D* p_excluded) const;
    /// Whether a query with this layer mask sees the fixture.
    bool PassesQuery(const b2Fixture* p_fixture, std::uint32_t p_mask, bool p_hitTriggers) const;

    // Point and ray queries on p_world (PhysicsQueries.cpp); ties go to the lowest id.
    /// The collider whose shape contains p_point, or null.
    Collider2D* Containing(b2World& p_world, Vec2 p_point, std::uint32_t p_mask, bool p_triggers) const;
    /// The first collider along a ray of unit direction p_direction, as a hit.
    RaycastHit2D FirstAlong(b2World& p_world, Vec2 p_origin, Vec2 p_direction, float p_distance,
                            std::uint32_t p_mask, bool p_triggers) const;
};

} // namespace engine

#pragma once
// Private to the physics module: Box2D's contact listener and filter. During the step it only
// records which pairs of colliders began or stopped touching; after the step the engine has
// the recorded events delivered to the components.
#include "engine/physics/PhysicsInternals.h"

#include <array>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine
{

class Engine;

struct PairState
{
    std::uint32_t a = 0; // lower id
    std::uint32_t b = 0;
    int count = 0;        // touching fixture contacts
    bool trigger = false; // reported as trigger (else as collision)
    bool pending = false; // lost its contacts to a rebuild or a change of body type
    int testedSteps = 0;  // steps since then in which the pair could have touched again
};

struct PhysicsEvent
{
    bool enter = true;
    bool trigger = false;
    std::uint32_t a = 0;
    std::uint32_t b = 0;
    std::uint32_t epochA = 0;
    std::uint32_t epochB = 0;
    int pointCount = 0;
    std::array<Vec2, 2> points{};
    std::array<float, 2> separations{};
    Vec2 normal; // from a towards b
    Vec2 velocityA;
    Vec2 velocityB;
};

struct Physics2D::ContactManager final : public b2ContactListener, public b2ContactFilter
{
    ContactManager(const ColliderRegistry& p_registry, Engine& p_engine);

    /// Forgets every pair and switch, for a new world.
    void Reset();

    // Box2D's callbacks: they only record.
    bool ShouldCollide(b2Fixture* p_a, b2Fixture* p_b) override;
    void BeginContact(b2Contact* p_contact) override;
    void EndContact(b2Contact* p_contact) override;

    /// After the step: pairs that ended in it, and pairs waiting since a rebuild, report exits.
    void ResolveEndedPairs();
    void ResolvePendingPairs();

    void QueueEnter(b2Contact* p_contact, Collider2D& p_a, Collider2D& p_b, bool p_trigger);
    void QueueExit(const PairState& p_pair);
    bool CouldNotBeTested(const Collider2D& p_a, const Collider2D& p_b) const;

    /// Calls the callbacks of p_self's object (and its body's) for one event. With
    /// p_requireLive it stops as soon as either collider has left the world.
    void DispatchSide(const PhysicsEvent& p_event, Collider2D& p_self, Collider2D& p_other, bool p_selfIsA,
                      Rigidbody2D* p_selfBody, bool p_requireLive);
    /// Delivers the recorded events; events recorded meanwhile wait for the next call.
    void Deliver();
    /// Whether the pair's enter is still waiting to be delivered.
    bool EnterNotDeliveredYet(std::uint64_t p_key) const;

    const ColliderRegistry& registry;
    Engine& engine;
    std::array<std::uint32_t, Layers::COUNT> matrix{};
    std::unordered_set<std::uint64_t> ignored;
    std::unordered_map<std::uint64_t, PairState> pairs;
    std::vector<std::uint64_t> pendingPairs;
    std::vector<std::uint64_t> endedInStep; // pairs whose last contact ended during the step
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsEvent>* delivering = nullptr;
    size_t cursor = 0;
    bool inStep = false;
};

} // namespace engine

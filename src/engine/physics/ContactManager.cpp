#include "engine/physics/ContactManager.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderRegistry.h"

#include <algorithm>

namespace engine
{

namespace
{
// Steps a pair that lost its contacts outside the step may take to touch again before its exit.
constexpr int PENDING_STEPS = 2;
} // namespace

Physics2D::ContactManager::ContactManager(const ColliderRegistry& p_registry, Engine& p_engine)
    : registry(p_registry), engine(p_engine)
{
    matrix.fill(ALL_LAYERS);
}

void Physics2D::ContactManager::Reset()
{
    pairs = {};
    ignored = {};
    pendingPairs.clear();
    endedInStep.clear();
}

bool Physics2D::ContactManager::ShouldCollide(b2Fixture* p_a, b2Fixture* p_b)
{
    Collider2D* a = ColliderOf(p_a);
    Collider2D* b = ColliderOf(p_b);
    if (a == nullptr || b == nullptr)
        return false;
    int layerA = a->GetGameObject().GetLayer();
    int layerB = b->GetGameObject().GetLayer();
    if (((matrix[static_cast<size_t>(layerA)] >> layerB) & 1u) == 0)
        return false;
    return ignored.empty() || ignored.count(PairKey(StateOf(*a).id, StateOf(*b).id)) == 0;
}

void Physics2D::ContactManager::BeginContact(b2Contact* p_contact)
{
    b2Fixture* fixtureA = p_contact->GetFixtureA();
    b2Fixture* fixtureB = p_contact->GetFixtureB();
    Collider2D* a = ColliderOf(fixtureA);
    Collider2D* b = ColliderOf(fixtureB);
    if (a == nullptr || b == nullptr)
        return;
    bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    std::uint64_t key = PairKey(StateOf(*a).id, StateOf(*b).id);
    auto [it, inserted] = pairs.try_emplace(key);
    PairState& pair = it->second;
    if (inserted)
    {
        pair.a = std::min(StateOf(*a).id, StateOf(*b).id);
        pair.b = std::max(StateOf(*a).id, StateOf(*b).id);
        pair.count = 1;
        pair.trigger = trigger;
        QueueEnter(p_contact, *a, *b, trigger);
        return;
    }
    ++pair.count;
    if (pair.pending)
    {
        // The pair survived a rebuild; only a change of kind is news.
        pair.pending = false;
        if (pair.trigger != trigger)
        {
            QueueExit(pair);
            pair.trigger = trigger;
            QueueEnter(p_contact, *a, *b, trigger);
        }
    }
}

void Physics2D::ContactManager::EndContact(b2Contact* p_contact)
{
    Collider2D* a = ColliderOf(p_contact->GetFixtureA());
    Collider2D* b = ColliderOf(p_contact->GetFixtureB());
    if (a == nullptr || b == nullptr)
        return;
    std::uint64_t key = PairKey(StateOf(*a).id, StateOf(*b).id);
    auto it = pairs.find(key);
    if (it == pairs.end())
        return;
    PairState& pair = it->second;
    if (--pair.count > 0)
        return;
    pair.count = 0;
    if (!inStep)
    {
        // Outside the step contacts end only because shapes were rebuilt or a body changed
        // type: whether the pair really separated is decided by the next steps.
        pair.testedSteps = 0;
        if (!pair.pending)
        {
            pair.pending = true;
            pendingPairs.push_back(key);
        }
        return;
    }
    // A body sliding from one piece of a shape to the next loses the old contact and gains
    // the new one within the same step (smooth edges never touch both at once): the pair
    // has only separated if it is still without contacts when the step is over.
    endedInStep.push_back(key);
}

void Physics2D::ContactManager::ResolveEndedPairs()
{
    for (std::uint64_t key : endedInStep)
    {
        auto it = pairs.find(key);
        if (it == pairs.end() || it->second.count > 0 || it->second.pending)
            continue;
        QueueExit(it->second);
        pairs.erase(it);
    }
    endedInStep.clear();
}

void Physics2D::ContactManager::QueueEnter(b2Contact* p_contact, Collider2D& p_a, Collider2D& p_b,
                                           bool p_trigger)
{
    ColliderState& stateA = StateOf(p_a);
    ColliderState& stateB = StateOf(p_b);
    bool flip = stateA.id > stateB.id;
    PhysicsEvent event;
    event.enter = true;
    event.trigger = p_trigger;
    event.a = flip ? stateB.id : stateA.id;
    event.b = flip ? stateA.id : stateB.id;
    event.epochA = flip ? stateB.epoch : stateA.epoch;
    event.epochB = flip ? stateA.epoch : stateB.epoch;
    Vec2 velocityA = FromB2(p_contact->GetFixtureA()->GetBody()->GetLinearVelocity());
    Vec2 velocityB = FromB2(p_contact->GetFixtureB()->GetBody()->GetLinearVelocity());
    event.velocityA = flip ? velocityB : velocityA;
    event.velocityB = flip ? velocityA : velocityB;
    if (!p_trigger)
    {
        b2WorldManifold manifold;
        p_contact->GetWorldManifold(&manifold);
        event.pointCount = std::min(p_contact->GetManifold()->pointCount, 2);
        event.normal = flip ? -FromB2(manifold.normal) : FromB2(manifold.normal);
        for (int i = 0; i < event.pointCount; ++i)
        {
            event.points[static_cast<size_t>(i)] = FromB2(manifold.points[i]);
            event.separations[static_cast<size_t>(i)] = manifold.separations[i];
        }
    }
    events.push_back(event);
}

void Physics2D::ContactManager::QueueExit(const PairState& p_pair)
{
    Collider2D* a = registry.Registered(p_pair.a);
    Collider2D* b = registry.Registered(p_pair.b);
    if (a == nullptr || b == nullptr)
        return;
    PhysicsEvent event;
    event.enter = false;
    event.trigger = p_pair.trigger;
    event.a = p_pair.a;
    event.b = p_pair.b;
    event.epochA = StateOf(*a).epoch;
    event.epochB = StateOf(*b).epoch;
    events.push_back(event);
}

// A pair whose bodies cannot have been re-evaluated by the step (both asleep or static, or
// neither dynamic) keeps waiting instead of being reported as separated.
bool Physics2D::ContactManager::CouldNotBeTested(const Collider2D& p_a, const Collider2D& p_b) const
{
    const ColliderState& a = StateOf(p_a);
    const ColliderState& b = StateOf(p_b);
    if (a.body == nullptr || b.body == nullptr)
        return false;
    auto hasFixture = [](const ColliderState& p_state)
    {
        return std::any_of(p_state.fixtures.begin(), p_state.fixtures.end(),
                           [](b2Fixture* f) { return f != nullptr; });
    };
    if (!hasFixture(a) || !hasFixture(b))
        return false;
    bool anyDynamic = a.body->GetType() == b2_dynamicBody || b.body->GetType() == b2_dynamicBody;
    auto active = [](const b2Body* p_body)
    { return p_body->IsAwake() && p_body->GetType() != b2_staticBody; };
    return !anyDynamic || (!active(a.body) && !active(b.body));
}

void Physics2D::ContactManager::ResolvePendingPairs()
{
    if (pendingPairs.empty())
        return;
    std::vector<std::uint64_t> keys;
    keys.swap(pendingPairs);
    for (std::uint64_t key : keys)
    {
        auto it = pairs.find(key);
        if (it == pairs.end() || !it->second.pending)
            continue;
        Collider2D* a = registry.Registered(it->second.a);
        Collider2D* b = registry.Registered(it->second.b);
        if (a != nullptr && b != nullptr && CouldNotBeTested(*a, *b))
        {
            it->second.testedSteps = 0;
            pendingPairs.push_back(key);
            continue;
        }
        // Box2D may find a contact at the end of one step and only evaluate it in the next
        // (after a change of body type it does), so a pair gets two steps to touch again.
        if (a != nullptr && b != nullptr && ++it->second.testedSteps < PENDING_STEPS)
        {
            pendingPairs.push_back(key);
            continue;
        }
        QueueExit(it->second);
        pairs.erase(it);
    }
}

} // namespace engine

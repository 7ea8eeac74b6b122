/*
 * Turns queued contact events into component callbacks, first for side A of a pair and then for
 * side B. Deliver takes the whole queue as a batch, and DispatchSide mirrors each event to the
 * receiver's point of view. Callbacks may disable or destroy anything, so colliders are looked up
 * again by id and epoch between calls.
 */
#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/ContactManager.h"
#include "engine/physics/Rigidbody2D.h"

// Delivery of the events the contact manager recorded during the step.

namespace engine
{

void Physics2D::ContactManager::DispatchSide(const PhysicsEvent& p_event, Collider2D& p_self,
                                             Collider2D& p_other, bool p_selfIsA, Rigidbody2D* p_selfBody,
                                             bool p_requireLive)
{
    // References are gathered before the first callback, because a callback may add or destroy
    // components while the list is walked.
    std::vector<Ref<Component>> receivers;
    auto collect = [&](const GameObject& p_object)
    {
        const auto& components = p_object.Components();
        // Starts at 1: the first component of an object gets no physics callbacks.
        for (size_t i = 1; i < components.size(); ++i)
            receivers.emplace_back(components[i].get());
    };
    collect(p_self.GetGameObject());
    // A body on the collider's own object is skipped here, or its components would be called
    // twice.
    if (p_selfBody != nullptr && &p_selfBody->GetGameObject() != &p_self.GetGameObject())
        collect(p_selfBody->GetGameObject());

    // The other collider goes first, since GetCollider means the one that was hit.
    Collision2D collision(p_other, p_self);
    if (!p_event.trigger)
    {
        // The recorded normal points from A to B, and each receiver gets the one pointing towards
        // itself. With A on the left the event holds (1, 0): A is given (-1, 0) and B (1, 0).
        Vec2 normal = p_selfIsA ? -p_event.normal : p_event.normal;
        for (int i = 0; i < p_event.pointCount; ++i)
            collision.m_contacts.push_back({p_event.points[static_cast<size_t>(i)], normal,
                                            p_event.separations[static_cast<size_t>(i)]});
        // Other minus receiver: if A moves at (2, 0) and B rests, A sees (-2, 0) and B sees (2,
        // 0).
        collision.m_relativeVelocity =
            p_selfIsA ? p_event.velocityB - p_event.velocityA : p_event.velocityA - p_event.velocityB;
    }
    std::uint32_t selfEpoch = p_selfIsA ? p_event.epochA : p_event.epochB;
    std::uint32_t otherEpoch = p_selfIsA ? p_event.epochB : p_event.epochA;
    for (auto& ref : receivers)
    {
        // Checked before every receiver, as the previous callback may have taken either collider
        // out of the world; the remaining receivers then hear nothing.
        if (p_requireLive && (registry.Live(StateOf(p_self).id, selfEpoch) == nullptr ||
                              registry.Live(StateOf(p_other).id, otherEpoch) == nullptr))
            return;
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled() ||
            component->GetGameObject().IsDestroyPending())
            continue;
        engine.Guard("physics event",
                     [&]
                     {
                         if (p_event.trigger)
                             p_event.enter ? component->OnTriggerEnter2D(p_other)
                                           : component->OnTriggerExit2D(p_other);
                         else
                             p_event.enter ? component->OnCollisionEnter2D(collision)
                                           : component->OnCollisionExit2D(collision);
                     });
    }
}

void Physics2D::ContactManager::Deliver()
{
    // A call made from inside a callback returns at once. Events queued meanwhile stay in the
    // queue for a later call, because the running loop walks only its own batch.
    if (delivering != nullptr || events.empty())
        return;
    std::vector<PhysicsEvent> batch;
    batch.swap(events);
    delivering = &batch;
    for (cursor = 0; cursor < batch.size();)
    {
        // The cursor moves on before the callbacks run, so EnterNotDeliveredYet no longer counts
        // the event being delivered.
        PhysicsEvent event = batch[cursor++];
        Collider2D* a = registry.Live(event.a, event.epochA);
        Collider2D* b = registry.Live(event.b, event.epochB);
        if (a == nullptr || b == nullptr)
            continue;
        DispatchSide(event, *a, *b, true, a->AttachedRigidbody(), true);
        // Side A's callbacks may have removed or re-registered a collider, so side B is told only
        // if both registrations still hold.
        if (registry.Live(event.a, event.epochA) != nullptr &&
            registry.Live(event.b, event.epochB) != nullptr)
            DispatchSide(event, *b, *a, false, b->AttachedRigidbody(), true);
    }
    delivering = nullptr;
    cursor = 0;
}

// Looks in the queue and, during delivery, in the rest of the current batch, which was swapped out
// of the queue.
bool Physics2D::ContactManager::EnterNotDeliveredYet(std::uint64_t p_key) const
{
    auto search = [&](const std::vector<PhysicsEvent>& p_list, size_t p_from)
    {
        for (size_t i = p_from; i < p_list.size(); ++i)
            if (p_list[i].enter && PairKey(p_list[i].a, p_list[i].b) == p_key)
                return true;
        return false;
    };
    return search(events, 0) || (delivering != nullptr && search(*delivering, cursor));
}

} // namespace engine

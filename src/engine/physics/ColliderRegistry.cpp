/*
 * Resolves collider ids to live objects and answers which body a collider belongs to and which
 * fixtures a query may see. Contact code stores ids instead of pointers and looks them up here, so
 * a collider that has gone yields null.
 */
#include "engine/physics/ColliderRegistry.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

Collider2D* Physics2D::ColliderRegistry::Live(std::uint32_t p_id, std::uint32_t p_epoch) const
{
    auto it = known.find(p_id);
    if (it == known.end())
        return nullptr;
    ColliderState& state = StateOf(*it->second);
    // The epoch tells registrations apart: an event recorded under epoch 3 finds nothing once the
    // collider's state holds epoch 4.
    return state.registered && state.epoch == p_epoch ? it->second : nullptr;
}

Collider2D* Physics2D::ColliderRegistry::Registered(std::uint32_t p_id) const
{
    auto it = known.find(p_id);
    return it != known.end() && StateOf(*it->second).registered ? it->second : nullptr;
}

Rigidbody2D* Physics2D::ColliderRegistry::FindAttachTarget(const Collider2D& p_collider,
                                                           const Rigidbody2D* p_excluded) const
{
    // Starts at the collider's own object and climbs through the parents, so the nearest match
    // wins. Disabled, excluded or dying bodies are passed over and the climb goes on.
    for (const Transform* t = &p_collider.GetTransform(); t != nullptr; t = t->Parent())
        for (const auto& component : t->GetGameObject().Components())
            if (auto* body = dynamic_cast<Rigidbody2D*>(component.get());
                body != nullptr && body != p_excluded && body->IsActiveAndEnabled() &&
                !body->GetGameObject().IsDestroyPending())
                return body;
    return nullptr;
}

bool Physics2D::ColliderRegistry::PassesQuery(const b2Fixture* p_fixture, std::uint32_t p_mask,
                                              bool p_hitTriggers) const
{
    const Collider2D* collider = ColliderOf(p_fixture);
    if (collider == nullptr || (!p_hitTriggers && p_fixture->IsSensor()))
        return false;
    // One bit per layer: layer 3 passes mask 8 but not mask 7. The layer must be below 32 for the
    // shift to be valid.
    return ((p_mask >> collider->GetGameObject().GetLayer()) & 1u) != 0;
}

} // namespace engine

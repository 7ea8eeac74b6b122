/*
 * Public face of the physics module: it forwards to the registry, fixture builder, contact manager
 * and pose code held in m_impl, which share the Box2D world. A fixed step syncs transforms into
 * the world, advances it, settles which pairs ended and writes poses back; the recorded events
 * reach components only when DeliverFixedStepEvents is called. Colliders get an id on first use,
 * enter the world through AddCollider, leave through RemoveCollider and are dropped for good by
 * ForgetCollider. Ids outlast removal, so ignored pairs survive a collider leaving and coming
 * back.
 */
#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine
{

Physics2D::Physics2D(Engine& p_engine) : Subsystem(p_engine), m_impl(std::make_unique<Impl>(*this, p_engine))
{
}

Physics2D::~Physics2D()
{
    // Components normally leave first (the engine destroys scenes before subsystems); any that
    // are still around must not point at a dead world.
    for (auto& [id, collider] : m_impl->registry.known)
    {
        // Walks known rather than colliders, because a collider that has an id but is not in the
        // world also points back here. The fixtures are only forgotten, not destroyed one by one;
        // they go with the world.
        ColliderState& state = StateOf(*collider);
        state.fixtures.clear();
        state.body = nullptr;
        state.rigidbody = nullptr;
        state.registered = false;
        collider->m_physics = nullptr;
    }
    for (Rigidbody2D* body : m_impl->registry.bodies)
    {
        StateOf(*body).body = nullptr;
        StateOf(*body).attached.clear();
        body->m_physics = nullptr;
    }
    // Keeps Box2D from calling into the contact manager while the members of m_impl are being torn
    // down.
    m_impl->world->SetContactListener(nullptr);
}

ColliderState& Physics2D::StateOf(const Collider2D& p_collider)
{
    return *p_collider.m_state;
}
RigidbodyState& Physics2D::StateOf(const Rigidbody2D& p_body)
{
    return *p_body.m_state;
}
// Shapes are added to what p_out already holds in a collider such as EdgeCollider2D, so callers
// clear the list themselves.
void Physics2D::BuildShapesOf(const Collider2D& p_collider, std::vector<ColliderShape>& p_out)
{
    p_collider.BuildShapes(p_out);
}

Vec2 Physics2D::Gravity() const
{
    return FromB2(m_impl->world->GetGravity());
}
void Physics2D::SetGravity(Vec2 p_gravity)
{
    m_impl->world->SetGravity(ToB2(p_gravity));
}

void Physics2D::SetLayerCollision(int p_layerA, int p_layerB, bool p_collide)
{
    if (p_layerA < 0 || p_layerA >= Layers::COUNT || p_layerB < 0 || p_layerB >= Layers::COUNT)
        throw std::out_of_range("layer out of range in SetLayerCollision");
    // The matrix is kept symmetric: each row is a bit mask of the layers it collides with.
    // Switching off layers 1 and 3 clears bit 3 (value 8) in row 1 and bit 1 (value 2) in row 3.
    // When both layers are the same, the two rows are one and the second write changes nothing.
    auto& matrix = m_impl->contacts.matrix;
    std::uint32_t bitA = 1u << p_layerA;
    std::uint32_t bitB = 1u << p_layerB;
    auto& rowA = matrix[static_cast<size_t>(p_layerA)];
    auto& rowB = matrix[static_cast<size_t>(p_layerB)];
    std::uint32_t before = rowA;
    rowA = p_collide ? (rowA | bitB) : (rowA & ~bitB);
    rowB = p_collide ? (rowB | bitA) : (rowB & ~bitA);
    // Symmetry makes one row enough to tell whether anything changed, which saves refiltering.
    if (rowA == before)
        return;
    for (Collider2D* collider : m_impl->registry.colliders)
        if (int layer = collider->GetGameObject().GetLayer(); layer == p_layerA || layer == p_layerB)
            m_impl->fixtures.Refilter(StateOf(*collider));
}

bool Physics2D::GetLayerCollision(int p_layerA, int p_layerB) const
{
    // Unlike SetLayerCollision, an invalid layer is answered with false instead of an exception.
    if (p_layerA < 0 || p_layerA >= Layers::COUNT || p_layerB < 0 || p_layerB >= Layers::COUNT)
        return false;
    return ((m_impl->contacts.matrix[static_cast<size_t>(p_layerA)] >> p_layerB) & 1u) != 0;
}

void Physics2D::AssignId(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    // Id 0 means none assigned yet. An id is given once and kept, so a pair can be ignored before
    // either collider is in the world.
    if (state.id != 0)
        return;
    state.id = m_impl->registry.nextId++;
    m_impl->registry.known[state.id] = &p_collider;
    p_collider.m_physics = this;
}

void Physics2D::IgnoreCollision(Collider2D& p_a, Collider2D& p_b, bool p_ignore)
{
    if (&p_a == &p_b)
        return;
    AssignId(p_a);
    AssignId(p_b);
    ColliderState& a = StateOf(p_a);
    ColliderState& b = StateOf(p_b);
    std::uint64_t key = PairKey(a.id, b.id);
    if (p_ignore)
    {
        // The set answers lookups by pair, while the two ignoredWith lists let ForgetCollider find
        // its partners without searching the set. Both must change together, and the early returns
        // keep repeated calls from adding duplicates.
        if (!m_impl->contacts.ignored.insert(key).second)
            return;
        a.ignoredWith.push_back(b.id);
        b.ignoredWith.push_back(a.id);
    }
    else
    {
        if (m_impl->contacts.ignored.erase(key) == 0)
            return;
        std::erase(a.ignoredWith, b.id);
        std::erase(b.ignoredWith, a.id);
    }
    // Existing contacts are filtered again in the next step; lost pairs report their exit.
    m_impl->fixtures.Refilter(a);
    m_impl->fixtures.Refilter(b);
}

bool Physics2D::IsCollisionIgnored(const Collider2D& p_a, const Collider2D& p_b) const
{
    const ColliderState& a = StateOf(p_a);
    const ColliderState& b = StateOf(p_b);
    // Colliders without an id cannot be in the set, and the query does not assign one.
    return a.id != 0 && b.id != 0 && m_impl->contacts.ignored.count(PairKey(a.id, b.id)) != 0;
}

void Physics2D::SyncTransforms()
{
    // Comes first so that the drawn poses left by EndFixedSteps are not taken for moves made by
    // the game.
    m_impl->poses.RestoreSimulatedPoses();
    m_impl->poses.SyncBodies();
    m_impl->poses.SyncColliders();
}

void Physics2D::BeginFixedStep()
{
    m_impl->poses.RestoreSimulatedPoses();
}

void Physics2D::EndFixedSteps(double p_alpha)
{
    m_impl->poses.WriteDrawnPoses(static_cast<float>(p_alpha));
}

void Physics2D::FixedStep(double p_step)
{
    SyncTransforms();
    // Must run before the step changes the poses, so that drawing has a start to blend from.
    m_impl->poses.RecordPreviousPoses();
    m_impl->contacts.inStep = true;
    m_impl->world->Step(static_cast<float>(p_step), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    m_impl->contacts.inStep = false;
    // Exits wait until the step is over, because a pair that lost one contact may have gained
    // another, as when a body slides from one edge of a line to the next.
    m_impl->contacts.ResolveEndedPairs();
    m_impl->contacts.ResolvePendingPairs();
    m_impl->poses.WriteBack();
}

void Physics2D::DeliverFixedStepEvents()
{
    m_impl->contacts.Deliver();
}

size_t Physics2D::ColliderCount() const
{
    return m_impl->registry.colliders.size();
}

void* Physics2D::NativeWorld() const
{
    return m_impl->world.get();
}
size_t Physics2D::BodyCount() const
{
    return m_impl->registry.bodies.size();
}

// ---------------------------------------------------------------- component plumbing

void Physics2D::AddCollider(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (state.registered)
        return;
    AssignId(p_collider);
    state.registered = true;
    // Events carry the epoch they were recorded in, so one from an earlier stay in the world can
    // be told from the current one although the id is the same.
    ++state.epoch;
    // Remembering the position lets RemoveCollider take the entry out without a search.
    state.index = m_impl->registry.colliders.size();
    m_impl->registry.colliders.push_back(&p_collider);
    m_impl->Attach(p_collider, nullptr);
}

void Physics2D::RemoveCollider(Collider2D& p_collider, bool p_sendExits)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    Impl& impl = *m_impl;

    // Its pairs end now, before the fixtures go, so Box2D's own end reports find nothing.
    struct Ended
    {
        PairState pair;
        bool report;
    };
    std::vector<Ended> ended;
    for (auto it = impl.contacts.pairs.begin(); it != impl.contacts.pairs.end();)
    {
        if (it->second.a == state.id || it->second.b == state.id)
        {
            // An exit is reported only if its enter has already been delivered; otherwise
            // components would hear of the end of a contact they never saw begin.
            ended.push_back({it->second, !impl.contacts.EnterNotDeliveredYet(it->first)});
            it = impl.contacts.pairs.erase(it);
        }
        else
            ++it;
    }
    // The pairs come out of a hash map in no dependable order; sorting by ids makes the order of
    // callbacks repeatable.
    std::sort(ended.begin(), ended.end(),
              [](const Ended& p_x, const Ended& p_y)
              { return std::pair(p_x.pair.a, p_x.pair.b) < std::pair(p_y.pair.a, p_y.pair.b); });

    // Body and epoch are copied before they can change: Detach takes the collider off its body,
    // and a callback below may add the collider again, which raises the epoch.
    Rigidbody2D* body = state.rigidbody;
    impl.Detach(p_collider);
    std::uint32_t epoch = state.epoch;
    state.registered = false;
    // The last collider fills the gap: removing A from [A, B, C] leaves [C, B] with C at index 0.
    // If the collider is itself the last, these writes change nothing and it is simply popped.
    Collider2D* last = impl.registry.colliders.back();
    impl.registry.colliders[state.index] = last;
    StateOf(*last).index = state.index;
    impl.registry.colliders.pop_back();
    state.index = SIZE_MAX;

    if (!p_sendExits)
        return;
    // Callbacks run from here on and may add or remove colliders, so the work above has to be
    // finished and the other collider is looked up afresh by id for each pair.
    for (const Ended& entry : ended)
    {
        if (!entry.report)
            continue;
        std::uint32_t otherId = entry.pair.a == state.id ? entry.pair.b : entry.pair.a;
        Collider2D* other = impl.registry.Registered(otherId);
        if (other == nullptr)
            continue;
        PhysicsEvent event;
        event.enter = false;
        event.trigger = entry.pair.trigger;
        // Here a is the leaving collider, not the lower id as in PairState, which is why it is
        // dispatched with p_selfIsA true.
        event.a = state.id;
        event.b = otherId;
        event.epochA = epoch;
        event.epochB = StateOf(*other).epoch;
        // The last argument is false because this collider has already left the world; requiring
        // both to be live would suppress the exit.
        impl.contacts.DispatchSide(event, p_collider, *other, true, body, false);
        // The first callback may have removed the other collider, so it is checked again before
        // its own side is told.
        if (impl.registry.Registered(otherId) == other)
            impl.contacts.DispatchSide(event, *other, p_collider, false, other->AttachedRigidbody(), false);
    }
}

void Physics2D::ForgetCollider(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (state.id == 0)
        return;
    // IgnoreCollision refuses a collider paired with itself, so the erase below never touches the
    // list being walked.
    for (std::uint32_t otherId : state.ignoredWith)
    {
        m_impl->contacts.ignored.erase(PairKey(state.id, otherId));
        if (auto it = m_impl->registry.known.find(otherId); it != m_impl->registry.known.end())
            std::erase(StateOf(*it->second).ignoredWith, state.id);
    }
    state.ignoredWith.clear();
    // The id itself stays set, so AssignId would not enter this collider in known again; this has
    // to be the last call for it, after RemoveCollider.
    m_impl->registry.known.erase(state.id);
}

} // namespace engine

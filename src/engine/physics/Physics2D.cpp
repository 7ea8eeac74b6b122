#include "engine/physics/Physics2D.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsInternals.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <unordered_map>
#include <unordered_set>

namespace engine
{

namespace
{
// Box2D aborts on segments and polygon sides shorter than this.
constexpr float MIN_LENGTH = b2_linearSlop;
// Rays longer than this are cut (an infinite ray has no end point to hand to Box2D).
constexpr float MAX_RAY_LENGTH = 1.0e6f;
// Steps a pair that lost its contacts outside the step may take to touch again before its exit.
constexpr int PENDING_STEPS = 2;

b2Vec2 ToB2(Vec2 p_v) { return {p_v.x, p_v.y}; }
Vec2 FromB2(const b2Vec2& p_v) { return {p_v.x, p_v.y}; }
bool Finite(Vec2 p_v) { return std::isfinite(p_v.x) && std::isfinite(p_v.y); }
float Cross(Vec2 p_a, Vec2 p_b) { return p_a.x * p_b.y - p_a.y * p_b.x; }

std::uint64_t PairKey(std::uint32_t p_a, std::uint32_t p_b)
{
    if (p_a > p_b)
        std::swap(p_a, p_b);
    return (static_cast<std::uint64_t>(p_a) << 32) | p_b;
}

Collider2D* ColliderOf(const b2Fixture* p_fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(p_fixture)->GetUserData().pointer);
}

b2BodyType ToB2(RigidbodyType2D p_type)
{
    return p_type == RigidbodyType2D::Kinematic ? b2_kinematicBody : b2_dynamicBody;
}

// Wakes every body touching p_fixture: whatever rested on it must notice it is gone or moved.
void WakeTouching(b2Fixture* p_fixture)
{
    for (b2ContactEdge* edge = p_fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next)
    {
        b2Contact* contact = edge->contact;
        if ((contact->GetFixtureA() == p_fixture || contact->GetFixtureB() == p_fixture) && contact->IsTouching())
            edge->other->SetAwake(true);
    }
}

void WakeTouching(b2Body* p_body)
{
    for (b2ContactEdge* edge = p_body->GetContactList(); edge != nullptr; edge = edge->next)
        if (edge->contact->IsTouching())
            edge->other->SetAwake(true);
}

void CollectChain(const Transform& p_transform, std::vector<const Transform*>& p_out)
{
    p_out.clear();
    for (const Transform* t = &p_transform; t != nullptr; t = t->Parent())
        p_out.push_back(t);
}

bool ChainMatches(const Transform& p_transform, const std::vector<const Transform*>& p_chain)
{
    size_t i = 0;
    for (const Transform* t = &p_transform; t != nullptr; t = t->Parent(), ++i)
        if (i >= p_chain.size() || p_chain[i] != t)
            return false;
    return i == p_chain.size();
}
} // namespace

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

struct Physics2D::Impl final : public b2ContactListener, public b2ContactFilter
{
    Impl(Physics2D& p_owner, Engine& p_engine)
        : owner(p_owner), engine(p_engine), world(std::make_unique<b2World>(b2Vec2(0.0f, -9.81f)))
    {
        world->SetContactListener(this);
        world->SetContactFilter(this);
        matrix.fill(ALL_LAYERS);
    }

    /// The world for a new body. Once every body is gone (a scene change), the next body starts
    /// a new world: Box2D's proxy and contact order depends on what the world held before, and
    /// a run must play out the same whatever screens came before it.
    b2World& WorldForNewBody()
    {
        if (world->GetBodyCount() == 0 && !inStep && !world->IsLocked() && known.empty() && worldUsed)
        {
            b2Vec2 gravity = world->GetGravity();
            world = std::make_unique<b2World>(gravity);
            world->SetContactListener(this);
            world->SetContactFilter(this);
            pairs = {};
            ignored = {};
            pendingPairs.clear();
            endedInStep.clear();
            nextId = 1;
        }
        worldUsed = true;
        return *world;
    }

    Physics2D& owner;
    Engine& engine;
    std::unique_ptr<b2World> world;
    bool worldUsed = false;
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::unordered_map<std::uint32_t, Collider2D*> known; // every live collider that has an id
    std::uint32_t nextId = 1;
    std::array<std::uint32_t, Layers::COUNT> matrix{};
    std::unordered_set<std::uint64_t> ignored;
    std::unordered_map<std::uint64_t, PairState> pairs;
    std::vector<std::uint64_t> pendingPairs;
    std::vector<std::uint64_t> endedInStep; // pairs whose last contact ended during the step
    std::vector<PhysicsEvent> events;
    std::vector<PhysicsEvent>* delivering = nullptr;
    size_t cursor = 0;
    bool inStep = false;
    std::vector<ColliderShape> scratch;

    // ------------------------------------------------------------ lookups

    Collider2D* Live(std::uint32_t p_id, std::uint32_t p_epoch) const
    {
        auto it = known.find(p_id);
        if (it == known.end())
            return nullptr;
        ColliderState& state = StateOf(*it->second);
        return state.registered && state.epoch == p_epoch ? it->second : nullptr;
    }

    Collider2D* Registered(std::uint32_t p_id) const
    {
        auto it = known.find(p_id);
        return it != known.end() && StateOf(*it->second).registered ? it->second : nullptr;
    }

    Rigidbody2D* FindAttachTarget(const Collider2D& p_collider, const Rigidbody2D* p_excluded) const
    {
        for (const Transform* t = &p_collider.GetTransform(); t != nullptr; t = t->Parent())
            for (const auto& component : t->GetGameObject().Components())
                if (auto* body = dynamic_cast<Rigidbody2D*>(component.get());
                    body != nullptr && body != p_excluded && body->IsActiveAndEnabled() &&
                    !body->GetGameObject().IsDestroyPending())
                    return body;
        return nullptr;
    }

    // ------------------------------------------------------------ contact recording

    bool ShouldCollide(b2Fixture* p_a, b2Fixture* p_b) override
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

    void BeginContact(b2Contact* p_contact) override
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

    void EndContact(b2Contact* p_contact) override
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

    void ResolveEndedPairs()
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

    void QueueEnter(b2Contact* p_contact, Collider2D& p_a, Collider2D& p_b, bool p_trigger)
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

    void QueueExit(const PairState& p_pair)
    {
        Collider2D* a = Registered(p_pair.a);
        Collider2D* b = Registered(p_pair.b);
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
    bool CouldNotBeTested(const Collider2D& p_a, const Collider2D& p_b) const
    {
        const ColliderState& a = StateOf(p_a);
        const ColliderState& b = StateOf(p_b);
        if (a.body == nullptr || b.body == nullptr)
            return false;
        auto hasFixture = [](const ColliderState& p_state) {
            return std::any_of(p_state.fixtures.begin(), p_state.fixtures.end(), [](b2Fixture* f) { return f != nullptr; });
        };
        if (!hasFixture(a) || !hasFixture(b))
            return false;
        bool anyDynamic = a.body->GetType() == b2_dynamicBody || b.body->GetType() == b2_dynamicBody;
        auto active = [](const b2Body* p_body) { return p_body->IsAwake() && p_body->GetType() != b2_staticBody; };
        return !anyDynamic || (!active(a.body) && !active(b.body));
    }

    void ResolvePendingPairs()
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
            Collider2D* a = Registered(it->second.a);
            Collider2D* b = Registered(it->second.b);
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

    // ------------------------------------------------------------ delivery

    void DispatchSide(const PhysicsEvent& p_event, Collider2D& p_self, Collider2D& p_other, bool p_selfIsA,
                      Rigidbody2D* p_selfBody, bool p_requireLive)
    {
        std::vector<Ref<Component>> receivers;
        auto collect = [&](const GameObject& p_object) {
            const auto& components = p_object.Components();
            for (size_t i = 1; i < components.size(); ++i)
                receivers.emplace_back(components[i].get());
        };
        collect(p_self.GetGameObject());
        if (p_selfBody != nullptr && &p_selfBody->GetGameObject() != &p_self.GetGameObject())
            collect(p_selfBody->GetGameObject());

        Collision2D collision(p_other, p_self);
        if (!p_event.trigger)
        {
            Vec2 normal = p_selfIsA ? -p_event.normal : p_event.normal;
            for (int i = 0; i < p_event.pointCount; ++i)
                collision.m_contacts.push_back(
                    {p_event.points[static_cast<size_t>(i)], normal, p_event.separations[static_cast<size_t>(i)]});
            collision.m_relativeVelocity = p_selfIsA ? p_event.velocityB - p_event.velocityA
                                                     : p_event.velocityA - p_event.velocityB;
        }
        std::uint32_t selfEpoch = p_selfIsA ? p_event.epochA : p_event.epochB;
        std::uint32_t otherEpoch = p_selfIsA ? p_event.epochB : p_event.epochA;
        for (auto& ref : receivers)
        {
            if (p_requireLive &&
                (Live(StateOf(p_self).id, selfEpoch) == nullptr || Live(StateOf(p_other).id, otherEpoch) == nullptr))
                return;
            Component* component = ref.Get();
            if (component == nullptr || !component->IsActiveAndEnabled() || component->GetGameObject().IsDestroyPending())
                continue;
            engine.Guard("physics event", [&] {
                if (p_event.trigger)
                    p_event.enter ? component->OnTriggerEnter2D(p_other) : component->OnTriggerExit2D(p_other);
                else
                    p_event.enter ? component->OnCollisionEnter2D(collision) : component->OnCollisionExit2D(collision);
            });
        }
    }

    void Deliver()
    {
        if (delivering != nullptr || events.empty())
            return;
        std::vector<PhysicsEvent> batch;
        batch.swap(events);
        delivering = &batch;
        for (cursor = 0; cursor < batch.size();)
        {
            PhysicsEvent event = batch[cursor++];
            Collider2D* a = Live(event.a, event.epochA);
            Collider2D* b = Live(event.b, event.epochB);
            if (a == nullptr || b == nullptr)
                continue;
            DispatchSide(event, *a, *b, true, a->AttachedRigidbody(), true);
            if (Live(event.a, event.epochA) != nullptr && Live(event.b, event.epochB) != nullptr)
                DispatchSide(event, *b, *a, false, b->AttachedRigidbody(), true);
        }
        delivering = nullptr;
        cursor = 0;
    }

    bool EnterNotDeliveredYet(std::uint64_t p_key) const
    {
        auto search = [&](const std::vector<PhysicsEvent>& p_list, size_t p_from) {
            for (size_t i = p_from; i < p_list.size(); ++i)
                if (p_list[i].enter && PairKey(p_list[i].a, p_list[i].b) == p_key)
                    return true;
            return false;
        };
        return search(events, 0) || (delivering != nullptr && search(*delivering, cursor));
    }

    // ------------------------------------------------------------ fixtures

    // The one-sided Box2D edge of a smooth segment, in body space; false when it is degenerate.
    static bool SmoothEdge(const Collider2D& p_collider, const Affine2& p_frame, const ColliderShape& p_shape,
                           b2EdgeShape& p_out)
    {
        Vec2 offset = p_collider.Offset();
        Vec2 from = p_frame.Apply(p_shape.a + offset);
        Vec2 to = p_frame.Apply(p_shape.b + offset);
        float length = (to - from).Length();
        if (!Finite(from) || !Finite(to) || !std::isfinite(length) || length <= MIN_LENGTH)
            return false;
        // Box2D's solid side is the right-hand one. An end without a neighbour gets a ghost that
        // bends back behind the solid side: that corner counts as convex, so the end keeps a round
        // cap (a ghost straight ahead would let bodies slip past the end of the line).
        Vec2 back = Vec2((to - from).y, -(to - from).x) * -1.0f;
        auto ghost = [&](bool p_has, Vec2 p_point, Vec2 p_end) {
            Vec2 point = p_frame.Apply(p_point + offset);
            if (p_has && Finite(point) && (point - p_end).Length() > MIN_LENGTH)
                return point;
            return p_end + back;
        };
        p_out.SetOneSided(ToB2(ghost(p_shape.hasBefore, p_shape.before, from)), ToB2(from), ToB2(to),
                          ToB2(ghost(p_shape.hasAfter, p_shape.after, to)));
        return true;
    }

    b2Fixture* CreateFixture(Collider2D& p_collider, ColliderState& p_state, const ColliderShape& p_shape)
    {
        const Affine2& frame = p_state.toBody;
        Vec2 offset = p_collider.Offset();
        b2FixtureDef def;
        float density = p_collider.Density() * p_shape.densityScale;
        def.density = std::isfinite(density) && density > 0.0f ? density : 0.0f;
        def.friction = p_collider.Friction();
        def.restitution = p_collider.Bounciness();
        def.isSensor = p_collider.IsTrigger();
        def.userData.pointer = reinterpret_cast<uintptr_t>(&p_collider);

        b2CircleShape circle;
        b2PolygonShape polygon;
        b2EdgeShape edge;
        switch (p_shape.kind)
        {
        case ColliderShape::Kind::None:
            return nullptr;
        case ColliderShape::Kind::Circle:
        {
            Vec2 centre = frame.Apply(p_shape.a + offset);
            float radius = p_shape.radius * std::max(frame.ex.Length(), frame.ey.Length());
            if (!Finite(centre) || !std::isfinite(radius) || radius < 0.0f)
                return nullptr;
            circle.m_p = ToB2(centre);
            circle.m_radius = radius;
            def.shape = &circle;
            break;
        }
        case ColliderShape::Kind::Box:
        {
            Vec2 centre = frame.Apply(p_shape.a + offset);
            Vec2 axisX = frame.ApplyVector(Vec2(p_shape.b.x, 0.0f).Rotated(p_shape.angle));
            Vec2 axisY = frame.ApplyVector(Vec2(0.0f, p_shape.b.y).Rotated(p_shape.angle));
            if (!Finite(centre) || !Finite(axisX) || !Finite(axisY) || axisX.Length() * 2.0f < MIN_LENGTH ||
                axisY.Length() * 2.0f < MIN_LENGTH || std::fabs(Cross(axisX, axisY)) * 4.0f < MIN_LENGTH * MIN_LENGTH)
                return nullptr;
            b2Vec2 corners[4] = {ToB2(centre - axisX - axisY), ToB2(centre + axisX - axisY), ToB2(centre + axisX + axisY),
                                 ToB2(centre - axisX + axisY)};
            polygon.Set(corners, 4);
            def.shape = &polygon;
            break;
        }
        case ColliderShape::Kind::Segment:
        {
            Vec2 from = frame.Apply(p_shape.a + offset);
            Vec2 to = frame.Apply(p_shape.b + offset);
            if (!Finite(from) || !Finite(to) || (to - from).Length() <= MIN_LENGTH)
                return nullptr;
            edge.SetTwoSided(ToB2(from), ToB2(to));
            def.shape = &edge;
            break;
        }
        case ColliderShape::Kind::SmoothSegment:
            if (!SmoothEdge(p_collider, frame, p_shape, edge))
                return nullptr;
            def.shape = &edge;
            break;
        }
        return p_state.body->CreateFixture(&def);
    }

    void DestroyFixture(b2Fixture* p_fixture)
    {
        if (p_fixture == nullptr)
            return;
        WakeTouching(p_fixture);
        b2Body* body = p_fixture->GetBody();
        body->DestroyFixture(p_fixture);
        if (body->GetType() == b2_dynamicBody)
            body->SetAwake(true);
    }

    void CreateAllFixtures(Collider2D& p_collider)
    {
        ColliderState& state = StateOf(p_collider);
        scratch.clear();
        BuildShapesOf(p_collider, scratch);
        for (const ColliderShape& shape : scratch)
            state.fixtures.push_back(CreateFixture(p_collider, state, shape));
    }

    // Collider space to body space, composed from the local placements between the two (exact
    // for plain offsets, unlike a detour through world coordinates) and the body object's scale.
    void ComputeFrame(Collider2D& p_collider)
    {
        ColliderState& state = StateOf(p_collider);
        const Transform& transform = p_collider.GetTransform();
        const Transform* bodyTransform = state.rigidbody != nullptr ? &state.rigidbody->GetTransform() : &transform;
        Affine2 frame;
        for (const Transform* t = &transform; t != nullptr && t != bodyTransform; t = t->Parent())
        {
            Vec3 position = t->LocalPosition();
            Vec3 scale = t->LocalScale();
            float radians = t->LocalRotation() * DEG2RAD;
            float cs = t->LocalRotation() == 0.0f ? 1.0f : std::cos(radians);
            float sn = t->LocalRotation() == 0.0f ? 0.0f : std::sin(radians);
            auto linear = [&](Vec2 p_v) {
                return Vec2(cs * scale.x * p_v.x - sn * scale.y * p_v.y, sn * scale.x * p_v.x + cs * scale.y * p_v.y);
            };
            frame.origin = linear(frame.origin) + position.XY();
            frame.ex = linear(frame.ex);
            frame.ey = linear(frame.ey);
        }
        Vec3 scale = bodyTransform->LossyScale();
        frame.origin = {frame.origin.x * scale.x, frame.origin.y * scale.y};
        frame.ex = {frame.ex.x * scale.x, frame.ex.y * scale.y};
        frame.ey = {frame.ey.x * scale.x, frame.ey.y * scale.y};
        state.toBody = frame;
        FrameKey(p_collider, state.frameKey);
    }

    // Cheap summary of what the body-space shape depends on (local placements between the
    // collider and its body, and scales), compared every step a transform changed.
    void FrameKey(const Collider2D& p_collider, std::vector<float>& p_out) const
    {
        const ColliderState& state = StateOf(p_collider);
        p_out.clear();
        const Transform& transform = p_collider.GetTransform();
        const Transform* bodyTransform = state.rigidbody != nullptr ? &state.rigidbody->GetTransform() : nullptr;
        if (bodyTransform != nullptr)
            for (const Transform* t = &transform; t != nullptr && t != bodyTransform; t = t->Parent())
            {
                Vec3 position = t->LocalPosition();
                Vec3 scale = t->LocalScale();
                p_out.insert(p_out.end(), {position.x, position.y, t->LocalRotation(), scale.x, scale.y});
            }
        Vec3 scale = (bodyTransform != nullptr ? *bodyTransform : transform).LossyScale();
        p_out.push_back(scale.x);
        p_out.push_back(scale.y);
    }

    void Attach(Collider2D& p_collider, const Rigidbody2D* p_excluded)
    {
        ColliderState& state = StateOf(p_collider);
        Rigidbody2D* target = FindAttachTarget(p_collider, p_excluded);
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
        ComputeFrame(p_collider);
        CreateAllFixtures(p_collider);
        if (target != nullptr)
            owner.ApplyMass(*target);
    }

    void Detach(Collider2D& p_collider)
    {
        ColliderState& state = StateOf(p_collider);
        for (b2Fixture* fixture : state.fixtures)
            DestroyFixture(fixture);
        state.fixtures.clear();
        if (state.ownsBody && state.body != nullptr)
            world->DestroyBody(state.body);
        if (Rigidbody2D* body = state.rigidbody)
        {
            std::erase(StateOf(*body).attached, &p_collider);
            owner.ApplyMass(*body);
        }
        state.body = nullptr;
        state.ownsBody = false;
        state.rigidbody = nullptr;
    }

    void Reattach(Collider2D& p_collider, const Rigidbody2D* p_excluded)
    {
        Detach(p_collider);
        Attach(p_collider, p_excluded);
    }

    void Refilter(const ColliderState& p_state)
    {
        for (b2Fixture* fixture : p_state.fixtures)
            if (fixture != nullptr)
                fixture->Refilter();
    }

    // ------------------------------------------------------------ transforms

    void SyncBodies()
    {
        for (Rigidbody2D* rigidbody : bodies)
        {
            RigidbodyState& state = StateOf(*rigidbody);
            const Transform& transform = rigidbody->GetTransform();
            unsigned long version = transform.Version();
            if (version == state.syncedVersion)
                continue;
            state.syncedVersion = version;
            Vec3 position = transform.Position();
            float rotation = transform.Rotation();
            if (!FinitePose(position.XY(), rotation, *rigidbody))
                continue;
            bool moved = position.x != state.writtenPosition.x || position.y != state.writtenPosition.y;
            bool turned = rotation != state.writtenRotation;
            if (!moved && !turned)
                continue;
            // Only what code changed is taken from the transform; the rest stays exact.
            b2Vec2 target = moved ? ToB2(position.XY()) : state.body->GetPosition();
            float angle = turned ? rotation * DEG2RAD : state.body->GetAngle();
            state.body->SetTransform(target, angle);
            if (moved)
                state.body->SetAwake(true);
            state.writtenPosition = position;
            state.writtenRotation = rotation;
        }
    }

    void SyncColliders()
    {
        std::vector<float> key;
        for (size_t i = 0; i < colliders.size(); ++i)
        {
            Collider2D& collider = *colliders[i];
            ColliderState& state = StateOf(collider);
            int layer = collider.GetGameObject().GetLayer();
            if (layer != state.layer)
            {
                state.layer = layer;
                Refilter(state);
            }
            const Transform& transform = collider.GetTransform();
            unsigned long version = transform.Version();
            if (version == state.syncedVersion)
                continue;
            state.syncedVersion = version;
            if (!ChainMatches(transform, state.chain))
            {
                CollectChain(transform, state.chain);
                if (FindAttachTarget(collider, nullptr) != state.rigidbody)
                {
                    Reattach(collider, nullptr);
                    continue;
                }
            }
            if (state.ownsBody)
            {
                Vec2 position = transform.Position().XY();
                float rotation = transform.Rotation();
                if (FinitePose(position, rotation, collider) &&
                    (position != state.posePosition || rotation != state.poseRotation))
                {
                    state.posePosition = position;
                    state.poseRotation = rotation;
                    state.body->SetTransform(ToB2(position), rotation * DEG2RAD);
                    WakeTouching(state.body);
                }
            }
            FrameKey(collider, key);
            if (key != state.frameKey)
            {
                for (b2Fixture* fixture : state.fixtures)
                    DestroyFixture(fixture);
                state.fixtures.clear();
                ComputeFrame(collider);
                CreateAllFixtures(collider);
                if (state.rigidbody != nullptr)
                    owner.ApplyMass(*state.rigidbody);
            }
        }
    }

    void WriteBack()
    {
        for (Rigidbody2D* rigidbody : bodies)
        {
            RigidbodyState& state = StateOf(*rigidbody);
            b2Body* body = state.body;
            if (body->GetType() == b2_staticBody)
                continue;
            const b2Vec2& position = body->GetPosition();
            float angle = body->GetAngle();
            if (!body->IsAwake() && position == state.bodyPositionAtWrite && angle == state.bodyAngleAtWrite)
                continue;
            Transform& transform = rigidbody->GetTransform();
            transform.SetPosition({position.x, position.y, transform.Position().z});
            transform.SetRotation(angle * RAD2DEG);
            state.bodyPositionAtWrite = position;
            state.bodyAngleAtWrite = angle;
            state.writtenPosition = transform.Position();
            state.writtenRotation = transform.Rotation();
            state.syncedVersion = transform.Version();
            for (Collider2D* collider : state.attached)
                StateOf(*collider).syncedVersion = collider->GetTransform().Version();
        }
    }

    // ------------------------------------------------------------ interpolation

    static bool Interpolates(const Rigidbody2D& p_body, const b2Body& p_b2)
    {
        return p_body.Interpolation() == RigidbodyInterpolation2D::Interpolate && p_b2.GetType() != b2_staticBody;
    }

    // The transform and its colliders as in sync with what was just written.
    static void MarkWritten(Rigidbody2D& p_rigidbody, RigidbodyState& p_state)
    {
        const Transform& transform = p_rigidbody.GetTransform();
        p_state.writtenPosition = transform.Position();
        p_state.writtenRotation = transform.Rotation();
        p_state.syncedVersion = transform.Version();
        for (Collider2D* collider : p_state.attached)
            StateOf(*collider).syncedVersion = collider->GetTransform().Version();
    }

    void RestoreSimulatedPoses()
    {
        for (Rigidbody2D* rigidbody : bodies)
        {
            RigidbodyState& state = StateOf(*rigidbody);
            if (!state.drawn)
                continue;
            state.drawn = false;
            Transform& transform = rigidbody->GetTransform();
            Vec3 position = transform.Position();
            float rotation = transform.Rotation();
            // What code set since the drawn pose was written stays, and teleports the body.
            bool keepPosition = position != state.drawnPosition;
            bool keepRotation = rotation != state.drawnRotation;
            const b2Vec2& simulated = state.body->GetPosition();
            float simulatedRotation = state.body->GetAngle() * RAD2DEG;
            if (!keepPosition)
                transform.SetPosition({simulated.x, simulated.y, position.z});
            if (!keepRotation)
                transform.SetRotation(simulatedRotation);
            MarkWritten(*rigidbody, state);
            if (keepPosition)
                state.writtenPosition = {simulated.x, simulated.y, position.z};
            if (keepRotation)
                state.writtenRotation = simulatedRotation;
            if (keepPosition || keepRotation)
                state.syncedVersion = 0;
        }
    }

    void RecordPreviousPoses()
    {
        for (Rigidbody2D* rigidbody : bodies)
        {
            RigidbodyState& state = StateOf(*rigidbody);
            state.previousPosition = state.body->GetPosition();
            state.previousAngle = state.body->GetAngle();
        }
    }

    void WriteDrawnPoses(float p_alpha)
    {
        for (Rigidbody2D* rigidbody : bodies)
        {
            RigidbodyState& state = StateOf(*rigidbody);
            if (!Interpolates(*rigidbody, *state.body))
                continue;
            Transform& transform = rigidbody->GetTransform();
            // The pose the transform holds unless code has changed it since it was written.
            Vec3 expected = state.drawn ? state.drawnPosition : state.writtenPosition;
            float expectedRotation = state.drawn ? state.drawnRotation : state.writtenRotation;
            if (transform.Position() != expected)
                continue; // moved by code: a teleport, left to the next step
            const b2Vec2& current = state.body->GetPosition();
            float angle = state.body->GetAngle();
            b2Vec2 drawn = state.previousPosition + p_alpha * (current - state.previousPosition);
            float drawnAngle = state.previousAngle + p_alpha * (angle - state.previousAngle);
            if (!FinitePose({drawn.x, drawn.y}, drawnAngle, *rigidbody))
                continue;
            transform.SetPosition({drawn.x, drawn.y, expected.z});
            // A rotation set by code stays (and reaches the body at the next step).
            bool turnedByCode = transform.Rotation() != expectedRotation;
            if (!turnedByCode && !rigidbody->FreezeRotation())
                transform.SetRotation(drawnAngle * RAD2DEG);
            state.drawn = true;
            state.drawnPosition = transform.Position();
            state.drawnRotation = turnedByCode ? expectedRotation : transform.Rotation();
        }
    }

    // Box2D asserts on non-finite coordinates; such a transform leaves its body where it was.
    static bool FinitePose(Vec2 p_position, float p_rotation, const Component& p_owner)
    {
        if (Finite(p_position) && std::isfinite(p_rotation))
            return true;
        Log::WarningOnce("physics-nan-pose", "physics: \"", p_owner.GetGameObject().GetName(),
                         "\" has a non-finite position or rotation; its body keeps its last pose");
        return false;
    }

    bool PassesQuery(const b2Fixture* p_fixture, std::uint32_t p_mask, bool p_hitTriggers) const
    {
        const Collider2D* collider = ColliderOf(p_fixture);
        if (collider == nullptr || (!p_hitTriggers && p_fixture->IsSensor()))
            return false;
        return ((p_mask >> collider->GetGameObject().GetLayer()) & 1u) != 0;
    }
};

// ---------------------------------------------------------------- public API

Physics2D::Physics2D(Engine& p_engine) : Subsystem(p_engine), m_impl(std::make_unique<Impl>(*this, p_engine)) {}

Physics2D::~Physics2D()
{
    // Components normally leave first (the engine destroys scenes before subsystems); any that
    // are still around must not point at a dead world.
    for (auto& [id, collider] : m_impl->known)
    {
        ColliderState& state = StateOf(*collider);
        state.fixtures.clear();
        state.body = nullptr;
        state.rigidbody = nullptr;
        state.registered = false;
        collider->m_physics = nullptr;
    }
    for (Rigidbody2D* body : m_impl->bodies)
    {
        StateOf(*body).body = nullptr;
        StateOf(*body).attached.clear();
        body->m_physics = nullptr;
    }
    m_impl->world->SetContactListener(nullptr);
}

ColliderState& Physics2D::StateOf(const Collider2D& p_collider) { return *p_collider.m_state; }
RigidbodyState& Physics2D::StateOf(const Rigidbody2D& p_body) { return *p_body.m_state; }
void Physics2D::BuildShapesOf(const Collider2D& p_collider, std::vector<ColliderShape>& p_out)
{
    p_collider.BuildShapes(p_out);
}

Vec2 Physics2D::Gravity() const { return FromB2(m_impl->world->GetGravity()); }
void Physics2D::SetGravity(Vec2 p_gravity) { m_impl->world->SetGravity(ToB2(p_gravity)); }

void Physics2D::SetLayerCollision(int p_layerA, int p_layerB, bool p_collide)
{
    if (p_layerA < 0 || p_layerA >= Layers::COUNT || p_layerB < 0 || p_layerB >= Layers::COUNT)
        throw std::out_of_range("layer out of range in SetLayerCollision");
    auto& matrix = m_impl->matrix;
    std::uint32_t bitA = 1u << p_layerA;
    std::uint32_t bitB = 1u << p_layerB;
    auto& rowA = matrix[static_cast<size_t>(p_layerA)];
    auto& rowB = matrix[static_cast<size_t>(p_layerB)];
    std::uint32_t before = rowA;
    rowA = p_collide ? (rowA | bitB) : (rowA & ~bitB);
    rowB = p_collide ? (rowB | bitA) : (rowB & ~bitA);
    if (rowA == before)
        return;
    for (Collider2D* collider : m_impl->colliders)
        if (int layer = collider->GetGameObject().GetLayer(); layer == p_layerA || layer == p_layerB)
            m_impl->Refilter(StateOf(*collider));
}

bool Physics2D::GetLayerCollision(int p_layerA, int p_layerB) const
{
    if (p_layerA < 0 || p_layerA >= Layers::COUNT || p_layerB < 0 || p_layerB >= Layers::COUNT)
        return false;
    return ((m_impl->matrix[static_cast<size_t>(p_layerA)] >> p_layerB) & 1u) != 0;
}

void Physics2D::AssignId(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (state.id != 0)
        return;
    state.id = m_impl->nextId++;
    m_impl->known[state.id] = &p_collider;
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
        if (!m_impl->ignored.insert(key).second)
            return;
        a.ignoredWith.push_back(b.id);
        b.ignoredWith.push_back(a.id);
    }
    else
    {
        if (m_impl->ignored.erase(key) == 0)
            return;
        std::erase(a.ignoredWith, b.id);
        std::erase(b.ignoredWith, a.id);
    }
    // Existing contacts are filtered again in the next step; lost pairs report their exit.
    m_impl->Refilter(a);
    m_impl->Refilter(b);
}

bool Physics2D::IsCollisionIgnored(const Collider2D& p_a, const Collider2D& p_b) const
{
    const ColliderState& a = StateOf(p_a);
    const ColliderState& b = StateOf(p_b);
    return a.id != 0 && b.id != 0 && m_impl->ignored.count(PairKey(a.id, b.id)) != 0;
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 p_point, float p_radius, std::uint32_t p_layerMask) const
{
    std::vector<Collider2D*> found;
    if (!Finite(p_point) || !std::isfinite(p_radius) || p_radius < 0.0f)
        return found;

    struct Query final : public b2QueryCallback
    {
        const Impl* impl;
        b2CircleShape circle;
        b2Transform identity;
        std::uint32_t mask;
        bool triggers;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* p_fixture) override
        {
            if (impl->PassesQuery(p_fixture, mask, triggers) &&
                b2TestOverlap(&circle, 0, p_fixture->GetShape(), 0, identity, p_fixture->GetBody()->GetTransform()))
                out->push_back(ColliderOf(p_fixture));
            return true;
        }
    } query;
    query.impl = m_impl.get();
    query.circle.m_p = ToB2(p_point);
    query.circle.m_radius = p_radius;
    query.identity.SetIdentity();
    query.mask = p_layerMask;
    query.triggers = m_queriesHitTriggers;
    query.out = &found;
    b2AABB box;
    box.lowerBound = ToB2(p_point - Vec2(p_radius, p_radius));
    box.upperBound = ToB2(p_point + Vec2(p_radius, p_radius));
    m_impl->world->QueryAABB(&query, box);

    // One entry per collider, in id order so results do not depend on the broad phase's tree.
    std::sort(found.begin(), found.end(),
              [](const Collider2D* p_a, const Collider2D* p_b) { return StateOf(*p_a).id < StateOf(*p_b).id; });
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

RaycastHit2D Physics2D::Raycast(Vec2 p_origin, Vec2 p_direction, float p_distance, std::uint32_t p_layerMask) const
{
    RaycastHit2D hit;
    float length = p_direction.Length();
    if (!Finite(p_origin) || !Finite(p_direction) || length < 1e-12f || std::isnan(p_distance) || p_distance < 0.0f)
        return hit;
    Vec2 direction = p_direction / length;
    float distance = std::min(p_distance, MAX_RAY_LENGTH);

    // A ray that starts inside a shape hits it at once (Box2D would look past it).
    struct Inside final : public b2QueryCallback
    {
        const Impl* impl;
        b2Vec2 point;
        std::uint32_t mask;
        bool triggers;
        Collider2D* best = nullptr;
        bool ReportFixture(b2Fixture* p_fixture) override
        {
            if (impl->PassesQuery(p_fixture, mask, triggers) && p_fixture->TestPoint(point))
            {
                Collider2D* collider = ColliderOf(p_fixture);
                if (best == nullptr || StateOf(*collider).id < StateOf(*best).id)
                    best = collider;
            }
            return true;
        }
    } inside;
    inside.impl = m_impl.get();
    inside.point = ToB2(p_origin);
    inside.mask = p_layerMask;
    inside.triggers = m_queriesHitTriggers;
    b2AABB box;
    box.lowerBound = ToB2(p_origin - Vec2(1e-4f, 1e-4f));
    box.upperBound = ToB2(p_origin + Vec2(1e-4f, 1e-4f));
    m_impl->world->QueryAABB(&inside, box);
    if (inside.best != nullptr)
    {
        hit.collider = inside.best;
        hit.point = p_origin;
        hit.normal = -direction;
        return hit;
    }
    if (distance <= 0.0f)
        return hit;

    struct Ray final : public b2RayCastCallback
    {
        const Impl* impl;
        std::uint32_t mask;
        bool triggers;
        Collider2D* best = nullptr;
        float fraction = 2.0f;
        b2Vec2 point{0.0f, 0.0f};
        b2Vec2 normal{0.0f, 0.0f};
        float ReportFixture(b2Fixture* p_fixture, const b2Vec2& p_point, const b2Vec2& p_normal, float p_fraction) override
        {
            if (!impl->PassesQuery(p_fixture, mask, triggers))
                return -1.0f;
            Collider2D* collider = ColliderOf(p_fixture);
            if (p_fraction < fraction || (p_fraction == fraction && StateOf(*collider).id < StateOf(*best).id))
            {
                best = collider;
                fraction = p_fraction;
                point = p_point;
                normal = p_normal;
            }
            return p_fraction;
        }
    } ray;
    ray.impl = m_impl.get();
    ray.mask = p_layerMask;
    ray.triggers = m_queriesHitTriggers;
    m_impl->world->RayCast(&ray, ToB2(p_origin), ToB2(p_origin + direction * distance));
    if (ray.best != nullptr)
    {
        hit.collider = ray.best;
        hit.point = FromB2(ray.point);
        hit.normal = FromB2(ray.normal);
        hit.fraction = ray.fraction;
        hit.distance = ray.fraction * distance;
    }
    return hit;
}

void Physics2D::SyncTransforms()
{
    m_impl->RestoreSimulatedPoses();
    m_impl->SyncBodies();
    m_impl->SyncColliders();
}

void Physics2D::BeginFixedStep() { m_impl->RestoreSimulatedPoses(); }

void Physics2D::EndFixedSteps(double p_alpha) { m_impl->WriteDrawnPoses(static_cast<float>(p_alpha)); }

void Physics2D::FixedStep(double p_step)
{
    SyncTransforms();
    m_impl->RecordPreviousPoses();
    m_impl->inStep = true;
    m_impl->world->Step(static_cast<float>(p_step), VELOCITY_ITERATIONS, POSITION_ITERATIONS);
    m_impl->inStep = false;
    m_impl->ResolveEndedPairs();
    m_impl->ResolvePendingPairs();
    m_impl->WriteBack();
}

void Physics2D::DeliverFixedStepEvents() { m_impl->Deliver(); }

size_t Physics2D::ColliderCount() const { return m_impl->colliders.size(); }

void* Physics2D::NativeWorld() const { return m_impl->world.get(); }
size_t Physics2D::BodyCount() const { return m_impl->bodies.size(); }

// ---------------------------------------------------------------- component plumbing

void Physics2D::AddCollider(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (state.registered)
        return;
    AssignId(p_collider);
    state.registered = true;
    ++state.epoch;
    state.index = m_impl->colliders.size();
    m_impl->colliders.push_back(&p_collider);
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
    for (auto it = impl.pairs.begin(); it != impl.pairs.end();)
    {
        if (it->second.a == state.id || it->second.b == state.id)
        {
            ended.push_back({it->second, !impl.EnterNotDeliveredYet(it->first)});
            it = impl.pairs.erase(it);
        }
        else
            ++it;
    }
    std::sort(ended.begin(), ended.end(), [](const Ended& p_x, const Ended& p_y) {
        return std::pair(p_x.pair.a, p_x.pair.b) < std::pair(p_y.pair.a, p_y.pair.b);
    });

    Rigidbody2D* body = state.rigidbody;
    impl.Detach(p_collider);
    std::uint32_t epoch = state.epoch;
    state.registered = false;
    Collider2D* last = impl.colliders.back();
    impl.colliders[state.index] = last;
    StateOf(*last).index = state.index;
    impl.colliders.pop_back();
    state.index = SIZE_MAX;

    if (!p_sendExits)
        return;
    for (const Ended& entry : ended)
    {
        if (!entry.report)
            continue;
        std::uint32_t otherId = entry.pair.a == state.id ? entry.pair.b : entry.pair.a;
        Collider2D* other = impl.Registered(otherId);
        if (other == nullptr)
            continue;
        PhysicsEvent event;
        event.enter = false;
        event.trigger = entry.pair.trigger;
        event.a = state.id;
        event.b = otherId;
        event.epochA = epoch;
        event.epochB = StateOf(*other).epoch;
        impl.DispatchSide(event, p_collider, *other, true, body, false);
        if (impl.Registered(otherId) == other)
            impl.DispatchSide(event, *other, p_collider, false, other->AttachedRigidbody(), false);
    }
}

void Physics2D::ForgetCollider(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (state.id == 0)
        return;
    for (std::uint32_t otherId : state.ignoredWith)
    {
        m_impl->ignored.erase(PairKey(state.id, otherId));
        if (auto it = m_impl->known.find(otherId); it != m_impl->known.end())
            std::erase(StateOf(*it->second).ignoredWith, state.id);
    }
    state.ignoredWith.clear();
    m_impl->known.erase(state.id);
}

void Physics2D::RebuildCollider(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    // Newest first: Box2D keeps a body's fixtures newest first and walks the list to find the
    // one going, so oldest first would walk all of them for each.
    for (auto it = state.fixtures.rbegin(); it != state.fixtures.rend(); ++it)
        m_impl->DestroyFixture(*it);
    state.fixtures.clear();
    m_impl->CreateAllFixtures(p_collider);
    if (state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::RemoveShapes(Collider2D& p_collider, size_t p_front, size_t p_back)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    for (; p_front > 0 && !state.fixtures.empty(); --p_front)
    {
        m_impl->DestroyFixture(state.fixtures.front());
        state.fixtures.pop_front();
    }
    for (; p_back > 0 && !state.fixtures.empty(); --p_back)
    {
        m_impl->DestroyFixture(state.fixtures.back());
        state.fixtures.pop_back();
    }
    if (state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::AppendShapes(Collider2D& p_collider, const std::vector<ColliderShape>& p_shapes)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    for (const ColliderShape& shape : p_shapes)
        state.fixtures.push_back(m_impl->CreateFixture(p_collider, state, shape));
    if (state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::ReplaceShapes(Collider2D& p_collider, size_t p_first, const std::vector<ColliderShape>& p_shapes)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    bool massChanged = false;
    for (size_t i = 0; i < p_shapes.size() && p_first + i < state.fixtures.size(); ++i)
    {
        b2Fixture*& fixture = state.fixtures[p_first + i];
        const ColliderShape& shape = p_shapes[i];
        // Only the neighbouring points changed: the edge keeps its place in the broad phase and
        // its contacts (ghost vertices play no part in bounds or proxies).
        if (fixture != nullptr && shape.kind == ColliderShape::Kind::SmoothSegment &&
            fixture->GetType() == b2Shape::e_edge)
        {
            b2EdgeShape edge;
            auto* current = static_cast<b2EdgeShape*>(fixture->GetShape());
            if (Impl::SmoothEdge(p_collider, state.toBody, shape, edge) && current->m_oneSided &&
                current->m_vertex1 == edge.m_vertex1 && current->m_vertex2 == edge.m_vertex2)
            {
                current->m_vertex0 = edge.m_vertex0;
                current->m_vertex3 = edge.m_vertex3;
                continue;
            }
        }
        m_impl->DestroyFixture(fixture);
        fixture = m_impl->CreateFixture(p_collider, state, shape);
        massChanged = true;
    }
    if (massChanged && state.rigidbody != nullptr)
        ApplyMass(*state.rigidbody);
}

void Physics2D::UpdateMaterial(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    if (!state.registered)
        return;
    for (size_t i = 0; i < state.fixtures.size(); ++i)
    {
        b2Fixture* fixture = state.fixtures[i];
        if (fixture == nullptr)
            continue;
        fixture->SetFriction(p_collider.Friction());
        fixture->SetRestitution(p_collider.Bounciness());
    }
    // Contacts mix their material when they begin; ongoing ones take the new values now.
    for (b2ContactEdge* edge = state.body->GetContactList(); edge != nullptr; edge = edge->next)
    {
        Collider2D* a = ColliderOf(edge->contact->GetFixtureA());
        Collider2D* b = ColliderOf(edge->contact->GetFixtureB());
        if (a == &p_collider || b == &p_collider)
        {
            edge->contact->ResetFriction();
            edge->contact->ResetRestitution();
        }
    }
    // Density: fixtures keep their share (capsule circles carry half).
    {
        std::vector<ColliderShape>& shapes = m_impl->scratch;
        shapes.clear();
        BuildShapesOf(p_collider, shapes);
        bool changed = false;
        for (size_t i = 0; i < state.fixtures.size() && i < shapes.size(); ++i)
        {
            b2Fixture* fixture = state.fixtures[i];
            if (fixture == nullptr)
                continue;
            float density = p_collider.Density() * shapes[i].densityScale;
            density = std::isfinite(density) && density > 0.0f ? density : 0.0f;
            if (fixture->GetDensity() != density)
            {
                fixture->SetDensity(density);
                changed = true;
            }
        }
        if (changed && state.body->GetType() == b2_dynamicBody)
        {
            state.body->ResetMassData();
            if (state.rigidbody != nullptr)
                ApplyMass(*state.rigidbody);
        }
    }
}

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
    if (!Impl::FinitePose(position.XY(), rotation, p_body))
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
    state.body = m_impl->WorldForNewBody().CreateBody(&def);
    state.index = m_impl->bodies.size();
    m_impl->bodies.push_back(&p_body);
    state.writtenPosition = position;
    state.writtenRotation = rotation;
    state.bodyPositionAtWrite = state.body->GetPosition();
    state.bodyAngleAtWrite = state.body->GetAngle();
    state.previousPosition = state.body->GetPosition();
    state.previousAngle = state.body->GetAngle();
    state.syncedVersion = transform.Version();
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
        ColliderState& state = StateOf(*collider);
        if (state.registered && state.rigidbody != &p_body && m_impl->FindAttachTarget(*collider, nullptr) == &p_body)
            m_impl->Reattach(*collider, nullptr);
    }
}

void Physics2D::RemoveBody(Rigidbody2D& p_body, bool p_sendExits)
{
    RigidbodyState& state = StateOf(p_body);
    if (state.body == nullptr)
        return;
    std::vector<Collider2D*> attached = state.attached;
    std::vector<Collider2D*> moving;
    for (Collider2D* collider : attached)
    {
        bool stays = p_sendExits && collider->IsActiveAndEnabled() && !collider->GetGameObject().IsDestroyPending();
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
    Rigidbody2D* last = m_impl->bodies.back();
    m_impl->bodies[state.index] = last;
    StateOf(*last).index = state.index;
    m_impl->bodies.pop_back();
    state.index = SIZE_MAX;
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
    float target = p_body.m_massOverride > 0.0f ? p_body.m_massOverride : (data.mass > 0.0f ? data.mass : 1.0f);
    if (data.mass == target)
        return;
    if (data.mass > 0.0f)
        data.I *= target / data.mass;
    else
    {
        data.center.SetZero();
        data.I = 0.0f;
    }
    data.mass = target;
    state.body->SetMassData(&data);
}

} // namespace engine

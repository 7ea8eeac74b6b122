/*
 * Turns the shapes a collider describes into Box2D fixtures placed in the space of the body that
 * carries them. ComputeFrame works out the collider-to-body frame and stores it in the collider's
 * state; CreateFixture reads it there, so the frame and the body must be in place before fixtures
 * are made. A shape Box2D cannot take yields null but still occupies its slot in the state's
 * fixture list, which keeps slot numbers equal to shape numbers. Scale is baked into the fixtures
 * because Box2D bodies have none, and FrameKey gives the values by which a stale frame can be
 * recognised.
 */
#include "engine/physics/FixtureBuilder.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Signed area of the parallelogram spanned by the two vectors; zero when they are parallel.
float Cross(Vec2 p_a, Vec2 p_b)
{
    return p_a.x * p_b.y - p_a.y * p_b.x;
}

// Wakes every body touching p_fixture: whatever rested on it must notice it is gone or moved.
void WakeTouching(b2Fixture* p_fixture)
{
    // Box2D lists contacts per body, and lists them as soon as bounding boxes overlap. Both tests
    // are therefore needed: one picks out this fixture, the other drops pairs that are merely
    // close.
    for (b2ContactEdge* edge = p_fixture->GetBody()->GetContactList(); edge != nullptr; edge = edge->next)
    {
        b2Contact* contact = edge->contact;
        if ((contact->GetFixtureA() == p_fixture || contact->GetFixtureB() == p_fixture) &&
            contact->IsTouching())
            edge->other->SetAwake(true);
    }
}
} // namespace

// The one-sided Box2D edge of a smooth segment, in body space; false when it is degenerate.
bool Physics2D::FixtureBuilder::SmoothEdge(const Collider2D& p_collider, const Affine2& p_frame,
                                           const ColliderShape& p_shape, b2EdgeShape& p_out)
{
    // The offset is added in collider space, before the frame, so it is rotated and scaled along
    // with the shape.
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
    auto ghost = [&](bool p_has, Vec2 p_point, Vec2 p_end)
    {
        Vec2 point = p_frame.Apply(p_point + offset);
        if (p_has && Finite(point) && (point - p_end).Length() > MIN_LENGTH)
            return point;
        return p_end + back;
    };
    p_out.SetOneSided(ToB2(ghost(p_shape.hasBefore, p_shape.before, from)), ToB2(from), ToB2(to),
                      ToB2(ghost(p_shape.hasAfter, p_shape.after, to)));
    return true;
}

b2Fixture* Physics2D::FixtureBuilder::CreateFixture(Collider2D& p_collider, ColliderState& p_state,
                                                    const ColliderShape& p_shape) const
{
    // Requires p_state.toBody to be current and p_state.body to be set. Nothing is added to
    // p_state.fixtures here; the caller decides which slot the result goes into.
    const Affine2& frame = p_state.toBody;
    Vec2 offset = p_collider.Offset();
    b2FixtureDef def;
    float density = p_collider.Density() * p_shape.densityScale;
    // A negative, infinite or NaN density becomes 0, so the fixture adds no mass.
    def.density = std::isfinite(density) && density > 0.0f ? density : 0.0f;
    def.friction = p_collider.Friction();
    def.restitution = p_collider.Bounciness();
    def.isSensor = p_collider.IsTrigger();
    // Leads from a fixture back to its collider. The fixture holds a bare address, so it must be
    // destroyed before the collider is.
    def.userData.pointer = reinterpret_cast<uintptr_t>(&p_collider);

    // Declared outside the switch because def.shape points at one of them until CreateFixture,
    // which clones the shape, is called at the end.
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
        // A circle cannot become an ellipse, so under uneven scale the longer axis wins: radius
        // 0.5 with axes of length 2 and 1 gives 1.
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
        // The axes are half extents, hence the factor 2 for a side and 4 for the area. The area
        // test catches boxes whose sides are long enough but which shear has folded almost flat;
        // Box2D cannot build a polygon from those.
        if (!Finite(centre) || !Finite(axisX) || !Finite(axisY) || axisX.Length() * 2.0f < MIN_LENGTH ||
            axisY.Length() * 2.0f < MIN_LENGTH ||
            std::fabs(Cross(axisX, axisY)) * 4.0f < MIN_LENGTH * MIN_LENGTH)
            return nullptr;
        b2Vec2 corners[4] = {ToB2(centre - axisX - axisY), ToB2(centre + axisX - axisY),
                             ToB2(centre + axisX + axisY), ToB2(centre - axisX + axisY)};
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

void Physics2D::FixtureBuilder::DestroyFixture(b2Fixture* p_fixture) const
{
    if (p_fixture == nullptr)
        return;
    // Has to come first: destroying the fixture also destroys its contacts, and with them the list
    // of bodies to wake.
    WakeTouching(p_fixture);
    b2Body* body = p_fixture->GetBody();
    body->DestroyFixture(p_fixture);
    if (body->GetType() == b2_dynamicBody)
        body->SetAwake(true);
}

// Appends to state.fixtures without clearing it, so the list must be empty on entry for slot i to
// belong to shape i. The scratch list is a member so that its memory is reused between calls.
void Physics2D::FixtureBuilder::CreateAllFixtures(Collider2D& p_collider)
{
    ColliderState& state = StateOf(p_collider);
    scratch.clear();
    BuildShapesOf(p_collider, scratch);
    for (const ColliderShape& shape : scratch)
        state.fixtures.push_back(CreateFixture(p_collider, state, shape));
}

// Collider space to body space, composed from the local placements between the two (exact
// for plain offsets, unlike a detour through world coordinates) and the body object's scale.
void Physics2D::FixtureBuilder::ComputeFrame(Collider2D& p_collider) const
{
    ColliderState& state = StateOf(p_collider);
    const Transform& transform = p_collider.GetTransform();
    const Transform* bodyTransform =
        state.rigidbody != nullptr ? &state.rigidbody->GetTransform() : &transform;
    Affine2 frame;
    // Climbs from the collider's object to just below the body's object, applying scale, rotation
    // and then translation at each level. Without a rigidbody, or with the collider on the body's
    // own object, the loop does not run.
    for (const Transform* t = &transform; t != nullptr && t != bodyTransform; t = t->Parent())
    {
        Vec3 position = t->LocalPosition();
        Vec3 scale = t->LocalScale();
        float radians = t->LocalRotation() * DEG2RAD;
        float cs = t->LocalRotation() == 0.0f ? 1.0f : std::cos(radians);
        float sn = t->LocalRotation() == 0.0f ? 0.0f : std::sin(radians);
        auto linear = [&](Vec2 p_v) {
            return Vec2(cs * scale.x * p_v.x - sn * scale.y * p_v.y,
                        sn * scale.x * p_v.x + cs * scale.y * p_v.y);
        };
        frame.origin = linear(frame.origin) + position.XY();
        frame.ex = linear(frame.ex);
        frame.ey = linear(frame.ey);
    }
    // The body's scale comes last, along the body's axes. A child at local (2,0) under a body
    // scaled by 3 gets its origin at (6,0).
    Vec3 scale = bodyTransform->LossyScale();
    frame.origin = {frame.origin.x * scale.x, frame.origin.y * scale.y};
    frame.ex = {frame.ex.x * scale.x, frame.ex.y * scale.y};
    frame.ey = {frame.ey.x * scale.x, frame.ey.y * scale.y};
    state.toBody = frame;
    // Taken from the same transforms as the frame, so a later key that differs means the frame is
    // out of date.
    FrameKey(p_collider, state.frameKey);
}

// Cheap summary of what the body-space shape depends on (local placements between the
// collider and its body, and scales), compared every step a transform changed.
void Physics2D::FixtureBuilder::FrameKey(const Collider2D& p_collider, std::vector<float>& p_out) const
{
    // Holds five floats per level between collider and body, then two for the scale: seven for a
    // direct child, two for a collider on the body's own object. The body's own position and
    // rotation are left out, since they move the body without changing the fixture's shape on it.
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

// Box2D only flags the contacts here and filters them again during the next step. Slots of skipped
// shapes are null.
void Physics2D::FixtureBuilder::Refilter(const ColliderState& p_state) const
{
    for (b2Fixture* fixture : p_state.fixtures)
        if (fixture != nullptr)
            fixture->Refilter();
}

} // namespace engine

/*
 * Carries poses both ways between transforms and Box2D bodies. SyncBodies and SyncColliders push
 * what code changed into the bodies, and WriteBack copies simulated poses out. Each direction
 * records the pose and transform version it handled, so the next pass can tell a change made by
 * code from its own write. For interpolation, RecordPreviousPoses must run before a step, and
 * WriteDrawnPoses then puts a blended pose in the transform. RestoreSimulatedPoses has to undo
 * that before SyncBodies runs, or the blended pose would look like a move by code and teleport the
 * body.
 */
#include "engine/physics/PoseSync.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderRegistry.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace engine
{

namespace
{
// Box2D lists a contact as soon as two bounding boxes overlap, so IsTouching is needed to leave
// near neighbours asleep.
void WakeTouching(b2Body* p_body)
{
    for (b2ContactEdge* edge = p_body->GetContactList(); edge != nullptr; edge = edge->next)
        if (edge->contact->IsTouching())
            edge->other->SetAwake(true);
}

// Tells whether the parents above a collider are still those recorded in its state. With a stored
// chain of child, arm, root, moving the child directly under root fails at the second entry. The
// stored pointers are only compared, never dereferenced.
bool ChainMatches(const Transform& p_transform, const std::vector<const Transform*>& p_chain)
{
    size_t i = 0;
    for (const Transform* t = &p_transform; t != nullptr; t = t->Parent(), ++i)
        if (i >= p_chain.size() || p_chain[i] != t)
            return false;
    // A chain that has become shorter matches entry by entry, so the lengths must agree too.
    return i == p_chain.size();
}
} // namespace

// Guards each path that takes a pose from a transform or a blend. A NaN differs from every value,
// so without this test it would count as a move and reach Box2D.
bool FinitePose(Vec2 p_position, float p_rotation, const Component& p_owner)
{
    if (Finite(p_position) && std::isfinite(p_rotation))
        return true;
    Log::WarningOnce("physics-nan-pose", "physics: \"", p_owner.GetGameObject().GetName(),
                     "\" has a non-finite position or rotation; its body keeps its last pose");
    return false;
}

void Physics2D::PoseSync::SyncBodies()
{
    for (Rigidbody2D* rigidbody : world.registry.bodies)
    {
        RigidbodyState& state = StateOf(*rigidbody);
        const Transform& transform = rigidbody->GetTransform();
        unsigned long version = transform.Version();
        if (version == state.syncedVersion)
            continue;
        // Stored before the finite test, so a bad pose is looked at once and not again until the
        // version changes. The written pose stays as it was, and the next good pose is compared
        // with that.
        state.syncedVersion = version;
        Vec3 position = transform.Position();
        float rotation = transform.Rotation();
        if (!FinitePose(position.XY(), rotation, *rigidbody))
            continue;
        // Compares against the pose last exchanged with the body, not the body itself. If (2, 3)
        // at 30 degrees was written and code sets 90 degrees, moved is false and turned is true:
        // the body keeps its own position and gets 1.5708 radians. A change in z alone moves
        // nothing.
        bool moved = position.x != state.writtenPosition.x || position.y != state.writtenPosition.y;
        bool turned = rotation != state.writtenRotation;
        if (!moved && !turned)
            continue;
        // Only what code changed is taken from the transform; the rest stays exact.
        b2Vec2 target = moved ? ToB2(position.XY()) : state.body->GetPosition();
        float angle = turned ? rotation * DEG2RAD : state.body->GetAngle();
        state.body->SetTransform(target, angle);
        // SetTransform does not wake a body, so one that slept on the ground would hang in the air
        // at its new place.
        if (moved)
            state.body->SetAwake(true);
        state.writtenPosition = position;
        state.writtenRotation = rotation;
    }
}

void Physics2D::PoseSync::SyncColliders()
{
    std::vector<float> key;
    // The size is read again on each pass and no iterator is held, because Reattach runs inside
    // the loop.
    for (size_t i = 0; i < world.registry.colliders.size(); ++i)
    {
        Collider2D& collider = *world.registry.colliders[i];
        ColliderState& state = StateOf(collider);
        int layer = collider.GetGameObject().GetLayer();
        // Tested ahead of the version, so a new layer is noticed even when the transform has not
        // changed.
        if (layer != state.layer)
        {
            state.layer = layer;
            world.fixtures.Refilter(state);
        }
        const Transform& transform = collider.GetTransform();
        unsigned long version = transform.Version();
        if (version == state.syncedVersion)
            continue;
        state.syncedVersion = version;
        if (!ChainMatches(transform, state.chain))
        {
            CollectChain(transform, state.chain);
            // A new parent does not always mean a new body: a collider moved between two children
            // of the same rigidbody stays attached, and only its frame is checked below.
            if (world.registry.FindAttachTarget(collider, nullptr) != state.rigidbody)
            {
                world.Reattach(collider, nullptr);
                continue;
            }
        }
        // This collider has a body of its own, so its pose is set here and not by SyncBodies.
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
                // Contacts are only updated in the next step, so the list still names the bodies
                // that rested on the old place. They must wake to notice that their support has
                // moved.
                WakeTouching(state.body);
            }
        }
        world.fixtures.FrameKey(collider, key);
        // Fixtures are rebuilt only when the key differs, since a rebuild also ends their
        // contacts.
        if (key != state.frameKey)
        {
            for (b2Fixture* fixture : state.fixtures)
                world.fixtures.DestroyFixture(fixture);
            state.fixtures.clear();
            world.fixtures.ComputeFrame(collider);
            world.fixtures.CreateAllFixtures(collider);
            // Box2D recomputes a body's mass as fixtures are destroyed and created, so the
            // rigidbody's own mass settings have to be applied again.
            if (state.rigidbody != nullptr)
                world.owner.ApplyMass(*state.rigidbody);
        }
    }
}

void Physics2D::PoseSync::WriteBack()
{
    for (Rigidbody2D* rigidbody : world.registry.bodies)
    {
        RigidbodyState& state = StateOf(*rigidbody);
        b2Body* body = state.body;
        if (body->GetType() == b2_staticBody)
            continue;
        const b2Vec2& position = body->GetPosition();
        float angle = body->GetAngle();
        // A body that fell asleep during the last step still differs from its recorded pose and is
        // written one final time; after that it is skipped until it wakes or is moved.
        if (!body->IsAwake() && position == state.bodyPositionAtWrite && angle == state.bodyAngleAtWrite)
            continue;
        Transform& transform = rigidbody->GetTransform();
        transform.SetPosition({position.x, position.y, transform.Position().z});
        transform.SetRotation(angle * RAD2DEG);
        state.bodyPositionAtWrite = position;
        state.bodyAngleAtWrite = angle;
        // Read back from the transform rather than copied from the body, so that any rounding on
        // the way in is not mistaken for a move by code.
        state.writtenPosition = transform.Position();
        state.writtenRotation = transform.Rotation();
        state.syncedVersion = transform.Version();
        // Attached colliders moved along with the body, which is no change relative to it, so
        // SyncColliders need not examine them.
        for (Collider2D* collider : state.attached)
            StateOf(*collider).syncedVersion = collider->GetTransform().Version();
    }
}

bool Physics2D::PoseSync::Interpolates(const Rigidbody2D& p_body, const b2Body& p_b2)
{
    return p_body.Interpolation() == RigidbodyInterpolation2D::Interpolate && p_b2.GetType() != b2_staticBody;
}

// The transform and its colliders as in sync with what was just written.
void Physics2D::PoseSync::MarkWritten(Rigidbody2D& p_rigidbody, RigidbodyState& p_state)
{
    const Transform& transform = p_rigidbody.GetTransform();
    p_state.writtenPosition = transform.Position();
    p_state.writtenRotation = transform.Rotation();
    p_state.syncedVersion = transform.Version();
    for (Collider2D* collider : p_state.attached)
        StateOf(*collider).syncedVersion = collider->GetTransform().Version();
}

// Suppose the body is at x = 10 and was drawn at 9.6. If the transform still says 9.6, it goes
// back to 10. If code set it to 20, it stays at 20 while 10 is recorded as written, so SyncBodies
// sees a difference and teleports the body. Position and rotation are decided separately.
void Physics2D::PoseSync::RestoreSimulatedPoses()
{
    for (Rigidbody2D* rigidbody : world.registry.bodies)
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
        // Undoes the version MarkWritten just stored, so SyncBodies does not skip this body.
        if (keepPosition || keepRotation)
            state.syncedVersion = 0;
    }
}

void Physics2D::PoseSync::RecordPreviousPoses()
{
    for (Rigidbody2D* rigidbody : world.registry.bodies)
    {
        RigidbodyState& state = StateOf(*rigidbody);
        state.previousPosition = state.body->GetPosition();
        state.previousAngle = state.body->GetAngle();
    }
}

void Physics2D::PoseSync::WriteDrawnPoses(float p_alpha)
{
    for (Rigidbody2D* rigidbody : world.registry.bodies)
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
        // With a previous x of 1, a current x of 3 and p_alpha of 0.25, the drawn x is 1.5.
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
        // After a turn by code the expected rotation is stored instead of the actual one, so
        // RestoreSimulatedPoses finds a difference and keeps the turn.
        state.drawnRotation = turnedByCode ? expectedRotation : transform.Rotation();
    }
}

} // namespace engine

#pragma once
// Private to the physics module: keeps bodies and transforms in step. Before a step, what code
// did to transforms reaches the bodies; after it, the bodies' poses are written back; between
// steps, interpolating bodies are drawn where they would be at that moment.
#include "engine/physics/PhysicsInternals.h"

namespace engine
{

struct Physics2D::PoseSync
{
    explicit PoseSync(Impl& p_world) : world(p_world) {}

    /// Transforms moved or turned by code move their bodies.
    void SyncBodies();
    /// Colliders follow their transforms: new layer, new parent body, new pose or new frame.
    void SyncColliders();
    /// The bodies' simulated poses to their transforms, after a step.
    void WriteBack();

    // Interpolation.
    static bool Interpolates(const Rigidbody2D& p_body, const b2Body& p_b2);
    /// The transform and its colliders as in sync with what was just written.
    static void MarkWritten(Rigidbody2D& p_rigidbody, RigidbodyState& p_state);
    /// Hands interpolating bodies' transforms their simulated pose back (unless code moved them).
    void RestoreSimulatedPoses();
    void RecordPreviousPoses();
    /// Writes the drawn pose, p_alpha of the way from the previous step's pose to the last one.
    void WriteDrawnPoses(float p_alpha);

    Impl& world;
};

} // namespace engine

#pragma once
// One primitive piece of a collider, in the collider's own local space. Colliders describe
// themselves as a list of these; the physics module turns each one into a fixture.
#include "engine/core/Math.h"

namespace engine
{

/// Plain geometry, owned by whoever builds the list; holds no physics state.
struct ColliderShape
{
    enum class Kind
    {
        None,    // an empty slot (a skipped degenerate segment keeps its place)
        Circle,  // centre a, radius
        Box,     // centre a, half extents b, rotation angle (degrees)
        Segment, // two-sided segment from a to b
        // One-sided segment from a to b, solid on its right-hand side (seen going from a to b).
        // before/after are the neighbouring points of the polyline it belongs to, so bodies slide
        // over the joints instead of catching on them; without one the end gets a round cap.
        SmoothSegment
    };

    Kind kind = Kind::None;
    Vec2 a;
    Vec2 b;
    Vec2 before;
    Vec2 after;
    bool hasBefore = false;
    bool hasAfter = false;
    float radius = 0.0f;
    float angle = 0.0f;
    /// Multiplies the collider's density (pieces that overlap share their mass).
    float densityScale = 1.0f;
};

} // namespace engine

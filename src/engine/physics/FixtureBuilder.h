#pragma once
// Private to the physics module: turns a collider's shapes into Box2D fixtures on its body.
#include "engine/physics/ColliderShape.h"
#include "engine/physics/PhysicsInternals.h"

#include <vector>

namespace engine
{

struct Physics2D::FixtureBuilder
{
    /// The one-sided Box2D edge of a smooth segment, in body space; false when it is degenerate.
    static bool SmoothEdge(const Collider2D& p_collider, const Affine2& p_frame, const ColliderShape& p_shape,
                           b2EdgeShape& p_out);
    /// The fixture for one shape on p_state's body; null for a shape Box2D cannot take.
    b2Fixture* CreateFixture(Collider2D& p_collider, ColliderState& p_state,
                             const ColliderShape& p_shape) const;
    /// Removes a fixture (null is skipped), waking what touched it.
    void DestroyFixture(b2Fixture* p_fixture) const;
    /// One fixture slot per shape the collider builds.
    void CreateAllFixtures(Collider2D& p_collider);
    /// The collider-to-body frame and the key it was computed from.
    void ComputeFrame(Collider2D& p_collider) const;
    void FrameKey(const Collider2D& p_collider, std::vector<float>& p_out) const;
    /// Filters the fixtures' contacts again (a layer or collision switch changed).
    void Refilter(const ColliderState& p_state) const;

    std::vector<ColliderShape> scratch;
};

} // namespace engine

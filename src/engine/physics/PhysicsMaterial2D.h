#pragma once
// Surface properties of a collider.

namespace engine
{

/// Copied into each collider that uses it; changing a copy later does not affect colliders.
struct PhysicsMaterial2D
{
    /// Coulomb friction, mixed between two colliders as the square root of the product.
    float friction = 0.4f;
    /// Restitution 0..1, mixed as the larger of the two.
    float bounciness = 0.0f;
};

} // namespace engine

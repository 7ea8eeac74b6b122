#pragma once
// One point of contact between two colliders, as reported to the collider that receives it.
#include "engine/core/Math.h"

namespace engine
{

struct ContactPoint2D
{
    /// World position of the contact.
    Vec2 point;
    /// Unit normal pointing from the other collider towards the receiving one.
    Vec2 normal;
    /// Negative when the shapes overlap.
    float separation = 0.0f;
};

} // namespace engine

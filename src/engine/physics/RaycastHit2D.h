#pragma once
// Result of a ray cast: the first collider hit, or nothing.
#include "engine/core/Math.h"

namespace engine
{

class Collider2D;

/// The collider pointer is valid until the next deferred destroy; do not keep it across frames.
struct RaycastHit2D
{
    Collider2D* collider = nullptr;
    /// World point where the ray meets the collider (the origin when it starts inside).
    Vec2 point;
    /// Surface normal at the hit, facing the ray (the reversed ray direction when it starts inside).
    Vec2 normal;
    /// Distance from the origin along the ray.
    float distance = 0.0f;
    /// distance divided by the length that was cast.
    float fraction = 0.0f;

    explicit operator bool() const { return collider != nullptr; }
};

} // namespace engine

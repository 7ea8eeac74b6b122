#pragma once
// Private to the physics module: the Box2D side of colliders and bodies. Never include this
// from a public header; nothing outside src/engine/physics sees Box2D.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <vector>

namespace engine
{

class Collider2D;
class Rigidbody2D;
class Transform;

/// Maps a collider's local space into the frame of the body it lives on.
struct Affine2
{
    Vec2 origin;
    Vec2 ex{1.0f, 0.0f};
    Vec2 ey{0.0f, 1.0f};

    Vec2 Apply(Vec2 p_point) const { return origin + ex * p_point.x + ey * p_point.y; }
    Vec2 ApplyVector(Vec2 p_vector) const { return ex * p_vector.x + ey * p_vector.y; }
};

struct ColliderState
{
    std::uint32_t id = 0;       // stable for the collider's lifetime; 0 until first needed
    std::uint32_t epoch = 0;    // counts registrations, so stale events are recognised
    bool registered = false;    // enabled and in the world
    size_t index = SIZE_MAX;    // in the world's collider list
    b2Body* body = nullptr;     // where the fixtures live
    bool ownsBody = false;      // a static body of its own
    Rigidbody2D* rigidbody = nullptr;
    std::deque<b2Fixture*> fixtures; // one slot per primitive; null where a piece was skipped
    Affine2 toBody;
    unsigned long syncedVersion = 0;
    std::vector<float> frameKey;           // what toBody was computed from
    std::vector<const Transform*> chain;   // transforms from the collider up to the root
    Vec2 posePosition;                     // owned static body: last synced pose
    float poseRotation = 0.0f;
    int layer = 0;
    std::vector<std::uint32_t> ignoredWith; // ids of colliders it must not touch
};

struct RigidbodyState
{
    b2Body* body = nullptr;
    size_t index = SIZE_MAX;
    std::vector<Collider2D*> attached;
    unsigned long syncedVersion = 0;
    Vec3 writtenPosition;      // transform pose as last written or synced
    float writtenRotation = 0.0f;
    b2Vec2 bodyPositionAtWrite{0.0f, 0.0f};
    float bodyAngleAtWrite = 0.0f;
    // Interpolation: the body's pose before the last step, and the drawn pose last written.
    b2Vec2 previousPosition{0.0f, 0.0f};
    float previousAngle = 0.0f;
    bool drawn = false;
    Vec3 drawnPosition;
    float drawnRotation = 0.0f;
};

/// The Box2D world of p_physics.
inline b2World& WorldOf(const Physics2D& p_physics) { return *static_cast<b2World*>(p_physics.NativeWorld()); }

} // namespace engine

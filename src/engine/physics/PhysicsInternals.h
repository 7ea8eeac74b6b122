#pragma once
// Private to the physics module: the Box2D side of colliders and bodies. Never include this
// from a public header; nothing outside src/engine/physics sees Box2D.
#include "engine/core/Math.h"
#include "engine/physics/Physics2D.h"

#include <box2d/box2d.h>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <utility>
#include <vector>

namespace engine
{

class Collider2D;
class Component;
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
    std::uint32_t id = 0;    // stable for the collider's lifetime; 0 until first needed
    std::uint32_t epoch = 0; // counts registrations, so stale events are recognised
    bool registered = false; // enabled and in the world
    size_t index = SIZE_MAX; // in the world's collider list
    b2Body* body = nullptr;  // where the fixtures live
    bool ownsBody = false;   // a static body of its own
    Rigidbody2D* rigidbody = nullptr;
    std::deque<b2Fixture*> fixtures; // one slot per primitive; null where a piece was skipped
    Affine2 toBody;
    unsigned long syncedVersion = 0;
    std::vector<float> frameKey;         // what toBody was computed from
    std::vector<const Transform*> chain; // transforms from the collider up to the root
    Vec2 posePosition;                   // owned static body: last synced pose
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
    Vec3 writtenPosition; // transform pose as last written or synced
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

// Box2D aborts on segments and polygon sides shorter than this.
constexpr float MIN_LENGTH = b2_linearSlop;

inline b2Vec2 ToB2(Vec2 p_v)
{
    return {p_v.x, p_v.y};
}
inline Vec2 FromB2(const b2Vec2& p_v)
{
    return {p_v.x, p_v.y};
}
inline bool Finite(Vec2 p_v)
{
    return std::isfinite(p_v.x) && std::isfinite(p_v.y);
}

/// One key for a pair of collider ids, whichever order they come in.
inline std::uint64_t PairKey(std::uint32_t p_a, std::uint32_t p_b)
{
    if (p_a > p_b)
        std::swap(p_a, p_b);
    return (static_cast<std::uint64_t>(p_a) << 32) | p_b;
}

inline Collider2D* ColliderOf(const b2Fixture* p_fixture)
{
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(p_fixture)->GetUserData().pointer);
}

/// The transforms from p_transform up to its root, nearest first.
void CollectChain(const Transform& p_transform, std::vector<const Transform*>& p_out);

/// Box2D asserts on non-finite coordinates; such a transform leaves its body where it was
/// (false, with one warning).
bool FinitePose(Vec2 p_position, float p_rotation, const Component& p_owner);

/// The Box2D world of p_physics.
inline b2World& WorldOf(const Physics2D& p_physics)
{
    return *static_cast<b2World*>(p_physics.NativeWorld());
}

} // namespace engine

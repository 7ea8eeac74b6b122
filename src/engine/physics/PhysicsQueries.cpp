/*
 * Answers circle overlaps and ray casts against the Box2D world without changing it. Both use the
 * broad phase to find candidate fixtures, let the registry's PassesQuery filter them by layer mask
 * and trigger setting, and map the fixtures that remain back to colliders. Raycast first asks
 * Containing whether the origin lies inside a collider, and only then lets FirstAlong cast the
 * ray. Collider ids put overlaps in order and settle ties.
 */
#include "engine/core/GameObject.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Rays longer than this are cut (an infinite ray has no end point to hand to Box2D).
constexpr float MAX_RAY_LENGTH = 1.0e6f;
} // namespace

// Bad input (a non-finite point or radius, or a negative radius) gives an empty list. A radius of
// 0 is allowed.
std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vec2 p_point, float p_radius,
                                                     std::uint32_t p_layerMask) const
{
    std::vector<Collider2D*> found;
    if (!Finite(p_point) || !std::isfinite(p_radius) || p_radius < 0.0f)
        return found;

    struct Query final : public b2QueryCallback
    {
        const ColliderRegistry* registry;
        b2CircleShape circle;
        b2Transform identity;
        std::uint32_t mask;
        bool triggers;
        std::vector<Collider2D*>* out;
        bool ReportFixture(b2Fixture* p_fixture) override
        {
            // The box query is only a coarse pass, so the exact shape test follows. For a circle
            // of radius 1 at the origin, a tiny shape at (0.9, 0.9) is inside the box but about
            // 1.27 away, and is dropped.
            if (registry->PassesQuery(p_fixture, mask, triggers) &&
                b2TestOverlap(&circle, 0, p_fixture->GetShape(), 0, identity,
                              p_fixture->GetBody()->GetTransform()))
                out->push_back(ColliderOf(p_fixture));
            return true;
        }
    } query;
    query.registry = &m_impl->registry;
    query.circle.m_p = ToB2(p_point);
    query.circle.m_radius = p_radius;
    // The circle's centre is already in world coordinates, so its own transform must add nothing.
    query.identity.SetIdentity();
    query.mask = p_layerMask;
    query.triggers = m_queriesHitTriggers;
    query.out = &found;
    b2AABB box;
    box.lowerBound = ToB2(p_point - Vec2(p_radius, p_radius));
    box.upperBound = ToB2(p_point + Vec2(p_radius, p_radius));
    m_impl->world->QueryAABB(&query, box);

    // One entry per collider, in id order so results do not depend on the broad phase's tree.
    std::sort(found.begin(), found.end(),
              [](const Collider2D* p_a, const Collider2D* p_b)
              { return StateOf(*p_a).id < StateOf(*p_b).id; });
    // A collider built from three fixtures can be in the list three times. unique only drops
    // neighbours that are equal, so the sort has to come first.
    found.erase(std::unique(found.begin(), found.end()), found.end());
    return found;
}

// A ray that starts inside a shape hits it at once (Box2D would look past it).
Collider2D* Physics2D::ColliderRegistry::Containing(b2World& p_world, Vec2 p_point, std::uint32_t p_mask,
                                                    bool p_triggers) const
{
    struct Inside final : public b2QueryCallback
    {
        const ColliderRegistry* registry;
        b2Vec2 point;
        std::uint32_t mask;
        bool triggers;
        Collider2D* best = nullptr;
        bool ReportFixture(b2Fixture* p_fixture) override
        {
            // TestPoint is false for Box2D edge shapes, so an outline made of edges never counts
            // as containing the point.
            if (registry->PassesQuery(p_fixture, mask, triggers) && p_fixture->TestPoint(point))
            {
                Collider2D* collider = ColliderOf(p_fixture);
                // The lowest id wins where colliders overlap, whatever order the tree reports them
                // in.
                if (best == nullptr || StateOf(*collider).id < StateOf(*best).id)
                    best = collider;
            }
            return true;
        }
    } inside;
    inside.registry = this;
    inside.point = ToB2(p_point);
    inside.mask = p_mask;
    inside.triggers = p_triggers;
    b2AABB box;
    // The small margin only widens the candidate search; TestPoint still checks the exact point.
    box.lowerBound = ToB2(p_point - Vec2(1e-4f, 1e-4f));
    box.upperBound = ToB2(p_point + Vec2(1e-4f, 1e-4f));
    p_world.QueryAABB(&inside, box);
    return inside.best;
}

// Expects a unit direction and a finite distance above 0. Raycast ensures both, and the distance
// in the result relies on them.
RaycastHit2D Physics2D::ColliderRegistry::FirstAlong(b2World& p_world, Vec2 p_origin, Vec2 p_direction,
                                                     float p_distance, std::uint32_t p_mask,
                                                     bool p_triggers) const
{
    struct Ray final : public b2RayCastCallback
    {
        const ColliderRegistry* registry;
        std::uint32_t mask;
        bool triggers;
        Collider2D* best = nullptr;
        // Real fractions run from 0 to 1, so the first hit is always below 2 and sets best before
        // a tie can read it.
        float fraction = 2.0f;
        b2Vec2 point{0.0f, 0.0f};
        b2Vec2 normal{0.0f, 0.0f};
        float ReportFixture(b2Fixture* p_fixture, const b2Vec2& p_point, const b2Vec2& p_normal,
                            float p_fraction) override
        {
            // To Box2D, -1 means ignore this fixture and carry on with the ray unchanged.
            if (!registry->PassesQuery(p_fixture, mask, triggers))
                return -1.0f;
            Collider2D* collider = ColliderOf(p_fixture);
            if (p_fraction < fraction ||
                (p_fraction == fraction && StateOf(*collider).id < StateOf(*best).id))
            {
                best = collider;
                fraction = p_fraction;
                point = p_point;
                normal = p_normal;
            }
            // Cuts the ray at this hit, so Box2D skips fixtures farther away. Fixtures are not
            // reported in order of distance, hence the comparison above.
            return p_fraction;
        }
    } ray;
    ray.registry = this;
    ray.mask = p_mask;
    ray.triggers = p_triggers;
    p_world.RayCast(&ray, ToB2(p_origin), ToB2(p_origin + p_direction * p_distance));
    RaycastHit2D hit;
    if (ray.best != nullptr)
    {
        hit.collider = ray.best;
        hit.point = FromB2(ray.point);
        hit.normal = FromB2(ray.normal);
        hit.fraction = ray.fraction;
        // The fraction is of the cast length: 0.25 on a ray of 10 is a distance of 2.5.
        hit.distance = ray.fraction * p_distance;
    }
    return hit;
}

RaycastHit2D Physics2D::Raycast(Vec2 p_origin, Vec2 p_direction, float p_distance,
                                std::uint32_t p_layerMask) const
{
    RaycastHit2D hit;
    float length = p_direction.Length();
    // NaN fails every comparison, so p_distance < 0 alone would let it through.
    if (!Finite(p_origin) || !Finite(p_direction) || length < 1e-12f || std::isnan(p_distance) ||
        p_distance < 0.0f)
        return hit;
    // Normalised so that p_distance is in world units: direction (0, 5) with distance 10 ends 10
    // away, not 50.
    Vec2 direction = p_direction / length;
    float distance = std::min(p_distance, MAX_RAY_LENGTH);
    if (Collider2D* inside =
            m_impl->registry.Containing(*m_impl->world, p_origin, p_layerMask, m_queriesHitTriggers))
    {
        hit.collider = inside;
        hit.point = p_origin;
        hit.normal = -direction;
        return hit;
    }
    // Box2D asserts on a ray of no length. The check comes after Containing, so a zero distance
    // can still report a collider around the origin.
    if (distance <= 0.0f)
        return hit;
    return m_impl->registry.FirstAlong(*m_impl->world, p_origin, direction, distance, p_layerMask,
                                       m_queriesHitTriggers);
}

} // namespace engine

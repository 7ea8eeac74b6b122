#pragma once
// One drawn stroke: a polyline whose points each live a few seconds and expire from the oldest
// end, drawn by the line renderer and made solid by the two-sided edge collider on the same
// object, both in world points (the object keeps the identity transform). The renderer gets
// every point; the collider only the corners (the accepted finger positions) and the oldest
// point, since the points between two corners lie on the segment joining them: the same solid
// shape with a quarter of the edges.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <vector>

namespace engine
{
class EdgeCollider2D;
class Gradient;
class LineRenderer;
class ParticleSystem;
class Transform;
} // namespace engine

namespace game
{

class Line : public engine::Component
{
  public:
    /// Points added per accepted finger position.
    static constexpr int POINTS_PER_STEP = 4;
    /// Distance of the collider's hook vertex from the end of a finished stroke.
    static constexpr float HOOK_LENGTH = 0.2f;
    /// Summed float frame times drift by a few microseconds; a point whose remaining life is
    /// below this has had its full lifetime.
    static constexpr float EXPIRY_TOLERANCE = 1e-4f;

    /// Appends four evenly spaced points up to p_point (one point on an empty line).
    void AddPoint(engine::Vec3 p_point);
    /// Rebuilds renderer and collider from the points.
    void UpdateLine();
    /// Finishes the stroke: the collider gains a hook vertex below (right-drawn) the end.
    void End();
    /// The newest point, or (0, 0, 0).
    engine::Vec3 GetLastPoint() const;
    bool IsEmpty() const { return m_points.empty(); }
    void SetColor(const engine::Gradient& p_gradient);
    /// The "out" particles shown at the vanishing end: every active system under p_holder.
    void SetOutParticle(engine::Transform* p_particleHolder);
    void Pause(bool p_isPaused) { m_isPaused = p_isPaused; }
    bool IsPaused() const { return m_isPaused; }

    const std::vector<engine::Vec3>& Points() const { return m_points; }
    const std::vector<float>& LifeTimes() const { return m_lifeTimes; }
    /// The collider's vertices for the current points: the oldest point, then every corner.
    std::vector<engine::Vec2> SolidPoints() const;

    void Awake() override;
    /// Ageing: expired points leave from the oldest end.
    void Update() override;

  private:
    void Expire(size_t p_newestExpired);
    /// Whether the point at p_index is an accepted finger position (or the line's first point).
    bool IsCorner(size_t p_index) const { return (p_index + m_expiredCount) % POINTS_PER_STEP == 0; }

    engine::Ref<engine::LineRenderer> m_lineRenderer;
    engine::Ref<engine::EdgeCollider2D> m_collider;
    engine::Ref<engine::Transform> m_particleHolder;
    std::vector<engine::Ref<engine::ParticleSystem>> m_particles;
    std::vector<engine::Vec3> m_points;
    std::vector<float> m_lifeTimes;
    bool m_isPaused = false;
    float m_timeSinceLastPoint = 0.0f;
    bool m_hasHook = false;
    /// Points expired so far: the corners are every fourth point counted from the line's start.
    size_t m_expiredCount = 0;
};

} // namespace game

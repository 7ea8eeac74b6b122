/*
 * Keeps a stroke as two parallel arrays, points and remaining lifetimes, oldest first. AddPoint
 * grows the newest end; Update ages the points and hands the newest expired index to Expire, which
 * cuts the oldest end and moves the particles there. The renderer gets every point, the collider
 * the reduced list from SolidPoints. IsCorner relies on m_expiredCount to tie array positions to
 * the stroke's start, so points may leave only from the front and the count must grow with them.
 */
#include "game/drawing/Line.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/render/Gradient.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/context/GameSettings.h"

namespace game
{

void Line::Awake()
{
    m_lineRenderer = GetComponent<engine::LineRenderer>();
    m_collider = GetComponent<engine::EdgeCollider2D>();
    if (m_lineRenderer)
        m_lineRenderer->SetPositions(m_points);
}

void Line::AddPoint(engine::Vec3 p_point)
{
    float lifetime = GameSettings::Instance(GetEngine()).m_LineLifetime;
    if (m_points.empty())
    {
        m_points.push_back(p_point);
        m_lifeTimes.push_back(lifetime);
    }
    else
    {
        // Copied by value, because the push_back calls below may move the array's storage.
        engine::Vec3 from = m_points.back();
        engine::Vec3 step = p_point - from;
        float length = step.Length();
        // A repeated position has no direction; the zero vector avoids a division by zero and all
        // four points fall on p_point.
        engine::Vec3 direction = length > 0.0f ? step / length : engine::Vec3{};
        for (int k = 0; k < POINTS_PER_STEP; ++k)
        {
            // The last of the four is p_point itself, exactly.
            m_points.push_back(k + 1 == POINTS_PER_STEP
                                   ? p_point
                                   : from + direction * (length * 0.25f * static_cast<float>(k + 1)));
            // Staggered by the time since the last point, so the line vanishes gradually rather
            // than a whole step at once. After 0.4 s the four get the lifetime plus 0, 0.1, 0.2
            // and 0.3 s.
            m_lifeTimes.push_back(lifetime + m_timeSinceLastPoint * 0.25f * static_cast<float>(k));
        }
    }
    m_timeSinceLastPoint = 0.0f;
    UpdateLine();
}

std::vector<engine::Vec2> Line::SolidPoints() const
{
    std::vector<engine::Vec2> result;
    // Room for the corners, an oldest point that is not one, and the hook that End appends.
    result.reserve(m_points.size() / POINTS_PER_STEP + 3);
    for (size_t i = 0; i < m_points.size(); ++i)
        if (i == 0 || IsCorner(i))
            result.push_back(m_points[i].XY());
    return result;
}

void Line::UpdateLine()
{
    if (m_lineRenderer)
        m_lineRenderer->SetPositions(m_points);
    if (m_collider)
        m_collider->SetPoints(SolidPoints());
    m_hasHook = false;
}

void Line::End()
{
    if (m_points.size() < 2)
        return;
    engine::Vec2 a = m_points[m_points.size() - 2].XY();
    engine::Vec2 b = m_points.back().XY();
    // For a last segment from (2, 1) to (3, 1) this is (1, 0), and the hook lands at (3, 0.8).
    engine::Vec2 d = (b - a).Normalized();
    std::vector<engine::Vec2> vertices = SolidPoints();
    // At a right angle to the last segment, turned clockwise: it catches runners at the end.
    vertices.push_back({b.x + HOOK_LENGTH * d.y, b.y - HOOK_LENGTH * d.x});
    if (m_collider)
        m_collider->SetPoints(vertices);
    m_hasHook = true;
}

engine::Vec3 Line::GetLastPoint() const
{
    return m_points.empty() ? engine::Vec3{} : m_points.back();
}

void Line::SetColor(const engine::Gradient& p_gradient)
{
    if (m_lineRenderer)
        m_lineRenderer->SetColorGradient(p_gradient);
}

void Line::SetOutParticle(engine::Transform* p_particleHolder)
{
    m_particleHolder = p_particleHolder;
    m_particles.clear();
    if (p_particleHolder == nullptr)
        return;
    for (engine::ParticleSystem* system :
         p_particleHolder->GetGameObject().GetComponentsInChildren<engine::ParticleSystem>(false))
        m_particles.emplace_back(system);
}

void Line::Update()
{
    if (m_isPaused)
        return;
    float delta = GetTime().DeltaTime();
    m_timeSinceLastPoint += delta;
    // Newest first, because lifetimes need not rise with the index: a quick step after a slow one
    // can give newer points an earlier end. The first expired point found takes every older one
    // with it, so those need no ageing.
    for (size_t i = m_points.size(); i-- > 0;)
    {
        m_lifeTimes[i] -= delta;
        if (m_lifeTimes[i] <= EXPIRY_TOLERANCE)
        {
            Expire(i);
            return;
        }
    }
}

void Line::Expire(size_t p_newestExpired)
{
    size_t removed = p_newestExpired + 1;
    // The collider's vertices among the expired points go; when the new oldest point lies
    // between two corners, the last of them moves there instead (the first segment shortens).
    size_t solidRemoved = 0;
    for (size_t i = 0; i < removed; ++i)
        solidRemoved += i == 0 || IsCorner(i) ? 1 : 0;
    // Worked out before the erase and the new count, which both change what an index means. An
    // emptied line counts as a corner so that front() is not read below.
    bool firstIsCorner = removed == m_points.size() || IsCorner(removed);
    m_points.erase(m_points.begin(), m_points.begin() + static_cast<std::ptrdiff_t>(removed));
    m_lifeTimes.erase(m_lifeTimes.begin(), m_lifeTimes.begin() + static_cast<std::ptrdiff_t>(removed));
    m_expiredCount += removed;

    if (m_points.empty())
    {
        for (auto& system : m_particles)
            if (system)
                system->Stop();
    }
    else
    {
        if (m_particleHolder)
            m_particleHolder->SetPosition(m_points.front());
        for (auto& system : m_particles)
            if (system)
                system->Play();
    }
    // Only the expired segments leave the physics world; the rest of the line stays as it is.
    if (m_collider)
    {
        if (firstIsCorner)
            m_collider->RemoveFirstPoints(solidRemoved);
        else
            m_collider->TrimFront(solidRemoved - 1, m_points.front().XY());
    }
    UpdateLine();
}

} // namespace game

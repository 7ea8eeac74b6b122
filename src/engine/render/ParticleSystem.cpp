/*
 * Simulates particles on the CPU and draws them as one batch of textured quads. Each advance is
 * cut into short steps that first age, move and remove the live particles, then emit new ones from
 * the steady rate and the bursts. Emission can end before playing does: the system counts as
 * playing until its last particle has died. World particles are converted when they are born,
 * local ones each time they are measured or drawn.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/Transform.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace engine
{

namespace
{
// A frame this long or longer is simulated in pieces so that fast particles do not jump.
constexpr float MAX_SUBSTEP = 0.05f;
} // namespace

// Each call advances the shared state, so the order and number of draws decide the whole sequence.
// The state must not be 0, from which xorshift never leaves; SetRandomSeed therefore turns 0 into
// 1.
float ParticleSystem::Random01()
{
    // xorshift32: small, fast, the same on every platform.
    m_random ^= m_random << 13;
    m_random ^= m_random >> 17;
    m_random ^= m_random << 5;
    // Keeps the top 24 bits, which a float holds exactly, so the result can be 0 but never reaches
    // 1.
    return static_cast<float>(m_random >> 8) * (1.0f / 16777216.0f);
}

float ParticleSystem::Pick(FloatRange p_range)
{
    return p_range.min + (p_range.max - p_range.min) * Random01();
}

void ParticleSystem::OnEnable()
{
    Renderer::OnEnable();
    // Starts by itself at most once: disabling and enabling the component again does not restart a
    // stopped system.
    if (m_settings.playOnAwake && !m_autoPlayed)
    {
        m_autoPlayed = true;
        Play();
    }
}

void ParticleSystem::Play()
{
    m_autoPlayed = true;
    // A system that has finished emitting but still has live particles passes this test and begins
    // a new cycle.
    if (m_playing && m_emitting)
        return;
    m_playing = true;
    m_emitting = true;
    m_time = 0.0f;
    m_emitDebt = 0.0f;
    m_burstCyclesDone.assign(m_settings.bursts.size(), 0);
}

void ParticleSystem::Stop(bool p_clear)
{
    m_playing = false;
    m_emitting = false;
    if (p_clear)
        m_particles.clear();
}

void ParticleSystem::Emit(int p_count)
{
    for (int i = 0; i < p_count; ++i)
        EmitOne();
}

void ParticleSystem::EmitOne()
{
    // At the limit the particle is dropped, not queued, and no random numbers are drawn for it.
    if (static_cast<int>(m_particles.size()) >= std::max(m_settings.maxParticles, 0))
        return;
    const Transform& transform = GetTransform();
    bool world = m_settings.simulationSpace == ParticleSimulationSpace::World;
    float spread = std::clamp(m_settings.shapeAngle, 0.0f, 360.0f);
    // Half the spread to either side of up: an angle of 25 gives -12.5 to 12.5 degrees.
    float angle = (Random01() - 0.5f) * spread;
    Vec2 direction = Vec2{0.0f, 1.0f}.Rotated(angle);
    // The square root spreads particles evenly over the disc's area. A draw of 0.25 gives half the
    // radius, which encloses a quarter of the area; without the root they would crowd the centre.
    float radius = m_settings.shapeRadius * std::sqrt(Random01());
    Vec2 offset = Vec2{radius, 0.0f}.Rotated(Random01() * 360.0f);
    Particle particle;
    // Draw divides by the lifetime, so it must stay above zero.
    particle.lifetime = std::max(Pick(m_settings.startLifetime), 1e-3f);
    particle.size = std::max(Pick(m_settings.startSize), 0.0f);
    particle.color = m_settings.startColor;
    particle.world = world;
    Vec2 velocity = direction * Pick(m_settings.startSpeed);
    if (world)
    {
        particle.position = transform.TransformPoint(Vec3(offset)).XY();
        // Only the rotation applies to the velocity: the object's scale moves the starting point
        // but does not change the speed.
        particle.velocity = velocity.Rotated(transform.Rotation());
    }
    else
    {
        particle.position = offset;
        particle.velocity = velocity;
    }
    m_particles.push_back(particle);
}

void ParticleSystem::Advance(float p_deltaTime)
{
    // Written as a negation so that NaN is turned away along with zero and negative times.
    if (!(p_deltaTime > 0.0f))
        return;
    float remaining = p_deltaTime;
    while (remaining > 0.0f)
    {
        // A frame of 0.12 s runs as steps of 0.05, 0.05 and about 0.02.
        float dt = std::min(remaining, MAX_SUBSTEP);
        remaining -= dt;

        // Age and move what is there.
        float gravity = GRAVITY * m_settings.gravityModifier;
        Vec2 localGravity{0.0f, -gravity};
        // Local particles turn with the object, so gravity is turned back by its rotation to keep
        // pulling down in the world.
        if (!m_particles.empty() && m_settings.simulationSpace == ParticleSimulationSpace::Local)
            localGravity = localGravity.Rotated(-GetTransform().Rotation());
        for (Particle& particle : m_particles)
        {
            particle.age += dt;
            // Goes by the particle's own flag, because the simulation space setting may have
            // changed since it was emitted.
            particle.velocity += (particle.world ? Vec2{0.0f, -gravity} : localGravity) * dt;
            particle.position += particle.velocity * dt;
        }
        std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });

        // Continues instead of leaving the loop, since the remaining steps still have to age and
        // move the live particles.
        if (!IsEmitting())
            continue;
        m_time += dt;
        // Carries fractions of a particle between steps: at 10 per second and 0.05 s steps the
        // debt reaches 0.5, then 1, so every second step emits one.
        m_emitDebt += m_settings.rateOverTime * dt;
        int continuous = static_cast<int>(m_emitDebt + 1e-4f); // 0.4 x 5 must make 2, not 1.9999
        m_emitDebt -= static_cast<float>(continuous);
        Emit(continuous);
        // The second bound covers bursts added to the settings in mid-cycle; they have no counter
        // until the next cycle or Play.
        for (size_t i = 0; i < m_settings.bursts.size() && i < m_burstCyclesDone.size(); ++i)
        {
            const ParticleBurst& burst = m_settings.bursts[i];
            int cycles = std::max(burst.cycles, 1);
            // Loops because one step may pass several repeats. Time 1, interval 0.5 and 3 cycles
            // fire at 1, 1.5 and 2 seconds.
            while (m_burstCyclesDone[i] < cycles &&
                   burst.time + m_burstCyclesDone[i] * std::max(burst.interval, 0.0f) <= m_time)
            {
                Emit(burst.count);
                ++m_burstCyclesDone[i];
            }
        }
        if (m_time >= m_settings.duration)
        {
            if (m_settings.looping && m_settings.duration > 0.0f)
            {
                // Keeps the overshoot so that cycles do not drift: 5.02 s into a 5 s cycle becomes
                // 0.02.
                m_time = std::fmod(m_time, m_settings.duration);
                m_burstCyclesDone.assign(m_settings.bursts.size(), 0);
            }
            else
                m_emitting = false;
        }
    }
    if (m_playing && !m_emitting && m_particles.empty())
        m_playing = false;
}

Vec2 ParticleSystem::WorldPosition(const Particle& p_particle) const
{
    return p_particle.world ? p_particle.position
                            : GetTransform().TransformPoint(Vec3(p_particle.position)).XY();
}

Bounds ParticleSystem::GetBounds() const
{
    Vec3 origin = GetTransform().Position();
    if (m_particles.empty())
        return {origin, {}};
    // Starts from a particle, not from the object, which may be far from world particles left
    // behind.
    Bounds bounds{WorldPosition(m_particles.front()), {}};
    float largest = 0.0f;
    for (const Particle& particle : m_particles)
    {
        bounds.Encapsulate(WorldPosition(particle));
        // Size changes linearly over life, so its largest value is at one end. A start size of 0.2
        // with multiplier 3 counts as 0.6, a margin of 0.3 on each side.
        largest = std::max(largest, particle.size * std::max(1.0f, m_settings.endSizeMultiplier));
    }
    bounds.extents += Vec3{largest * 0.5f, largest * 0.5f, 0.0f};
    return bounds;
}

void ParticleSystem::Draw(const RenderContext& p_context)
{
    if (m_particles.empty())
        return;
    const Texture* texture = nullptr;
    Vec2 uv0{0.0f, 0.0f}, uv1{1.0f, 1.0f};
    if (m_sprite)
    {
        texture = m_sprite->GetTexture().get();
        Rect rect = m_sprite->GetRect();
        float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        // Turns the sprite's pixel rectangle into texture fractions: x 32 and width 64 in a
        // texture 128 wide run from 0.25 to 0.75.
        uv0 = {rect.x / w, rect.y / h};
        uv1 = {rect.XMax() / w, rect.YMax() / h};
    }
    else
        texture = System().DefaultParticleTexture().get();

    m_vertices.clear();
    m_indices.clear();
    float largestPixels = 1.0f;
    for (const Particle& particle : m_particles)
    {
        float t = particle.age / particle.lifetime;
        float size = particle.size * math::LerpUnclamped(1.0f, m_settings.endSizeMultiplier, t);
        float half = size * 0.5f * p_context.pixelsPerUnit;
        // A particle shrunk to nothing, or below it by a negative end multiplier, adds no quad.
        if (half <= 0.0f)
            continue;
        largestPixels = std::max(largestPixels, half * 2.0f);
        Color color = particle.color * m_settings.colorOverLifetime.Evaluate(t);
        Vec2 c = p_context.WorldToTarget(WorldPosition(particle));
        // Taken from the vertex count, not the particle's index, because skipped particles add no
        // vertices.
        int base = static_cast<int>(m_vertices.size());
        m_vertices.push_back({{c.x - half, c.y - half}, color, {uv0.x, uv0.y}});
        m_vertices.push_back({{c.x + half, c.y - half}, color, {uv1.x, uv0.y}});
        m_vertices.push_back({{c.x + half, c.y + half}, color, {uv1.x, uv1.y}});
        m_vertices.push_back({{c.x - half, c.y + half}, color, {uv0.x, uv1.y}});
        m_indices.insert(m_indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    // The last argument to DrawGeometry is the largest quad's pixels per texel across: 64 pixels
    // over 32 texels give 2.
    float texels = m_sprite ? m_sprite->GetRect().width : static_cast<float>(texture->Width());
    p_context.graphics.DrawGeometry(m_vertices, m_indices, texture, largestPixels / texels);
}

} // namespace engine

#pragma once
// A small CPU particle system: continuous emission and bursts from a point or circle, in a
// cone around the object's up direction; particles with lifetime, speed, size and colour over
// their life, pulled by gravity, kept in world or local space. Drawn as textured quads in one
// geometry batch. Random choices come from a per-system seed, so headless runs repeat exactly.
#include "engine/render/Gradient.h"
#include "engine/render/Graphics.h"
#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

#include <cstdint>
#include <vector>

namespace engine
{

enum class ParticleSimulationSpace
{
    Local, // particles move with the object
    World  // particles stay where they were emitted
};

/// A value picked uniformly between min and max for each particle.
struct FloatRange
{
    float min = 0.0f;
    float max = 0.0f;
    constexpr FloatRange() = default;
    constexpr FloatRange(float p_value) : min(p_value), max(p_value) {}
    constexpr FloatRange(float p_min, float p_max) : min(p_min), max(p_max) {}
};

/// p_count particles at p_time seconds into the cycle, repeated p_cycles times p_interval apart.
struct ParticleBurst
{
    float time = 0.0f;
    int count = 10;
    int cycles = 1;
    float interval = 0.01f;
};

struct ParticleSettings
{
    /// Length of one emission cycle in seconds.
    float duration = 5.0f;
    bool looping = true;
    /// Play when the component is first enabled.
    bool playOnAwake = true;
    FloatRange startLifetime{1.0f};
    /// World units per second.
    FloatRange startSpeed{2.0f};
    /// Diameter in world units.
    FloatRange startSize{0.2f};
    Color startColor = Color::White();
    /// Multiplies 9.81 units/s^2 downward.
    float gravityModifier = 0.0f;
    ParticleSimulationSpace simulationSpace = ParticleSimulationSpace::Local;
    int maxParticles = 500;
    /// Particles per second while emitting.
    float rateOverTime = 10.0f;
    std::vector<ParticleBurst> bursts;
    /// Particles start anywhere within this radius of the object.
    float shapeRadius = 0.0f;
    /// Full opening angle in degrees of the cone around the object's up (360: every direction).
    float shapeAngle = 25.0f;
    /// Multiplies the start colour over each particle's life.
    Gradient colorOverLifetime;
    /// Size at the end of life as a multiple of the start size (linear in between).
    float endSizeMultiplier = 1.0f;
};

class ParticleSystem final : public Renderer
{
  public:
    static constexpr float GRAVITY = 9.81f;

    ParticleSystem() = default;
    explicit ParticleSystem(ParticleSettings p_settings) : m_settings(std::move(p_settings)) {}

    /// Change freely; takes effect for particles emitted from then on.
    ParticleSettings& Settings() { return m_settings; }
    const ParticleSettings& Settings() const { return m_settings; }
    /// The particle image (a soft dot when null).
    void SetSprite(SpritePtr p_sprite) { m_sprite = std::move(p_sprite); }
    const SpritePtr& GetSprite() const { return m_sprite; }
    /// Reseeds the random choices (the default seed is fixed).
    void SetRandomSeed(std::uint32_t p_seed) { m_random = p_seed != 0 ? p_seed : 1u; }

    /// Starts emitting from the start of the cycle; nothing when already playing.
    void Play();
    /// Stops emitting; live particles run out their lives unless p_clear.
    void Stop(bool p_clear = false);
    /// Removes every live particle.
    void Clear() { m_particles.clear(); }
    /// Emits p_count particles now, playing or not.
    void Emit(int p_count);
    /// Playing: started and not stopped. A finished non-looping system stops by itself once its
    /// last particle is gone.
    bool IsPlaying() const { return m_playing; }
    bool IsEmitting() const { return m_playing && m_emitting; }
    /// Playing or still showing particles.
    bool IsAlive() const { return m_playing || !m_particles.empty(); }
    int ParticleCount() const { return static_cast<int>(m_particles.size()); }
    /// Seconds into the current cycle.
    float CycleTime() const { return m_time; }

    /// Advances by p_deltaTime seconds (the render system calls this with scaled frame time).
    void Advance(float p_deltaTime) override;
    Bounds GetBounds() const override;
    void Draw(const RenderContext& p_context) override;

    void OnEnable() override;

    struct Particle
    {
        Vec2 position; // world or local, by the simulation space at emission
        Vec2 velocity;
        float age = 0.0f;
        float lifetime = 1.0f;
        float size = 0.2f;
        Color color;
        bool world = false;
    };
    const std::vector<Particle>& Particles() const { return m_particles; }

  private:
    float Random01();
    float Pick(FloatRange p_range);
    void EmitOne();
    Vec2 WorldPosition(const Particle& p_particle) const;

    ParticleSettings m_settings;
    SpritePtr m_sprite;
    std::vector<Particle> m_particles;
    std::vector<int> m_burstCyclesDone;
    std::uint32_t m_random = 0x9E3779B9u;
    float m_time = 0.0f;
    float m_emitDebt = 0.0f;
    bool m_playing = false;
    bool m_emitting = false;
    bool m_autoPlayed = false;
    std::vector<Vertex> m_vertices;
    std::vector<int> m_indices;
};

} // namespace engine

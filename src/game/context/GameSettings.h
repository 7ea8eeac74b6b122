#pragma once
// Tuning values, read once at start-up from the key-value store. Nothing in the game writes
// the keys; a changed value takes effect at the next start. Each engine has its own set.
#include "engine/core/KeyValueStore.h"

namespace engine
{
class Engine;
} // namespace engine

namespace game
{

class GameSettings
{
  public:
    static constexpr float default_Acceleration = 2.25f;
    static constexpr float default_MaxVelociy = 16.0f;
    static constexpr float default_MaxVelocityOnFloor = 6.0f;
    static constexpr float default_GravityRate = 2.0f;
    static constexpr float default_LineLifetime = 5.0f;
    static constexpr float default_LineDistanceTreshold = 1.0f;
    static constexpr float default_RampForce = 20.0f;
    static constexpr int default_MarginTop = 20;
    static constexpr int default_MarginBottom = 20;
    static constexpr float default_CamOffset = 6.0f;

    /// p_engine's settings, created (all zero, not loaded) on first use. Callers name the engine
    /// (a component passes GetEngine()): two engines in one process never share tuning values.
    static GameSettings& Instance(engine::Engine& p_engine);

    /// Settings of no engine (tools, tests): Load(store) fills them.
    GameSettings() = default;
    /// The engine's settings: Load() reads the key-value store of its data directory.
    explicit GameSettings(engine::Engine& p_engine) : m_engine(&p_engine) {}

    // Zero until Load runs; read directly where they are used.
    float m_Acceleration = 0.0f;
    float m_MaxVelociy = 0.0f;
    float m_MaxVelocityOnFloor = 0.0f;
    float m_GravityRate = 0.0f;
    float m_LineLifetime = 0.0f;
    float m_LineDistanceTreshold = 0.0f;
    float m_RampForce = 0.0f;
    int m_MarginTop = 0;
    int m_MarginBottom = 0;
    float m_CamOffset = 0.0f;

    /// Reads every key (absent, malformed or outside its range: its default) from the store in
    /// the engine's data directory. Ranges: Acceleration 0.1 to 100, MaxVelocity and
    /// MaxVelocityFloor 0.5 to 200, GravityRate 0.1 to 20, LineLifetime 0.1 to 60, LineDistance
    /// 0.05 to 20, RampForce 0 to 500, CamOffset -50 to 50, MarginTop and MarginBottom 0 to 1000.
    /// Throws std::logic_error on settings of no engine.
    void Load();
    /// The same from a given store (tests, tools).
    void Load(const engine::KeyValueStore& p_store);

  private:
    engine::Engine* m_engine = nullptr;
};

} // namespace game

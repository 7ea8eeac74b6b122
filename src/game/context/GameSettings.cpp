/*
 * Fills the tuning values from a key-value store, passing each through one range check that falls
 * back to the default. Settings bound to an engine open that engine's store, while others must be
 * given one. Until a load has run, the values are zero.
 */
#include "game/context/GameSettings.h"

#include "engine/core/Log.h"
#include "engine/core/Owned.h"
#include "engine/core/Storage.h"

#include <stdexcept>
#include <type_traits>

namespace game
{

namespace
{
// A stored value outside its range makes the game unplayable (runners that never arrive, lines
// that never last), so it yields the default, with one log line.
template <typename T>
T Tuned(const engine::KeyValueStore& p_store, const char* p_key, T p_default, T p_min, T p_max)
{
    // T picks the getter at compile time, so default and limits must share one type: 0.1f for
    // floats, plain 0 and 1000 for the margins.
    T value = [&]
    {
        if constexpr (std::is_same_v<T, int>)
            return p_store.GetInt(p_key, p_default);
        else
            return p_store.GetFloat(p_key, p_default);
    }();
    // Both limits are allowed. A GravityRate of 50 exceeds 20 and yields 2; a NaN fails both
    // comparisons and yields the default too.
    if (value >= p_min && value <= p_max)
        return value;
    engine::Log::Warning(p_store.File().string(), ": ", p_key, " = ", value, " is outside ", p_min, " to ",
                         p_max, "; using the default ", p_default);
    return p_default;
}
} // namespace

GameSettings& GameSettings::Instance(engine::Engine& p_engine)
{
    return engine::GetOwned<GameSettings>(p_engine);
}

void GameSettings::Load()
{
    if (m_engine == nullptr)
        throw std::logic_error("settings of no engine load from a given store");
    Load(m_engine->GetSubsystem<engine::Storage>().OpenKeyValueStore());
}

// The keys are not always the field names: "MaxVelocityFloor" fills m_MaxVelocityOnFloor. Renaming
// a key would make values stored under the old one go unread.
void GameSettings::Load(const engine::KeyValueStore& p_store)
{
    m_Acceleration = Tuned(p_store, "Acceleration", default_Acceleration, 0.1f, 100.0f);
    m_MaxVelociy = Tuned(p_store, "MaxVelocity", default_MaxVelociy, 0.5f, 200.0f);
    m_MaxVelocityOnFloor = Tuned(p_store, "MaxVelocityFloor", default_MaxVelocityOnFloor, 0.5f, 200.0f);
    m_GravityRate = Tuned(p_store, "GravityRate", default_GravityRate, 0.1f, 20.0f);
    m_LineLifetime = Tuned(p_store, "LineLifetime", default_LineLifetime, 0.1f, 60.0f);
    m_LineDistanceTreshold = Tuned(p_store, "LineDistance", default_LineDistanceTreshold, 0.05f, 20.0f);
    m_RampForce = Tuned(p_store, "RampForce", default_RampForce, 0.0f, 500.0f);
    m_CamOffset = Tuned(p_store, "CamOffset", default_CamOffset, -50.0f, 50.0f);
    m_MarginTop = Tuned(p_store, "MarginTop", default_MarginTop, 0, 1000);
    m_MarginBottom = Tuned(p_store, "MarginBottom", default_MarginBottom, 0, 1000);
}

} // namespace game

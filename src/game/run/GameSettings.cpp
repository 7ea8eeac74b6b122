/*
 * Fills the shared tuning values from a key-value store, passing each one's default for a key that
 * is not stored. Values are copied, so later changes to the store take effect only at the next
 * load.
 */
#include "game/run/GameSettings.h"

namespace game
{

void GameSettings::Load() { Load(engine::KeyValueStore::OpenDefault()); }

void GameSettings::Load(const engine::KeyValueStore& p_store)
{
    m_Acceleration = p_store.GetFloat("Acceleration", default_Acceleration);
    // Some keys differ from their field names, as here; changing a key loses the values already
    // stored under it.
    m_MaxVelociy = p_store.GetFloat("MaxVelocity", default_MaxVelociy);
    m_MaxVelocityOnFloor = p_store.GetFloat("MaxVelocityFloor", default_MaxVelocityOnFloor);
    m_GravityRate = p_store.GetFloat("GravityRate", default_GravityRate);
    m_LineLifetime = p_store.GetFloat("LineLifetime", default_LineLifetime);
    m_LineDistanceTreshold = p_store.GetFloat("LineDistance", default_LineDistanceTreshold);
    m_RampForce = p_store.GetFloat("RampForce", default_RampForce);
    m_CamOffset = p_store.GetFloat("CamOffset", default_CamOffset);
    m_MarginTop = p_store.GetInt("MarginTop", default_MarginTop);
    m_MarginBottom = p_store.GetInt("MarginBottom", default_MarginBottom);
}

} // namespace game

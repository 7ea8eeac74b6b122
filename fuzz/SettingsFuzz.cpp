// settings.cfg: any text reads as a store, and the tuning values taken from it are always the
// finite, in-range numbers the game can play with.
#include "engine/core/KeyValueStore.h"
#include "fuzz/FuzzSupport.h"
#include "game/context/GameSettings.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* p_data, std::size_t p_size)
{
    fuzz::QuietLogs();
    using game::GameSettings;
    game::GameSettings::Load(
        engine::KeyValueStore::FromText(fuzz::Text(p_data, p_size), "fuzz/settings.cfg"));
    fuzz::MarkRead(); // any text reads as settings, bad lines ignored
    for (float value :
         {GameSettings::m_Acceleration, GameSettings::m_MaxVelociy, GameSettings::m_MaxVelocityOnFloor,
          GameSettings::m_GravityRate, GameSettings::m_LineLifetime, GameSettings::m_LineDistanceTreshold,
          GameSettings::m_RampForce, GameSettings::m_CamOffset})
        if (!std::isfinite(value) || std::abs(value) > 1000.0f)
            std::abort();
    if (GameSettings::m_Acceleration <= 0.0f || GameSettings::m_GravityRate <= 0.0f ||
        GameSettings::m_MarginTop < 0 || GameSettings::m_MarginBottom < 0)
        std::abort();
    return 0;
}

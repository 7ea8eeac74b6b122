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
    game::GameSettings settings;
    settings.Load(engine::KeyValueStore::FromText(fuzz::Text(p_data, p_size), "fuzz/settings.cfg"));
    fuzz::MarkRead(); // any text reads as settings, bad lines ignored
    for (float value : {settings.m_Acceleration, settings.m_MaxVelociy, settings.m_MaxVelocityOnFloor,
                        settings.m_GravityRate, settings.m_LineLifetime, settings.m_LineDistanceTreshold,
                        settings.m_RampForce, settings.m_CamOffset})
        if (!std::isfinite(value) || std::abs(value) > 1000.0f)
            std::abort();
    if (settings.m_Acceleration <= 0.0f || settings.m_GravityRate <= 0.0f || settings.m_MarginTop < 0 ||
        settings.m_MarginBottom < 0)
        std::abort();
    return 0;
}

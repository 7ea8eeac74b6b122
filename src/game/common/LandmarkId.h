#pragma once
// Landmark kinds placed into background layers; the name is also the landmark template's name.
#include <optional>
#include <string_view>

namespace game
{

enum class LandmarkId
{
    None = -1,
    School = 0,
    FerrisWheel,
    Station,
    TFT,
    HotelTrusty,
    RainbowBridge,
    Peninsula,
    Liberty,
    Boat,
    DiverCity,
    Unused1,
    FujiTV,
    GrandNikko,
    TelecomCenter,
    RoundStructure,
    HotelTrustyPark,
    Aeon,
    CanalCourt,
    CityTowers,
    Brillia,
    BusStation,
    Gardens,
};

constexpr int LANDMARK_COUNT = 22;

/// "FerrisWheel" for LandmarkId::FerrisWheel; "None" for None or an unknown value.
std::string_view LandmarkName(LandmarkId p_id);
std::optional<LandmarkId> ParseLandmark(std::string_view p_name);

} // namespace game

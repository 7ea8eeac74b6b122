/*
 * Converts landmark ids to names and back through one table indexed by the enum value. None lies
 * outside the table at -1, so both directions treat it apart.
 */
#include "game/common/LandmarkId.h"

#include <array>

namespace game
{

namespace
{
// Kept in the order of LandmarkId, where index 10 is "Unused1": removing that entry would move
// "FujiTV" and the rest to wrong ids.
constexpr std::array<std::string_view, LANDMARK_COUNT> LANDMARK_NAMES = {
    "School",          "FerrisWheel", "Station",    "TFT",           "HotelTrusty",
    "RainbowBridge",   "Peninsula",   "Liberty",    "Boat",          "DiverCity",
    "Unused1",         "FujiTV",      "GrandNikko", "TelecomCenter", "RoundStructure",
    "HotelTrustyPark", "Aeon",        "CanalCourt", "CityTowers",    "Brillia",
    "BusStation",      "Gardens"};
} // namespace

std::string_view LandmarkName(LandmarkId p_id)
{
    int index = static_cast<int>(p_id);
    if (index < 0 || index >= LANDMARK_COUNT)
        return "None";
    return LANDMARK_NAMES[static_cast<size_t>(index)];
}

std::optional<LandmarkId> ParseLandmark(std::string_view p_name)
{
    for (size_t i = 0; i < LANDMARK_NAMES.size(); ++i)
        if (LANDMARK_NAMES[i] == p_name)
            return static_cast<LandmarkId>(i);
    // None is a valid answer here, distinct from nullopt for an unknown name.
    if (p_name == "None")
        return LandmarkId::None;
    return std::nullopt;
}

} // namespace game

/*
 * Converts characters and backgrounds to names and back, using tables indexed by the enum value.
 * Parsing scans the same tables, so a name found there gives back the id it came from.
 */
#include "game/common/GameTypes.h"

#include <array>

namespace game
{

namespace
{
// The order must follow CharacterId: index 4, "Fio", is CharacterId::Fio. A name left out would
// still compile, shifting the later ones and leaving an empty last entry.
constexpr std::array<std::string_view, CHARACTER_COUNT> CHARACTER_NAMES = {
    "Tovia", "Bellun", "Corvi", "Dalwen", "Fio",    "Gilla",
    "Hanvi", "Iolet",  "Nivri", "Orlu",   "Pelwin", "Quesse"};
constexpr std::array<std::string_view, 4> BACKGROUND_NAMES = {"School", "Park", "Seaside", "Residential"};
} // namespace

std::string_view CharacterName(CharacterId p_id)
{
    int index = static_cast<int>(p_id);
    if (index < 0 || index >= CHARACTER_COUNT)
        return "None";
    return CHARACTER_NAMES[static_cast<size_t>(index)];
}

std::optional<CharacterId> ParseCharacter(std::string_view p_name)
{
    for (size_t i = 0; i < CHARACTER_NAMES.size(); ++i)
        if (CHARACTER_NAMES[i] == p_name)
            return static_cast<CharacterId>(i);
    // "None" is not in the table, so it ends here too, unlike in ParseLandmark.
    return std::nullopt;
}

std::string_view BackgroundName(BackgroundId p_id)
{
    int index = static_cast<int>(p_id);
    if (index < 0 || index >= static_cast<int>(BACKGROUND_NAMES.size()))
        return "School";
    return BACKGROUND_NAMES[static_cast<size_t>(index)];
}

std::optional<BackgroundId> ParseBackground(std::string_view p_name)
{
    for (size_t i = 0; i < BACKGROUND_NAMES.size(); ++i)
        if (BACKGROUND_NAMES[i] == p_name)
            return static_cast<BackgroundId>(i);
    return std::nullopt;
}

} // namespace game

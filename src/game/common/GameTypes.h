#pragma once
// Identifiers shared by every part of the game.
#include <optional>
#include <string>
#include <string_view>

namespace game
{

/// The twelve playable characters; the names are used in resource paths and analytics.
enum class CharacterId
{
    None = -1,
    Tovia = 0,
    Bellun,
    Corvi,
    Dalwen,
    Fio,
    Gilla,
    Hanvi,
    Iolet,
    Nivri,
    Orlu,
    Pelwin,
    Quesse,
};

constexpr int CHARACTER_COUNT = 12;
constexpr int STAGES_PER_CHARACTER = 3;

/// The background template of a level ("BG/" + name).
enum class BackgroundId
{
    School = 0,
    Park = 1,
    Seaside = 2,
    Residential = 3,
};

/// Every screen; the value is also the index of the screen's scene.
enum class ScreenId
{
    SCREEN_NONE = -1,
    SCREEN_SPLASH = 0,
    SCREEN_TITLE = 1,
    SCREEN_LEVELSELECT = 2,
    SCREEN_ACTION = 3,
    SCREEN_COLLECTION = 4,
    SCREEN_TUTORIAL = 5,
    SCREEN_CUSTOMLEVELSELECT = 6,
    SCREEN_DEBUG = 7,
    SCREEN_EDITOR = 8,
};

/// "Tovia" for CharacterId::Tovia; "None" for None.
std::string_view CharacterName(CharacterId p_id);
/// The character of that name (exact case), or nullopt.
std::optional<CharacterId> ParseCharacter(std::string_view p_name);
std::string_view BackgroundName(BackgroundId p_id);
std::optional<BackgroundId> ParseBackground(std::string_view p_name);

} // namespace game

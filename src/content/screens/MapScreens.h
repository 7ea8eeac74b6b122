#pragma once
// The level select (scene 2) and the gallery (scene 4), registered by RegisterScreensContent.
#include "content/screens/ScreensContent.h"
#include "engine/core/Math.h"
#include "game/common/GameTypes.h"

#include <array>
#include <map>
#include <string>

namespace content
{

inline constexpr const char* THUMBNAIL_TEMPLATE = "Gallery/Thumbnail";

inline constexpr const char* LEVEL_MAP = "Data/level_map";

/// The level select's map, placed by hand (assets/Data/level_map.json): positions on the map
/// page in UI units, from its top-left corner (y down is negative).
struct LevelMap
{
    /// One island per character, in CharacterId order.
    std::array<engine::Vec2, game::CHARACTER_COUNT> islands{};
    /// Where each level entry's button sits, by entry name ("Tovia_1").
    std::map<std::string, engine::Vec2> spots;
};

/// Size of the level map page in UI units.
engine::Vec2 LevelMapSize();
/// The map, read on first use; throws ContentDataError naming the file when it is missing,
/// malformed or lacks a character's island.
const LevelMap& LoadLevelMap(engine::Engine& p_engine);

void BuildLevelSelect(engine::Engine& p_engine, const ScreensOptions& p_options);
void BuildGallery(engine::Engine& p_engine, const ScreensOptions& p_options);
/// The gallery's thumbnail template.
void RegisterGalleryTemplates(engine::Engine& p_engine);

} // namespace content

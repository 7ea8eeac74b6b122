#pragma once
// The level select (scene 2) and the gallery (scene 4), registered by RegisterScreensContent.
#include "content/screens/ScreensContent.h"
#include "engine/core/Math.h"

#include <vector>

namespace content
{

inline constexpr const char* THUMBNAIL_TEMPLATE = "Gallery/Thumbnail";

/// Where a level's button sits on the map page (top-left origin, y down is negative).
struct MapSpot
{
    const char* level; ///< level entry name ("Tovia_1")
    engine::Vec2 position;
};

/// Size of the level map page in UI units.
engine::Vec2 LevelMapSize();
/// One spot per level entry of the level list, placed by hand.
const std::vector<MapSpot>& LevelMapSpots();

void BuildLevelSelect(engine::Engine& p_engine, const ScreensOptions& p_options);
void BuildGallery(engine::Engine& p_engine, const ScreensOptions& p_options);
/// The gallery's thumbnail template.
void RegisterGalleryTemplates(engine::Engine& p_engine);

} // namespace content

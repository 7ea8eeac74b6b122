#pragma once
// Data asset of one playable level entry (read-only content, loaded by DataAssets).
#include "engine/core/Math.h"
#include "game/common/GameTypes.h"
#include "game/common/LandmarkId.h"

#include <optional>
#include <string>
#include <vector>

namespace game
{

/// A landmark placed into a background layer of the level.
struct LandmarkInfo
{
    LandmarkId Type = LandmarkId::None;
    int Layer = 0;
    engine::Vec2 Position;
};

struct LevelInfoObject
{
    /// Resource path of the entry ("LevelInfo/Tovia_1").
    std::string Name;
    CharacterId Character = CharacterId::Tovia;
    /// Index of the level within its character (0 to 2); indexes the stage records of the save.
    int LevelId = 0;
    /// Which level file to build; -1 sends no level-start event.
    int LevelFileId = 0;
    /// Levels unlocked when this level's run reaches the results (other assets of the list).
    std::vector<const LevelInfoObject*> Unlocks;
    BackgroundId Background = BackgroundId::School;
    /// Landmarks for the background; absent when the entry lists none.
    std::optional<std::vector<LandmarkInfo>> Landmarks;
    /// A player's own level: its runs leave the save's records (which are the shipped levels')
    /// alone and keep their results with the level.
    bool Custom = false;
    /// Where leaving the run goes.
    ScreenId LeaveTo = ScreenId::SCREEN_LEVELSELECT;
};

} // namespace game

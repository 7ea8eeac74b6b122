#pragma once
// The menu screens: splash (scene 0), title (1), tutorial (5) and the debug panel (7), with the
// objects that live for the whole process.
#include "game/common/GameTypes.h"

namespace engine
{
class Engine;
class Transform;
class GameObject;
} // namespace engine

namespace game
{
struct LevelInfoObject;
} // namespace game

namespace content
{

struct ScreensOptions
{
    /// Screens carry a button that opens the debug panel (the title removes its own).
    bool debugButton = false;
};

/// Registers the scenes above. Loads the level list when no one has yet.
void RegisterScreensContent(engine::Engine& p_engine, ScreensOptions p_options = {});

/// What every screen's scene carries: Global, ScreenManager (with the transition overlay and
/// the tap effect), SoundManager and the UI event dispatcher. Copies built after the first
/// remove themselves, so a screen also works when it is the first scene loaded.
void AddPersistentObjects(engine::Engine& p_engine, game::ScreenId p_screen);
/// The entry the level list names as its start ("startingLevel" of Data/levels), or nullptr.
const game::LevelInfoObject* StartingLevelEntry(engine::Engine& p_engine);

/// A debug button in the top-right corner of p_canvas, or nullptr when they are off.
engine::GameObject* AddDebugButton(engine::Engine& p_engine, engine::Transform& p_canvas,
                                   const ScreensOptions& p_options);

} // namespace content

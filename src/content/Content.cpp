/*
 * Fills an engine with the game's content in one fixed sequence: project settings, then templates,
 * data assets and the remaining screens. Each step stores what it makes in the engine passed in,
 * and nothing is kept here.
 */
#include "content/Content.h"

#include "content/ProjectSettings.h"
#include "content/action/ActionContent.h"
#include "content/drawing/DrawingContent.h"
#include "content/editor/EditorContent.h"
#include "content/editor/MyLevelsContent.h"
#include "content/hud/HudContent.h"
#include "content/runners/RunnersContent.h"
#include "content/scenery/SceneryContent.h"
#include "content/screens/ScreensContent.h"
#include "content/social/SocialContent.h"
#include "engine/core/Engine.h"
#include "game/context/DataAssets.h"

namespace content
{

void RegisterAll(engine::Engine& p_engine, const ContentOptions& p_options)
{
    ApplyProjectSettings(p_engine);
    // Templates first: the character infos name runner and distraction templates.
    RegisterRunnersContent(p_engine);
    RegisterDrawingContent(p_engine);
    RegisterSceneryContent(p_engine);
    RegisterSocialContent(p_engine); // the results window builds its reward popup from it
    RegisterHudContent(p_engine);
    // Stores the action scene's builder, which instantiates the drawing surface, gauge and results
    // templates when the scene is built.
    RegisterActionContent(p_engine);
    game::DataAssets::LoadLevelList(p_engine);
    game::DataAssets::LoadCharacterInfos(p_engine);
    // The debug flag goes to this step alone.
    RegisterScreensContent(p_engine, ScreensOptions{p_options.debug});
    RegisterEditorContent(p_engine);
    RegisterMyLevelsContent(p_engine);
}

} // namespace content

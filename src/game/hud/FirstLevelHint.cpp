/*
 * Decides once at the start whether the hint stays, then polls the canvas each frame until a line
 * exists.
 */
#include "game/hud/FirstLevelHint.h"

#include "engine/core/GameObject.h"
#include "game/context/Global.h"
#include "game/drawing/WorldCanvas.h"

namespace game
{

void FirstLevelHint::Start()
{
    const Global* global = Global::Instance(GetEngine());
    const LevelInfoObject* current = global != nullptr ? global->CurrentLevelInfo() : nullptr;
    const LevelInfoObject* starting = global != nullptr ? global->StartingLevel() : nullptr;
    // Levels are matched by Name. With no Global, current level or starting level the hint counts
    // as out of place and is hidden.
    bool first = current != nullptr && starting != nullptr && current->Name == starting->Name;
    GetGameObject().SetActive(first);
}

void FirstLevelHint::Update()
{
    if (m_canvas != nullptr && !m_canvas->Lines().empty())
        GetGameObject().SetActive(false);
}

} // namespace game

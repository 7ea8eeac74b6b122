#pragma once
// An engine ready to build the action screen's level pieces: the physics layers they collide on
// and the runner and action prefabs registered.
#include "content/action/ActionContent.h"
#include "content/runners/RunnersContent.h"
#include "engine/core/Engine.h"

namespace actiontest
{

inline void PrepareActionWorld(engine::Engine& p_engine)
{
    engine::Layers& layers = p_engine.GetLayers();
    layers.Define(8, "Line");
    layers.Define(9, "Floor");
    layers.Define(10, "PlayerCharacter");
    layers.Define(11, "Stickmen");
    content::RegisterRunnersContent(p_engine);
    content::RegisterActionContent(p_engine);
}

} // namespace actiontest

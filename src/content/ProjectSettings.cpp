#include "content/ProjectSettings.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics2D.h"
#include "engine/platform/PlatformResults.h"
#include "engine/render/RenderSystem.h"

namespace content
{

void ApplyProjectSettings(engine::Engine& p_engine)
{
    // The system services' late outcomes (a page that would not open) reach the game at the
    // start of each frame.
    p_engine.GetSubsystem<engine::PlatformResults>();

    engine::Layers& layers = p_engine.GetLayers();
    layers.Define(LAYER_LINE, "Line");
    layers.Define(LAYER_FLOOR, "Floor");
    layers.Define(LAYER_PLAYER_CHARACTER, "PlayerCharacter");
    layers.Define(LAYER_STICKMEN, "Stickmen");

    auto& physics = p_engine.GetSubsystem<engine::Physics2D>();
    physics.SetLayerCollision(LAYER_STICKMEN, LAYER_FLOOR, false);
    // Released runners pass through the lead as they pass through each other.
    physics.SetLayerCollision(LAYER_STICKMEN, LAYER_PLAYER_CHARACTER, false);
    for (int layer = 0; layer < engine::Layers::COUNT; ++layer)
        physics.SetLayerCollision(engine::Layers::UI, layer, false);

    p_engine.GetSubsystem<engine::RenderSystem>().SetSortingLayers(
        {"Background", "Level", "Default", "Stickmen", "Line", "Effects", "Foreground"});
}

} // namespace content

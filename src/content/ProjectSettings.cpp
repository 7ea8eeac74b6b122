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
    // Released runners pass through the lead and through each other, feet included: runners
    // that collided would queue, stack up at walls and stand on each other's heads.
    physics.SetLayerCollision(LAYER_STICKMEN, LAYER_PLAYER_CHARACTER, false);
    physics.SetLayerCollision(LAYER_STICKMEN, LAYER_STICKMEN, false);
    for (int layer = 0; layer < engine::Layers::COUNT; ++layer)
        physics.SetLayerCollision(engine::Layers::UI, layer, false);

    p_engine.GetSubsystem<engine::RenderSystem>().SetSortingLayers(
        // Runners above the chalk, so their feet never vanish into a line.
        {"Background", "Level", "Default", "Line", "Stickmen", "Effects", "Foreground"});
}

} // namespace content

#include "content/scenery/SceneryContent.h"

#include "content/ContentKit.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameTypes.h"
#include "game/common/LandmarkId.h"
#include "game/scenery/Parallax.h"

#include <array>
#include <cctype>
#include <string>

namespace content
{

namespace
{
// Layer roles and placement (world y with the camera at y 0 and the floor top at -9.5): the sky
// stays put behind everything, 1 to 4 slide at rising speeds, 5 is a fringe in front of the play
// field along the bottom edge of the view that travels with the camera.
struct LayerSpec
{
    float y;
    engine::SpriteDrawMode mode;
    const char* sortingLayer;
    int order;
};

constexpr std::array<LayerSpec, game::Parallax::LAYER_COUNT> LAYERS{{
    {8.0f, engine::SpriteDrawMode::Tiled, "Background", 0}, // y -12 to 28: the tallest view
    {-2.5f, engine::SpriteDrawMode::Tiled, "Background", 10},
    {-5.0f, engine::SpriteDrawMode::Tiled, "Background", 20},
    {-5.9f, engine::SpriteDrawMode::Tiled, "Background", 30},
    {-9.25f, engine::SpriteDrawMode::Tiled, "Background", 40},
    {-9.2f, engine::SpriteDrawMode::Tiled, "Foreground", 0}, // as wide as the view (Parallax sizes it)
}};

// Before set-up the tiled layers show this much, enough to fill a view.
constexpr float UNSET_WIDTH = 40.0f;
// Behind the sky, riding with the front layer and as wide as it (so as wide as the view): the
// sky gradient. It shows wherever the stretched sky stops short of the view (the first and last
// metres of a level seen by a wide camera) or its tiles leave a seam, so those read as sky.
constexpr int BACKDROP_ORDER = -10;
// Earth under the front layer, riding with it: its top tucked under the fringe, deep enough for
// the tallest view's bottom edge (-20.6 at 4:3), and wide enough for the widest view.
constexpr float SOIL_TOP = -10.3f;
constexpr float SOIL_WIDTH = 80.0f;
constexpr int SOIL_ORDER = -1;
// A landmark outside any layer draws over the far layer and under the middle one.
constexpr int LOOSE_LANDMARK_ORDER = 15;

void BuildBackground(engine::GameObject& p_root, game::BackgroundId p_background)
{
    engine::Engine& engine = p_root.GetEngine();
    auto& parallax = p_root.AddComponent<game::Parallax>();
    std::string folder = "bg/" + LowerName(game::BackgroundName(p_background)) + "/layer";
    // The seaside beach runs down to the bottom in its layer 2: no near layer, no ground strip.
    bool hasNearLayers = p_background != game::BackgroundId::Seaside;

    for (int index = 0; index < game::Parallax::LAYER_COUNT; ++index)
    {
        if ((index == 3 || index == 4) && !hasNearLayers)
            continue;
        const LayerSpec& spec = LAYERS[static_cast<size_t>(index)];
        engine::GameObject& layer = engine.CreateObject("Layer" + std::to_string(index), &p_root.GetTransform());
        layer.GetTransform().SetLocalPosition({0.0f, spec.y, 0.0f});
        auto& renderer = layer.AddComponent<engine::SpriteRenderer>(ArtSprite(engine, folder + std::to_string(index)));
        renderer.SetSortingLayerName(spec.sortingLayer);
        renderer.SetSortingOrder(spec.order);
        if (spec.mode == engine::SpriteDrawMode::Tiled)
        {
            renderer.SetDrawMode(engine::SpriteDrawMode::Tiled);
            renderer.SetSize({UNSET_WIDTH, renderer.Size().y});
        }
        parallax.SetLayer(index, &renderer);
    }

    // Under layer 5 (which follows the camera), placed at the sky's height, tiled like the sky.
    engine::SpriteRenderer* front = parallax.GetLayer(game::Parallax::FRONT_LAYER);
    engine::GameObject& backdrop = engine.CreateObject("SkyBackdrop", &front->GetTransform());
    backdrop.GetTransform().SetLocalPosition({0.0f, LAYERS[0].y - LAYERS[5].y, 0.0f});
    auto& sky = backdrop.AddComponent<engine::SpriteRenderer>(ArtSprite(engine, folder + "0"));
    sky.SetDrawMode(engine::SpriteDrawMode::Tiled);
    sky.SetSize({UNSET_WIDTH, sky.Size().y});
    sky.SetSortingLayerName(LAYERS[0].sortingLayer);
    sky.SetSortingOrder(BACKDROP_ORDER);

    engine::GameObject& soilObject = engine.CreateObject("Soil", &front->GetTransform());
    auto& soil = soilObject.AddComponent<engine::SpriteRenderer>(
        ArtSprite(engine, "bg/" + LowerName(game::BackgroundName(p_background)) + "/soil"));
    soilObject.GetTransform().SetLocalPosition({0.0f, SOIL_TOP - 0.5f * soil.Size().y - LAYERS[5].y, 0.0f});
    soil.SetDrawMode(engine::SpriteDrawMode::Tiled);
    soil.SetSize({SOIL_WIDTH, soil.Size().y});
    soil.SetSortingLayerName(LAYERS[5].sortingLayer);
    soil.SetSortingOrder(SOIL_ORDER);
}

void BuildLandmark(engine::GameObject& p_root, game::LandmarkId p_landmark)
{
    engine::SpriteImport import;
    import.pivot = {0.5f, 0.0f}; // stands on its base
    auto& renderer = p_root.AddComponent<engine::SpriteRenderer>(
        ArtSprite(p_root.GetEngine(), "landmarks/" + LowerName(game::LandmarkName(p_landmark)), import));
    renderer.SetSortingLayerName("Background");
    renderer.SetSortingOrder(LOOSE_LANDMARK_ORDER);
}
} // namespace

void RegisterSceneryContent(engine::Engine& p_engine)
{
    engine::Resources& resources = p_engine.GetResources();
    for (game::BackgroundId background : {game::BackgroundId::School, game::BackgroundId::Park,
                                          game::BackgroundId::Seaside, game::BackgroundId::Residential})
        resources.RegisterTemplate("BG/" + std::string(game::BackgroundName(background)),
                                   [background](engine::GameObject& p_root) { BuildBackground(p_root, background); });

    for (int value = 0; value < game::LANDMARK_COUNT; ++value)
    {
        auto landmark = static_cast<game::LandmarkId>(value);
        resources.RegisterTemplate("Landmarks/" + std::string(game::LandmarkName(landmark)),
                                   [landmark](engine::GameObject& p_root) { BuildLandmark(p_root, landmark); });
    }
}

} // namespace content

#include "content/scenery/SceneryContent.h"

#include "content/kit/ContentData.h"
#include "content/kit/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameTypes.h"
#include "game/common/LandmarkId.h"
#include "game/scenery/Parallax.h"

#include <array>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>
#include <string>

namespace content
{

namespace
{
// The layer table of assets/Data/parallax.json: where each of the six layers sits, how it is
// drawn and sorted, and which layers a background leaves out.
struct LayerSpec
{
    float y = 0.0f;
    engine::SpriteDrawMode mode = engine::SpriteDrawMode::Tiled;
    std::string sortingLayer;
    int order = 0;
};

struct ParallaxTable
{
    std::array<LayerSpec, game::Parallax::LAYER_COUNT> layers;
    std::map<std::string, std::set<int>> leftOut; // by background name
};

const ParallaxTable& LoadParallaxTable(engine::Engine& p_engine)
{
    return LoadData<ParallaxTable>(
        p_engine, PARALLAX_TABLE,
        [](const nlohmann::json& p_root)
        {
            ParallaxTable table;
            const nlohmann::json& layers = p_root.at("layers");
            if (!layers.is_array() || layers.size() != table.layers.size())
                throw std::invalid_argument("layers: lists " + std::to_string(table.layers.size()) +
                                            " layers, back to front");
            for (size_t index = 0; index < table.layers.size(); ++index)
            {
                const nlohmann::json& layer = layers[index];
                LayerSpec& spec = table.layers[index];
                spec.y = layer.at("y").get<float>();
                std::string mode = layer.at("drawMode").get<std::string>();
                if (mode != "tiled" && mode != "simple")
                    throw std::invalid_argument("layers[" + std::to_string(index) +
                                                "]: drawMode is \"tiled\" or \"simple\"");
                spec.mode = mode == "tiled" ? engine::SpriteDrawMode::Tiled : engine::SpriteDrawMode::Simple;
                spec.sortingLayer = layer.at("sortingLayer").get<std::string>();
                spec.order = layer.at("sortingOrder").get<int>();
            }
            if (p_root.contains("leftOut"))
                for (const auto& [background, indices] : p_root.at("leftOut").items())
                    for (const nlohmann::json& index : indices)
                    {
                        int value = index.get<int>();
                        if (value <= game::Parallax::SKY_LAYER || value >= game::Parallax::LAYER_COUNT)
                            throw std::invalid_argument("leftOut: " + background +
                                                        " may leave out layers 1 to " +
                                                        std::to_string(game::Parallax::LAYER_COUNT - 1));
                        table.leftOut[background].insert(value);
                    }
            return table;
        });
}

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
    const ParallaxTable& table = LoadParallaxTable(engine);
    auto& parallax = p_root.AddComponent<game::Parallax>();
    std::string folder = "bg/" + LowerName(game::BackgroundName(p_background)) + "/layer";
    auto leftOut = table.leftOut.find(std::string(game::BackgroundName(p_background)));

    for (int index = 0; index < game::Parallax::LAYER_COUNT; ++index)
    {
        if (leftOut != table.leftOut.end() && leftOut->second.contains(index))
            continue;
        const LayerSpec& spec = table.layers[static_cast<size_t>(index)];
        engine::GameObject& layer = AddChild(p_root, "Layer" + std::to_string(index), {0.0f, spec.y, 0.0f});
        auto& renderer =
            AddSpriteRenderer(layer, folder + std::to_string(index), spec.sortingLayer, spec.order);
        if (spec.mode == engine::SpriteDrawMode::Tiled)
        {
            renderer.SetDrawMode(engine::SpriteDrawMode::Tiled);
            renderer.SetSize({UNSET_WIDTH, renderer.Size().y});
        }
        parallax.SetLayer(index, &renderer);
    }

    // Under layer 5 (which follows the camera), placed at the sky's height, tiled like the sky.
    engine::SpriteRenderer* front = parallax.GetLayer(game::Parallax::FRONT_LAYER);
    const LayerSpec& skySpec = table.layers[game::Parallax::SKY_LAYER];
    const LayerSpec& frontSpec = table.layers[game::Parallax::FRONT_LAYER];
    engine::GameObject& backdrop =
        AddChild(front->GetGameObject(), "SkyBackdrop", {0.0f, skySpec.y - frontSpec.y, 0.0f});
    auto& sky = AddSpriteRenderer(backdrop, folder + "0", skySpec.sortingLayer, BACKDROP_ORDER);
    sky.SetDrawMode(engine::SpriteDrawMode::Tiled);
    sky.SetSize({UNSET_WIDTH, sky.Size().y});

    engine::GameObject& soilObject = AddChild(front->GetGameObject(), "Soil");
    auto& soil =
        AddSpriteRenderer(soilObject, "bg/" + LowerName(game::BackgroundName(p_background)) + "/soil",
                          frontSpec.sortingLayer, SOIL_ORDER);
    soilObject.GetTransform().SetLocalPosition({0.0f, SOIL_TOP - 0.5f * soil.Size().y - frontSpec.y, 0.0f});
    soil.SetDrawMode(engine::SpriteDrawMode::Tiled);
    soil.SetSize({SOIL_WIDTH, soil.Size().y});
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
                                   [background](engine::GameObject& p_root)
                                   { BuildBackground(p_root, background); });

    for (int value = 0; value < game::LANDMARK_COUNT; ++value)
    {
        auto landmark = static_cast<game::LandmarkId>(value);
        resources.RegisterTemplate("Landmarks/" + std::string(game::LandmarkName(landmark)),
                                   [landmark](engine::GameObject& p_root)
                                   { BuildLandmark(p_root, landmark); });
    }
}

} // namespace content

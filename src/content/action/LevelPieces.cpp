#include "content/action/LevelPieces.h"

#include "content/action/LevelTemplates.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/Stage.h"
#include "game/level/StageSerializer.h"
#include "game/run/DataAssets.h"
#include "game/run/LevelInfoObject.h"
#include "game/runners/Ramp.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace content
{

namespace
{
using engine::GameObject;
using Json = nlohmann::json;

const std::string ENTRY_PREFIX = "LevelInfo/";

// Half the height of each piece's art: a piece "on" a cell stands on the cell's top.
constexpr float RAMP_HALF_HEIGHT = 0.3f;
constexpr float SPIKES_HALF_HEIGHT = 0.35f;

struct Piece
{
    std::string type;
    /// The grid cell (of the entry's level file) whose top the piece stands on.
    float column = 0.0f;
    float row = 0.0f;
    std::optional<float> angle;
};

// Spikes: the solid box is what kills (a contact, as the runners' rule for "Start" is); it is a
// little lower than the art so that only a runner that runs into the points is lost.
void BuildSpikes(GameObject& p_root)
{
    p_root.SetTag("Start");
    auto& renderer = p_root.AddComponent<engine::SpriteRenderer>(
        p_root.GetEngine().GetSubsystem<engine::RenderSystem>().LoadSprite("art/level/spikes"));
    renderer.SetSortingLayerName("Level");
    renderer.SetSortingOrder(9);
    auto& box = p_root.AddComponent<engine::BoxCollider2D>();
    box.SetSize({1.3f, 0.55f});
    box.SetOffset({0.0f, -0.07f});
}

std::string EntryKey(const std::string& p_entryName)
{
    return p_entryName.rfind(ENTRY_PREFIX, 0) == 0 ? p_entryName.substr(ENTRY_PREFIX.size()) : p_entryName;
}

std::vector<Piece> ReadPieces(const Json& p_list, const std::string& p_where)
{
    auto fail = [&p_where](const std::string& p_why) { return game::DataAssetError(p_where + ": " + p_why); };
    if (!p_list.is_array())
        throw fail("expected a list of pieces");
    std::vector<Piece> pieces;
    for (size_t i = 0; i < p_list.size(); ++i)
    {
        const Json& item = p_list[i];
        std::string at = "piece " + std::to_string(i);
        if (!item.is_object() || !item.contains("type") || !item["type"].is_string())
            throw fail(at + " needs a \"type\"");
        Piece piece;
        piece.type = item["type"].get<std::string>();
        if (piece.type != "ramp" && piece.type != "spikes")
            throw fail(at + ": unknown type \"" + piece.type + "\" (ramp or spikes)");
        const Json* on = item.contains("on") ? &item["on"] : nullptr;
        if (on == nullptr || !on->is_array() || on->size() != 2 || !(*on)[0].is_number() || !(*on)[1].is_number())
            throw fail(at + " needs \"on\": [column, row], the cell it stands on");
        piece.column = (*on)[0].get<float>();
        piece.row = (*on)[1].get<float>();
        if (item.contains("angle"))
        {
            if (!item["angle"].is_number() || piece.type != "ramp")
                throw fail(at + ": \"angle\" is a number, for ramps only");
            piece.angle = item["angle"].get<float>();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

// The height of the entry's level file, read when the level is built so the pieces always
// share the grid the file's objects are placed on.
float StageHeight(const engine::Engine& p_engine, const std::string& p_key)
{
    const auto* entry = p_engine.GetResources().LoadAsset<game::LevelInfoObject>(ENTRY_PREFIX + p_key);
    if (entry == nullptr)
        throw game::DataAssetError(LEVEL_PIECES + ": no level entry \"" + p_key + "\"");
    std::string path = "Levels/level" + std::to_string(entry->LevelFileId + 1);
    return game::StageSerializer::Deserialize(p_engine.GetResources().LoadText(path), path).height;
}

void AddPieces(GameObject& p_level, const std::vector<Piece>& p_pieces, float p_height)
{
    engine::Engine& engine = p_level.GetEngine();
    GameObject& group = engine.CreateObject("Pieces", &p_level.GetTransform());
    for (const Piece& piece : p_pieces)
    {
        bool ramp = piece.type == "ramp";
        GameObject& object = engine.Instantiate(ramp ? LEVEL_RAMP : LEVEL_SPIKES, &group.GetTransform());
        // The grid as the builder maps it, relative to the start anchor (the level's origin).
        engine::Vec3 cell = game::LevelMapLoader::GridToActualPosition(piece.column, piece.row, 0.0f, p_height / 2.0f);
        float top = cell.y + game::LevelMapLoader::m_Size / 2.0f;
        object.GetTransform().SetLocalPosition({cell.x, top + (ramp ? RAMP_HALF_HEIGHT : SPIKES_HALF_HEIGHT), 0.0f});
        if (ramp && piece.angle)
            if (auto* component = object.GetComponent<game::Ramp>())
                component->m_RampAngle = *piece.angle;
    }
}
} // namespace

std::string LevelTemplateFor(const engine::Engine& p_engine, const game::LevelInfoObject* p_entry)
{
    if (p_entry != nullptr)
    {
        std::string own = LEVEL_TEMPLATE + "/" + EntryKey(p_entry->Name);
        if (p_engine.GetResources().HasTemplate(own))
            return own;
    }
    return LEVEL_TEMPLATE;
}

void RegisterLevelPieces(engine::Engine& p_engine)
{
    engine::Resources& resources = p_engine.GetResources();
    resources.RegisterTemplate(LEVEL_SPIKES, BuildSpikes);
    std::optional<std::string> text = resources.TryLoadText(LEVEL_PIECES);
    if (!text)
        return;
    Json data = Json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object())
        throw game::DataAssetError(LEVEL_PIECES + ": expected an object of level entries and their pieces");
    for (const auto& [key, list] : data.items())
    {
        std::vector<Piece> pieces = ReadPieces(list, LEVEL_PIECES + " \"" + key + "\"");
        resources.RegisterTemplate(LEVEL_TEMPLATE + "/" + key, [key, pieces](GameObject& p_root) {
            engine::Engine& engine = p_root.GetEngine();
            engine.GetResources().GetTemplate(LEVEL_TEMPLATE)(p_root);
            AddPieces(p_root, pieces, StageHeight(engine, key));
        });
    }
}

} // namespace content

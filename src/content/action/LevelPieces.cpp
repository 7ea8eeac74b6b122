#include "content/action/LevelPieces.h"

#include "content/action/LevelTemplates.h"
#include "content/kit/UiKit.h"
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/context/DataAssets.h"
#include "game/context/LevelInfoObject.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/Ramp.h"
#include "game/level/Stage.h"
#include "game/level/StageSerializer.h"

#include <algorithm>
#include <cmath>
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
// A bumper hangs over its cell: a runner on the cell runs under it (a runner is 0.8 tall), one
// that comes in higher (off a ramp, a bend of a line, out of a pod) bumps into it and drops to
// the cell. With room beneath and no friction, nothing can rest wedged against it.
constexpr float BUMPER_LIFT = 1.1f;
// Lower, and a runner on the cell could not pass: it would push against the post for good.
constexpr float BUMPER_LOWEST_LIFT = 1.0f;
constexpr engine::Vec2 BUMPER_SIZE{0.5f, 2.0f};

struct Piece
{
    std::string type;
    /// The row of platform cells it stands on (1: the first row from the start) and the cell
    /// within that row (0: the row's first; negative counts from its end, -1: its last).
    int row = 1;
    int cell = 0;
    std::optional<float> angle;
    /// A bumper's gap between the cell's top and its underside.
    float lift = BUMPER_LIFT;
};

/// A run of platform cells side by side at one height, in grid cells of the level file.
struct PlatformRow
{
    float y = 0.0f;
    std::vector<float> columns;
};

// Spikes: the solid box is what kills (a contact, as the runners' rule for "Start" is); it is a
// little lower than the art so that only a runner that runs into the points is lost.
void BuildSpikes(GameObject& p_root)
{
    p_root.SetTag("Start");
    AddSpriteRenderer(p_root, "level/spikes", "Level", 9);
    auto& box = p_root.AddComponent<engine::BoxCollider2D>();
    box.SetSize({1.3f, 0.55f});
    box.SetOffset({0.0f, -0.07f});
}

void BuildBumper(GameObject& p_root)
{
    p_root.SetTag("Collider");
    AddSpriteRenderer(p_root, "level/bumper", "Level", 9);
    auto& box = p_root.AddComponent<engine::BoxCollider2D>();
    box.SetSize(BUMPER_SIZE);
    box.SetSharedMaterial(Slippery());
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
        if (piece.type != "ramp" && piece.type != "spikes" && piece.type != "bumper")
            throw fail(at + ": unknown type \"" + piece.type + "\" (ramp, spikes or bumper)");
        if (!item.contains("row") || !item["row"].is_number_integer() || item["row"].get<int>() < 1)
            throw fail(at + " needs \"row\": the row of platforms it stands on, 1 for the first");
        if (!item.contains("cell") || !item["cell"].is_number_integer())
            throw fail(at + " needs \"cell\": the cell of its row (0 the first, -1 the last)");
        piece.row = item["row"].get<int>();
        piece.cell = item["cell"].get<int>();
        if (item.contains("angle"))
        {
            if (!item["angle"].is_number() || piece.type != "ramp")
                throw fail(at + ": \"angle\" is a number, for ramps only");
            piece.angle = item["angle"].get<float>();
        }
        if (item.contains("lift"))
        {
            if (!item["lift"].is_number() || piece.type != "bumper" ||
                item["lift"].get<float>() < BUMPER_LOWEST_LIFT)
                throw fail(at + ": \"lift\" is a number of at least 1 (room for a runner beneath), "
                                "for bumpers only");
            piece.lift = item["lift"].get<float>();
        }
        pieces.push_back(piece);
    }
    return pieces;
}

// The entry's level file, read when the level is built, so that the pieces always stand on the
// platforms the file places now.
game::Stage EntryStage(const engine::Engine& p_engine, const std::string& p_key)
{
    const auto* entry = p_engine.GetResources().LoadAsset<game::LevelInfoObject>(ENTRY_PREFIX + p_key);
    if (entry == nullptr)
        throw game::DataAssetError(LEVEL_PIECES + ": no level entry \"" + p_key + "\"");
    std::string path = "Levels/level" + std::to_string(entry->LevelFileId + 1);
    return game::StageSerializer::Deserialize(p_engine.GetResources().LoadText(path), path);
}

// Rows of platform cells, ordered by their first cell from the start (then from the bottom).
std::vector<PlatformRow> PlatformRows(const game::Stage& p_stage)
{
    std::vector<engine::Vec2> cells;
    if (p_stage.objects)
        for (const game::Object& object : *p_stage.objects)
            if (object.type == "platform" && object.position)
                cells.push_back({object.position->x, object.position->y});
    std::sort(cells.begin(), cells.end(),
              [](engine::Vec2 p_a, engine::Vec2 p_b)
              { return p_a.y != p_b.y ? p_a.y < p_b.y : p_a.x < p_b.x; });
    std::vector<PlatformRow> rows;
    for (engine::Vec2 cell : cells)
    {
        PlatformRow* last = rows.empty() ? nullptr : &rows.back();
        if (last != nullptr && last->y == cell.y && std::abs(cell.x - last->columns.back() - 1.0f) < 1e-3f)
            last->columns.push_back(cell.x);
        else if (last == nullptr || last->y != cell.y || cell.x != last->columns.back())
            rows.push_back({cell.y, {cell.x}});
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PlatformRow& p_a, const PlatformRow& p_b)
                     { return p_a.columns.front() < p_b.columns.front(); });
    return rows;
}

void AddPieces(GameObject& p_level, const std::string& p_key, const std::vector<Piece>& p_pieces)
{
    engine::Engine& engine = p_level.GetEngine();
    game::Stage stage = EntryStage(engine, p_key);
    std::vector<PlatformRow> rows = PlatformRows(stage);
    GameObject& group = engine.CreateObject("Pieces", &p_level.GetTransform());
    for (const Piece& piece : p_pieces)
    {
        std::string where = LEVEL_PIECES + " \"" + p_key + "\": a " + piece.type + " on row " +
                            std::to_string(piece.row) + " cell " + std::to_string(piece.cell);
        if (static_cast<size_t>(piece.row) > rows.size())
            throw game::DataAssetError(where + ", but the level has " + std::to_string(rows.size()) +
                                       " rows");
        const PlatformRow& row = rows[static_cast<size_t>(piece.row - 1)];
        int count = static_cast<int>(row.columns.size());
        int index = piece.cell < 0 ? count + piece.cell : piece.cell;
        if (index < 0 || index >= count)
            throw game::DataAssetError(where + ", but that row has " + std::to_string(count) + " cells");

        bool ramp = piece.type == "ramp";
        bool bumper = piece.type == "bumper";
        GameObject& object = engine.Instantiate(ramp     ? LEVEL_RAMP
                                                : bumper ? LEVEL_BUMPER
                                                         : LEVEL_SPIKES,
                                                &group.GetTransform());
        // The grid as the builder maps it, relative to the start anchor (the level's origin).
        engine::Vec3 at = game::LevelMapLoader::GridToActualPosition(row.columns[static_cast<size_t>(index)],
                                                                     row.y, 0.0f, stage.height / 2.0f);
        float top = at.y + game::LevelMapLoader::m_Size / 2.0f;
        float above = ramp     ? RAMP_HALF_HEIGHT
                      : bumper ? piece.lift + BUMPER_SIZE.y / 2.0f
                               : SPIKES_HALF_HEIGHT;
        object.GetTransform().SetLocalPosition({at.x, top + above, 0.0f});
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
    resources.RegisterTemplate(LEVEL_BUMPER, BuildBumper);
    std::optional<std::string> text = resources.TryLoadText(LEVEL_PIECES);
    if (!text)
        return;
    Json data = Json::parse(*text, nullptr, false);
    if (data.is_discarded() || !data.is_object())
        throw game::DataAssetError(LEVEL_PIECES + ": expected an object of level entries and their pieces");
    for (const auto& item : data.items())
    {
        const std::string key = item.key();
        std::vector<Piece> pieces = ReadPieces(item.value(), LEVEL_PIECES + " \"" + key + "\"");
        resources.RegisterTemplate(LEVEL_TEMPLATE + "/" + key,
                                   [key, pieces](GameObject& p_root)
                                   {
                                       engine::Engine& engine = p_root.GetEngine();
                                       engine.GetResources().GetTemplate(LEVEL_TEMPLATE)(p_root);
                                       AddPieces(p_root, key, pieces);
                                   });
    }
}

} // namespace content

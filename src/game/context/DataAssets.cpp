/*
 * Reads the level list and the character files from JSON, checks each field through Fields, and
 * registers the results as assets. Levels are read in two passes, entries first and unlock links
 * second, so an entry can unlock one further down the file. Faults found in the fields end in a
 * DataAssetError, which stops the load at the first one. FindLevel later searches the registered
 * levels.
 */
#include "game/context/DataAssets.h"

#include "engine/core/Engine.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/JsonNumber.h"

#include <map>
#include <memory>
#include <nlohmann/json.hpp>

namespace game
{

namespace
{
using nlohmann::json;

// Reads fields of one JSON object and reports faults as "<file>: <path>: <what>".
class Fields
{
  public:
    // The file name and the node are held by reference, so both must outlive this object; only the
    // path is its own copy. An empty path stands for the root of the file.
    Fields(const std::string& p_file, std::string p_path, const json& p_node)
        : m_file(p_file), m_path(std::move(p_path)), m_node(p_node)
    {
        if (!m_node.is_object())
            Fail("", "is not an object");
    }

    [[noreturn]] void Fail(const std::string& p_field, const std::string& p_what) const
    {
        std::string where = m_path;
        if (!p_field.empty())
            where += (where.empty() ? "" : ".") + p_field;
        throw DataAssetError(m_file + ": " + (where.empty() ? "" : where + ": ") + p_what);
    }
    const json& Required(const std::string& p_field) const
    {
        auto it = m_node.find(p_field);
        if (it == m_node.end())
            Fail(p_field, "is missing");
        return *it;
    }
    // A field set to null counts as absent. The contains test must come first, because indexing a
    // const json object with a missing key is undefined.
    bool Has(const std::string& p_field) const
    {
        return m_node.contains(p_field) && !m_node[p_field].is_null();
    }
    std::string String(const std::string& p_field) const
    {
        const json& value = Required(p_field);
        if (!value.is_string())
            Fail(p_field, "is not a text");
        return value.get<std::string>();
    }
    int Int(const std::string& p_field) const
    {
        const json& value = Required(p_field);
        auto number = engine::JsonNumber::ToInt(value);
        // The type test refuses 2.0, which is a whole number but stored as a float; the conversion
        // refuses integers too large for an int.
        if (!value.is_number_integer() || !number)
            Fail(p_field, "is not an integer within the range of an int");
        return *number;
    }
    float Float(const std::string& p_field) const
    {
        const json& value = Required(p_field);
        auto number = engine::JsonNumber::ToFloat(value);
        if (!number)
            Fail(p_field, "is not a number within the range of a float");
        return *number;
    }
    const json& Array(const std::string& p_field) const
    {
        const json& value = Required(p_field);
        if (!value.is_array())
            Fail(p_field, "is not a list");
        return value;
    }
    // Names a list element for messages and nested Fields: within "levels[2]", index 0 of
    // "landmarks" becomes "levels[2].landmarks[0]".
    std::string Path(const std::string& p_field, size_t p_index) const
    {
        return (m_path.empty() ? "" : m_path + ".") + p_field + "[" + std::to_string(p_index) + "]";
    }
    const std::string& File() const { return m_file; }

  private:
    const std::string& m_file;
    std::string m_path;
    const json& m_node;
};

// Fills p_fileName before anything can throw, and callers hand that same string to Fields, so
// later faults name the file as well.
json ParseFile(const engine::Resources& p_resources, const std::string& p_resource, std::string& p_fileName)
{
    auto file = p_resources.Find(p_resource, {".json"});
    // A missing file is named where it was looked for, so a misplaced asset folder shows.
    p_fileName = file ? file->string() : (p_resources.Root() / (p_resource + ".json")).string();
    if (!file)
        throw DataAssetError(p_fileName + ": the data asset is missing");
    try
    {
        return json::parse(p_resources.LoadText(p_resource));
    }
    catch (const json::exception& error)
    {
        // Only JSON errors are reworded here; another exception from LoadText passes through as it
        // is.
        throw DataAssetError(p_fileName + ": not valid JSON: " + error.what());
    }
}

engine::SpritePtr LoadSprite(engine::Engine& p_engine, const Fields& p_fields, const std::string& p_field,
                             bool p_readable = false)
{
    std::string path = p_fields.String(p_field);
    try
    {
        engine::SpriteImport import;
        import.readable = p_readable;
        return p_engine.GetSubsystem<engine::RenderSystem>().LoadSprite(path, import);
    }
    catch (const std::exception& error)
    {
        // Turns a loader's exception into a fault of the field that named the sprite. Fail never
        // returns, so no return value is needed after it.
        p_fields.Fail(p_field, "sprite \"" + path + "\" cannot be loaded: " + error.what());
    }
}
// The names an entry's "unlocks" list gives; they are looked up once every entry is read.
std::vector<std::string> ReadUnlocks(const Fields& p_entry)
{
    // The list is optional: an entry without "unlocks", or with null, unlocks nothing.
    std::vector<std::string> unlocks;
    if (!p_entry.Has("unlocks"))
        return unlocks;
    const json& list = p_entry.Array("unlocks");
    for (size_t u = 0; u < list.size(); ++u)
    {
        // Elements are checked by hand because Fields looks values up by field name, not by list
        // index.
        if (!list[u].is_string())
            p_entry.Fail("unlocks[" + std::to_string(u) + "]", "is not a level entry name");
        unlocks.push_back(list[u].get<std::string>());
    }
    return unlocks;
}

std::vector<LandmarkInfo> ReadLandmarks(const Fields& p_entry)
{
    const json& list = p_entry.Array("landmarks");
    std::vector<LandmarkInfo> landmarks;
    for (size_t l = 0; l < list.size(); ++l)
    {
        // A Fields of its own for each landmark makes faults name the exact element, such as
        // "levels[2].landmarks[0].type".
        Fields mark(p_entry.File(), p_entry.Path("landmarks", l), list[l]);
        auto type = ParseLandmark(mark.String("type"));
        if (!type)
            mark.Fail("type", "\"" + mark.String("type") + "\" is not a landmark");
        const json& position = mark.Array("position");
        // The size is tested before indexing, so a list of one or three numbers leaves both values
        // empty and meets the same fault as a text would.
        auto x = position.size() == 2 ? engine::JsonNumber::ToFloat(position[0]) : std::nullopt;
        auto y = position.size() == 2 ? engine::JsonNumber::ToFloat(position[1]) : std::nullopt;
        if (!x || !y)
            mark.Fail("position", "must be [x, y], numbers within the range of a float");
        landmarks.push_back({*type, mark.Int("layer"), {*x, *y}});
    }
    return landmarks;
}

// One entry of the level list, its unlocks left for later; p_byName holds the entries read so far.
std::shared_ptr<LevelInfoObject>
ReadLevelEntry(const Fields& p_entry, const std::map<std::string, std::shared_ptr<LevelInfoObject>>& p_byName)
{
    auto info = std::make_shared<LevelInfoObject>();
    info->Name = p_entry.String("name");
    // Names must be unique since they serve as the key for unlocks, for the starting level and for
    // the registered asset.
    if (p_byName.count(info->Name) != 0)
        p_entry.Fail("name", "\"" + info->Name + "\" is used by two entries");
    auto character = ParseCharacter(p_entry.String("character"));
    if (!character)
        p_entry.Fail("character", "\"" + p_entry.String("character") + "\" is not a character");
    info->Character = *character;
    info->LevelId = p_entry.Int("levelId");
    // With three stages per character the accepted ids are 0, 1 and 2, the range
    // Global::UnlockRules walks through.
    if (info->LevelId < 0 || info->LevelId >= STAGES_PER_CHARACTER)
        p_entry.Fail("levelId", "must be 0 to " + std::to_string(STAGES_PER_CHARACTER - 1));
    info->LevelFileId = p_entry.Int("levelFileId");
    auto background = ParseBackground(p_entry.String("background"));
    if (!background)
        p_entry.Fail("background", "\"" + p_entry.String("background") + "\" is not a background");
    info->Background = *background;
    return info;
}
} // namespace

LevelList DataAssets::LoadLevelList(engine::Engine& p_engine, const std::string& p_resource)
{
    std::string fileName;
    json root = ParseFile(p_engine.GetResources(), p_resource, fileName);
    Fields top(fileName, "", root);
    const json& entries = top.Array("levels");

    // Parse everything first: unlocks may name entries that come later in the file.
    std::map<std::string, std::shared_ptr<LevelInfoObject>> byName;
    // The map sorts by name, so this list keeps the file's order. unlockNames runs parallel to it:
    // index i in both belongs to entry i, which the second pass relies on.
    std::vector<std::shared_ptr<LevelInfoObject>> ordered;
    std::vector<std::vector<std::string>> unlockNames;
    for (size_t i = 0; i < entries.size(); ++i)
    {
        Fields entry(fileName, top.Path("levels", i), entries[i]);
        std::shared_ptr<LevelInfoObject> info = ReadLevelEntry(entry, byName);
        std::vector<std::string> unlocks = ReadUnlocks(entry);
        if (entry.Has("landmarks"))
            info->Landmarks = ReadLandmarks(entry);
        // Added only after the entry is fully read; ReadLevelEntry checks the next entry's name
        // against this map.
        byName[info->Name] = info;
        ordered.push_back(info);
        unlockNames.push_back(std::move(unlocks));
    }
    // Second pass: with every name known, the unlock names become pointers. An unknown name is
    // reported with its entry and position, such as "levels[0].unlocks[1]".
    for (size_t i = 0; i < ordered.size(); ++i)
    {
        for (size_t u = 0; u < unlockNames[i].size(); ++u)
        {
            auto it = byName.find(unlockNames[i][u]);
            if (it == byName.end())
                throw DataAssetError(fileName + ": " + top.Path("levels", i) + ".unlocks[" +
                                     std::to_string(u) + "]: no level entry is named \"" + unlockNames[i][u] +
                                     "\"");
            // A plain pointer, since shared ones would keep entries that unlock each other alive
            // forever. The shared pointers in byName and ordered hold the entries until they are
            // registered below.
            ordered[i]->Unlocks.push_back(it->second.get());
        }
    }

    LevelList list;
    // Registering waits until all unlocks are resolved, so a bad entry or unlock throws before any
    // level reaches the registry.
    for (auto& info : ordered)
    {
        p_engine.GetResources().RegisterAsset<LevelInfoObject>("LevelInfo/" + info->Name, info);
        list.Levels.push_back(info.get());
    }
    std::string starting = top.String("startingLevel");
    auto it = byName.find(starting);
    if (it == byName.end())
        top.Fail("startingLevel", "no level entry is named \"" + starting + "\"");
    list.StartingLevel = it->second.get();
    return list;
}

void DataAssets::LoadCharacterInfos(engine::Engine& p_engine, const std::string& p_folder)
{
    // Every character needs its own file: the first one missing or faulty throws, and the
    // characters before it are already registered by then.
    for (int c = 0; c < CHARACTER_COUNT; ++c)
    {
        std::string name(CharacterName(static_cast<CharacterId>(c)));
        std::string fileName;
        json root = ParseFile(p_engine.GetResources(), p_folder + "/" + name, fileName);
        Fields fields(fileName, "", root);
        auto info = std::make_shared<CharacterGameInfo>();
        info->DisplayName = fields.String("displayName");
        // Global::GetJpName treats an empty name as not loaded, so it is refused here, where the
        // message can name the file.
        if (info->DisplayName.empty())
            fields.Fail("displayName", "is empty");
        info->CharacterTemplate = fields.String("characterTemplate");
        info->DistractionTemplate = fields.String("distractionTemplate");
        // The templates must already be registered when this runs. Checking the names now reports
        // a misspelt one at loading instead of when it is first placed.
        for (const char* field : {"characterTemplate", "distractionTemplate"})
            if (!p_engine.GetResources().HasTemplate(fields.String(field)))
                fields.Fail(field, "no template is named \"" + fields.String(field) + "\"");
        info->ResultSpriteNormal = LoadSprite(p_engine, fields, "resultSpriteNormal");
        info->ResultSpriteHappy = LoadSprite(p_engine, fields, "resultSpriteHappy");
        info->ResultSpriteSad = LoadSprite(p_engine, fields, "resultSpriteSad");
        info->ResultMessageBigSuccess = LoadSprite(p_engine, fields, "resultMessageBigSuccess");
        info->ResultMessageSuccess = LoadSprite(p_engine, fields, "resultMessageSuccess");
        info->ResultMessageFail = LoadSprite(p_engine, fields, "resultMessageFail");
        // The order in the file matters, because ResultRewards is indexed by reward type: the
        // first element is normal, the second special.
        const json& rewards = fields.Array("resultRewards");
        for (size_t r = 0; r < rewards.size(); ++r)
        {
            Fields reward(fileName, fields.Path("resultRewards", r), rewards[r]);
            info->ResultRewards.push_back(
                // Thumbnails keep their pixels: sharing cuts the picture out of them.
                {LoadSprite(p_engine, reward, "textSprite"),
                 LoadSprite(p_engine, reward, "thumbnailSprite", true)});
        }
        p_engine.GetResources().RegisterAsset<CharacterGameInfo>("GameInfo/" + name, info);
    }
}

// Goes through the registered levels one by one and returns the first match, so it finds nothing
// before LoadLevelList has run. The caller must handle nullptr.
const LevelInfoObject* DataAssets::FindLevel(const engine::Engine& p_engine, CharacterId p_character,
                                             int p_levelId)
{
    for (const LevelInfoObject* info : p_engine.GetResources().LoadAllAssets<LevelInfoObject>("LevelInfo"))
        if (info->Character == p_character && info->LevelId == p_levelId)
            return info;
    return nullptr;
}

} // namespace game

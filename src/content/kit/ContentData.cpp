/*
 * Turns JSON data files into typed values and a cached table of particle presets. ParticlePreset
 * asks LoadData for the table; on the first request that goes through ReadDataFile and then
 * ReadPreset for each entry, with the small readers converting single fields. Those readers throw
 * std::invalid_argument or a json exception, ReadPreset adds the preset's name and LoadData the
 * file's, so a message gains its context on the way up.
 */
#include "content/kit/ContentData.h"

#include <map>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace content
{

using nlohmann::json;

namespace
{

using PresetTable = std::map<std::string, engine::ParticleSettings>;

engine::Color ReadColor(const json& p_value)
{
    // "#RRGGBB", or ["#RRGGBB", alpha].
    const json& hex = p_value.is_array() ? p_value.at(0) : p_value;
    float alpha = p_value.is_array() ? p_value.at(1).get<float>() : 1.0f;
    std::string text = hex.get<std::string>();
    if (text.size() != 7 || text[0] != '#')
        throw std::invalid_argument("colour \"" + text + "\" is not #RRGGBB");
    size_t used = 0;
    unsigned long rgb = std::stoul(text.substr(1), &used, 16);
    // stoul stops quietly at a character that is not hex: for "#12G456" it reads "12" and used is
    // 2, so the colour is refused instead of becoming 0x12.
    if (used != 6)
        throw std::invalid_argument("colour \"" + text + "\" is not #RRGGBB");
    return engine::Color::Hex(static_cast<std::uint32_t>(rgb), alpha);
}

engine::FloatRange ReadRange(const json& p_value)
{
    if (p_value.is_array())
    {
        // The size is checked first because operator[] on a const json array does no bounds check.
        if (p_value.size() != 2)
            throw std::invalid_argument("a range is a number or [min, max]");
        return {p_value[0].get<float>(), p_value[1].get<float>()};
    }
    return {p_value.get<float>()};
}

engine::Gradient ReadGradient(const json& p_value)
{
    std::vector<engine::GradientColorKey> colors;
    // Keys are read with at(), so one with too few entries throws instead of reading past its end.
    for (const json& key : p_value.at("colors"))
        colors.push_back({ReadColor(key.at(0)), key.at(1).get<float>()});
    std::vector<engine::GradientAlphaKey> alphas;
    for (const json& key : p_value.at("alphas"))
        alphas.push_back({key.at(0).get<float>(), key.at(1).get<float>()});
    return engine::Gradient(std::move(colors), std::move(alphas));
}

// Starts from the default ParticleSettings and overwrites just the fields present, so an omitted
// field keeps its default. An unknown field throws, which makes a misspelt name show up at load;
// "comment" is the one exception, letting the JSON carry notes.
engine::ParticleSettings ReadPreset(const std::string& p_name, const json& p_preset)
{
    engine::ParticleSettings settings;
    try
    {
        if (!p_preset.is_object())
            throw std::invalid_argument("is not an object");
        for (const auto& [field, value] : p_preset.items())
        {
            if (field == "comment")
                continue;
            else if (field == "duration")
                settings.duration = value.get<float>();
            else if (field == "looping")
                settings.looping = value.get<bool>();
            else if (field == "playOnAwake")
                settings.playOnAwake = value.get<bool>();
            else if (field == "startLifetime")
                settings.startLifetime = ReadRange(value);
            else if (field == "startSpeed")
                settings.startSpeed = ReadRange(value);
            else if (field == "startSize")
                settings.startSize = ReadRange(value);
            else if (field == "startColor")
                settings.startColor = ReadColor(value);
            else if (field == "gravityModifier")
                settings.gravityModifier = value.get<float>();
            else if (field == "simulationSpace")
            {
                // Checked before the mapping below, which would turn any string other than "world"
                // into Local.
                std::string space = value.get<std::string>();
                if (space != "world" && space != "local")
                    throw std::invalid_argument("simulationSpace is \"world\" or \"local\"");
                settings.simulationSpace = space == "world" ? engine::ParticleSimulationSpace::World
                                                            : engine::ParticleSimulationSpace::Local;
            }
            else if (field == "maxParticles")
                settings.maxParticles = value.get<int>();
            else if (field == "rateOverTime")
                settings.rateOverTime = value.get<float>();
            else if (field == "bursts")
                for (const json& burst : value)
                    settings.bursts.push_back({burst.at(0).get<float>(), burst.at(1).get<int>(),
                                               burst.at(2).get<int>(), burst.at(3).get<float>()});
            else if (field == "shapeRadius")
                settings.shapeRadius = value.get<float>();
            else if (field == "shapeAngle")
                settings.shapeAngle = value.get<float>();
            else if (field == "colorOverLifetime")
                settings.colorOverLifetime = ReadGradient(value);
            else if (field == "endSizeMultiplier")
                settings.endSizeMultiplier = value.get<float>();
            else
                throw std::invalid_argument("\"" + field + "\" is not a particle setting");
        }
    }
    catch (const std::exception& error)
    {
        // Json type errors are caught here too and rethrown with the preset's name in front, such
        // as: preset "spark": "speed" is not a particle setting.
        throw std::invalid_argument("preset \"" + p_name + "\": " + error.what());
    }
    return settings;
}

} // namespace

engine::Vec2 ReadVec2(const json& p_value)
{
    if (!p_value.is_array() || p_value.size() != 2 || !p_value[0].is_number() || !p_value[1].is_number())
        throw std::invalid_argument("a position is [x, y], two numbers, not " + p_value.dump());
    return {p_value[0].get<float>(), p_value[1].get<float>()};
}

// Falls back to the path under the root where the file would be, so a missing file can still be
// named in an error.
std::string DataFileName(const engine::Resources& p_resources, const std::string& p_path)
{
    auto file = p_resources.Find(p_path, {".json"});
    return file ? file->string() : (p_resources.Root() / (p_path + ".json")).string();
}

json ReadDataFile(const engine::Resources& p_resources, const std::string& p_path)
{
    std::string fileName = DataFileName(p_resources, p_path);
    if (!p_resources.Find(p_path, {".json"}))
        throw ContentDataError(fileName + ": the data file is missing");
    // Only json exceptions are translated here; whatever else LoadText throws passes through
    // unchanged.
    try
    {
        return json::parse(p_resources.LoadText(p_path));
    }
    catch (const json::exception& error)
    {
        throw ContentDataError(fileName + ": not valid JSON: " + error.what());
    }
}

// The first call parses the whole table, so one bad preset fails the lookup of every name; nothing
// is registered then, and the next call reads the file again. The returned reference points into
// the registered table.
const engine::ParticleSettings& ParticlePreset(engine::Engine& p_engine, const std::string& p_name)
{
    const PresetTable& presets =
        LoadData<PresetTable>(p_engine, PARTICLE_PRESETS,
                              [](const json& p_root)
                              {
                                  PresetTable table;
                                  for (const auto& [name, preset] : p_root.at("presets").items())
                                      table.emplace(name, ReadPreset(name, preset));
                                  return table;
                              });
    auto it = presets.find(p_name);
    // This runs outside LoadData's handler, so the file name has to be added here.
    if (it == presets.end())
        throw ContentDataError(DataFileName(p_engine.GetResources(), PARTICLE_PRESETS) +
                               ": no preset is named \"" + p_name + "\"");
    return it->second;
}

} // namespace content

#pragma once
// The tables content builds from (particle presets, the level map's spots, the parallax
// layers): JSON files under assets/, each read once per engine and kept in its resource
// registry. A file that is missing or malformed raises ContentDataError naming the file.
#include "engine/core/Engine.h"
#include "engine/core/Resources.h"
#include "engine/render/ParticleSystem.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp> // the template below holds a json by value
#include <string>

namespace content
{

class ContentDataError : public engine::ResourceError
{
  public:
    using engine::ResourceError::ResourceError;
};

/// The parsed JSON of "<p_path>.json" in the assets. Throws ContentDataError naming the file
/// when it is missing or not valid JSON.
nlohmann::json ReadDataFile(const engine::Resources& p_resources, const std::string& p_path);
/// The file a resource path names, as errors spell it.
std::string DataFileName(const engine::Resources& p_resources, const std::string& p_path);

/// The table T read from "<p_path>.json" by p_parse on first use, then the same object. Any
/// fault p_parse meets (a missing field, a wrong type) is raised as ContentDataError naming
/// the file.
template <typename T>
const T& LoadData(engine::Engine& p_engine, const std::string& p_path,
                  const std::function<T(const nlohmann::json&)>& p_parse)
{
    engine::Resources& resources = p_engine.GetResources();
    if (const T* cached = resources.LoadAsset<T>(p_path))
        return *cached;
    nlohmann::json root = ReadDataFile(resources, p_path);
    std::shared_ptr<const T> table;
    try
    {
        table = std::make_shared<const T>(p_parse(root));
    }
    catch (const ContentDataError&)
    {
        throw;
    }
    catch (const std::exception& error)
    {
        throw ContentDataError(DataFileName(resources, p_path) + ": " + error.what());
    }
    resources.RegisterAsset<T>(p_path, table);
    return *table;
}

/// [x, y] of a table; throws std::invalid_argument for anything else.
engine::Vec2 ReadVec2(const nlohmann::json& p_value);

inline constexpr const char* PARTICLE_PRESETS = "Data/particles";

/// The particle preset p_name of assets/Data/particles.json. Throws ContentDataError naming
/// the file when the file, the preset or one of its fields is wrong.
const engine::ParticleSettings& ParticlePreset(engine::Engine& p_engine, const std::string& p_name);

} // namespace content

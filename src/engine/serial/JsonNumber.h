#pragma once
// Numbers out of JSON data files, converted only when they fit: nlohmann's get<int>() of 1e30 or
// get<float>() of 1e300 is a conversion out of range (undefined, or an infinity passed on).
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{

class JsonNumber
{
  public:
    /// A number with no fractional part within the range of int; nullopt for anything else.
    static std::optional<int> ToInt(const nlohmann::json& p_value);
    /// A number within the finite range of float; nullopt for anything else.
    static std::optional<float> ToFloat(const nlohmann::json& p_value);
};

} // namespace engine

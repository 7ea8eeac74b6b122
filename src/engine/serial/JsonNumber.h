#pragma once
// Numbers out of JSON data files, converted only when they fit: nlohmann's get<int>() of 1e30 or
// get<float>() of 1e300 is a conversion out of range (undefined, or an infinity passed on).
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

namespace engine
{

class JsonNumber
{
  public:
    // Templates, so that nlohmann::json and nlohmann::ordered_json values both convert.
    template <typename J> static std::optional<int> ToInt(const J& p_value)
    {
        auto value = ToInt64(p_value);
        if (!value || *value < std::numeric_limits<int>::min() || *value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(*value);
    }
    template <typename J> static std::optional<std::int64_t> ToInt64(const J& p_value)
    {
        if (p_value.is_number_unsigned())
        {
            auto value = p_value.template get<std::uint64_t>();
            if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
                return std::nullopt;
            return static_cast<std::int64_t>(value);
        }
        if (p_value.is_number_integer())
            return p_value.template get<std::int64_t>();
        if (!p_value.is_number_float())
            return std::nullopt;
        // Compared as doubles before any cast: the cast itself is what must stay in range.
        double value = p_value.template get<double>();
        const double limit = std::ldexp(1.0, 63);
        if (!(value >= -limit && value < limit) || std::trunc(value) != value)
            return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    template <typename J> static std::optional<float> ToFloat(const J& p_value)
    {
        if (!p_value.is_number())
            return std::nullopt;
        double value = p_value.template get<double>();
        constexpr double MAX = std::numeric_limits<float>::max();
        if (!(value >= -MAX && value <= MAX))
            return std::nullopt;
        return static_cast<float>(value);
    }
};

} // namespace engine

/*
 * Turns a JSON number into an int or a float only when the target type can hold it, and returns
 * nullopt for anything else, including values that are not numbers. ToInt picks a branch by how
 * the number is stored, while ToFloat takes each kind of number through double.
 */
#include "engine/serial/JsonNumber.h"

#include <cmath>
#include <limits>

namespace engine
{

std::optional<int> JsonNumber::ToInt(const nlohmann::json& p_value)
{
    // This test must come first: is_number_integer() is also true for unsigned values, and reading
    // one above the int64 range as signed would change its value.
    if (p_value.is_number_unsigned())
    {
        auto value = p_value.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (p_value.is_number_integer())
    {
        auto value = p_value.get<std::int64_t>();
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(value);
    }
    if (p_value.is_number_float())
    {
        double value = p_value.get<double>();
        // Compared as doubles before any cast: the cast itself is what must stay in range.
        if (!(value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max()) ||
            std::trunc(value) != value)
            return std::nullopt;
        return static_cast<int>(value);
    }
    return std::nullopt;
}

std::optional<float> JsonNumber::ToFloat(const nlohmann::json& p_value)
{
    if (!p_value.is_number())
        return std::nullopt;
    double value = p_value.get<double>();
    constexpr double MAX = std::numeric_limits<float>::max();
    // Written as a negated range test so that NaN, which fails both comparisons, is refused too.
    if (!(value >= -MAX && value <= MAX))
        return std::nullopt;
    return static_cast<float>(value);
}

} // namespace engine

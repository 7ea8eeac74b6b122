#pragma once
// Numbers in the invariant text form the XML object serializer reads and writes.
#include <cstdint>
#include <optional>
#include <string_view>

namespace engine
{

class XmlConvert
{
  public:
    /// An optional sign and decimal digits, white space allowed around them; no decimal point, no
    /// exponent, no group separators. nullopt when the text is not such a number or overflows.
    static std::optional<std::int32_t> ToInt32(std::string_view p_text);
    /// An optional sign, digits with an optional decimal point, an optional exponent, white space
    /// allowed around them; also "INF", "-INF", "NaN", "Infinity" and "-Infinity". nullopt otherwise.
    static std::optional<float> ToSingle(std::string_view p_text);
};

} // namespace engine

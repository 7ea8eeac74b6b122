#include "engine/serial/XmlConvert.h"

#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine
{

namespace
{
// The white space the number parser allows around an integer: tab to carriage return, and space.
bool IsNumberSpace(char p_c)
{
    // The range also covers vertical tab and form feed, which IsXmlSpace does not accept.
    return p_c == ' ' || (p_c >= '\t' && p_c <= '\r');
}

// The white space XML itself knows; the float reader trims exactly these.
bool IsXmlSpace(char p_c)
{
    return p_c == ' ' || p_c == '\t' || p_c == '\n' || p_c == '\r';
}

// Only narrows the view, so the result still points into the caller's text. Text made of white
// space alone comes out empty.
template <typename Pred> std::string_view Trim(std::string_view p_text, Pred p_isSpace)
{
    while (!p_text.empty() && p_isSpace(p_text.front()))
        p_text.remove_prefix(1);
    while (!p_text.empty() && p_isSpace(p_text.back()))
        p_text.remove_suffix(1);
    return p_text;
}

bool IsDigit(char p_c)
{
    return p_c >= '0' && p_c <= '9';
}
} // namespace

std::optional<std::int32_t> XmlConvert::ToInt32(std::string_view p_text)
{
    std::string_view text = Trim(p_text, IsNumberSpace);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (text.empty())
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text)
    {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
        // Stopping at the first excess keeps the int64 from overflowing on long digit runs. The
        // extra 1 admits 2147483648, which is valid only with a minus sign; the check after the
        // loop refuses it without one.
        if (value > std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1)
            return std::nullopt;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max() || value < std::numeric_limits<std::int32_t>::min())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::optional<float> XmlConvert::ToSingle(std::string_view p_text)
{
    std::string_view text = Trim(p_text, IsXmlSpace);
    if (text == "INF" || text == "Infinity" || text == "+Infinity")
        return std::numeric_limits<float>::infinity();
    if (text == "-INF" || text == "-Infinity")
        return -std::numeric_limits<float>::infinity();
    if (text == "NaN")
        return std::numeric_limits<float>::quiet_NaN();

    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
    {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Check the grammar here: from_chars alone would also take "inf", "nan" and hex forms.
    std::size_t i = 0, mantissaDigits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++mantissaDigits;
    if (i < text.size() && text[i] == '.')
    {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++mantissaDigits;
    }
    if (mantissaDigits == 0)
        return std::nullopt;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E'))
    {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-'))
            ++i;
        std::size_t exponentDigits = 0;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++exponentDigits;
        if (exponentDigits == 0)
            return std::nullopt;
    }
    if (i != text.size())
        return std::nullopt;

    float value = 0.0f;
    auto [end, error] = engine::FloatChars::FromChars(text.data(), text.data() + text.size(), value);
    if (error == std::errc::result_out_of_range)
    {
        // Too large reads as infinity, too small as zero, as the class library's parser does.
        bool huge = false;
        std::size_t e = text.find_first_of("eE");
        std::string_view mantissa = text.substr(0, e);
        bool allZero = mantissa.find_first_not_of("0.") == std::string_view::npos;
        if (!allZero)
        {
            double wide = std::strtod(std::string(text).c_str(), nullptr);
            huge = std::fabs(wide) >= 1.0;
        }
        value = huge ? std::numeric_limits<float>::infinity() : 0.0f;
    }
    else if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return negative ? -value : value;
}

} // namespace engine

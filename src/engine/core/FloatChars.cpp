/*
 * Turns floating-point numbers into their shortest text and back, either through the standard
 * library or through fmt and fast_float, as the feature macro decides at compile time. On the way
 * out, fmt's digits are taken apart into a Decimal, laid out both as fixed and as scientific text,
 * and the shorter layout is copied into the caller's buffer. On the way in, fast_float does the
 * parsing and its result is then adjusted to the library's range rules. The portable forms are
 * compiled in either case, and no state is kept between calls.
 */
#include "engine/core/FloatChars.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <string>
#include <system_error>

#define FMT_HEADER_ONLY
#include <fast_float/fast_float.h>
#include <fmt/format.h>

namespace engine
{

namespace
{

// A shortest decimal form: the digits (no leading or trailing zeros) and where the point sits,
// value = 0.d1d2d3... x 10^point.
struct Decimal
{
    bool negative = false;
    std::string digits;
    int point = 0;
};

// Takes fmt's text apart, whichever layout fmt chose. "1.5e-07" gives digits "15" with the point
// after one digit; adding the exponent -7 makes point -6, and 0.15 x 10^-6 is the same value.
Decimal ReadShortest(const std::string& p_text)
{
    Decimal decimal;
    std::size_t i = 0;
    if (i < p_text.size() && p_text[i] == '-')
        decimal.negative = true, ++i;
    // -1 means no '.' was seen, in which case the point belongs after the last digit.
    int pointAt = -1;
    for (; i < p_text.size() && p_text[i] != 'e'; ++i)
    {
        if (p_text[i] == '.')
            pointAt = static_cast<int>(decimal.digits.size());
        else
            decimal.digits += p_text[i];
    }
    int exponent = i < p_text.size() ? std::stoi(p_text.substr(i + 1)) : 0;
    decimal.point = (pointAt < 0 ? static_cast<int>(decimal.digits.size()) : pointAt) + exponent;
    std::size_t lead = decimal.digits.find_first_not_of('0');
    // Zero has no digits left once its zeros are stripped. The empty string marks it, and Shortest
    // must test for that before it calls Scientific.
    if (lead == std::string::npos)
        return Decimal{decimal.negative, "", 0};
    // Each leading zero dropped moves the point one place left: "0.00123" is collected as "000123"
    // with point 1 and becomes "123" with point -2. Trailing zeros can go without touching the
    // point.
    decimal.digits.erase(0, lead);
    decimal.point -= static_cast<int>(lead);
    decimal.digits.erase(decimal.digits.find_last_not_of('0') + 1);
    return decimal;
}

// Three cases by where the point falls, shown for digits "123": point -2 gives "0.00123", point 5
// gives "12300", and point 1 gives "1.23". The sign is left to the caller.
std::string Fixed(const Decimal& p_decimal)
{
    const std::string& digits = p_decimal.digits;
    int count = static_cast<int>(digits.size());
    if (p_decimal.point <= 0)
        return "0." + std::string(static_cast<std::size_t>(-p_decimal.point), '0') + digits;
    if (p_decimal.point >= count)
        return digits + std::string(static_cast<std::size_t>(p_decimal.point - count), '0');
    return digits.substr(0, static_cast<std::size_t>(p_decimal.point)) + "." +
           digits.substr(static_cast<std::size_t>(p_decimal.point));
}

// Needs at least one digit. One digit stands before the point here but none in Decimal, so the
// exponent is point - 1: digits "15" with point -6 give "1.5e-07". The exponent is padded to two
// digits, which also counts in the length comparison in Shortest.
std::string Scientific(const Decimal& p_decimal)
{
    std::string text(1, p_decimal.digits[0]);
    if (p_decimal.digits.size() > 1)
        text += "." + p_decimal.digits.substr(1);
    int exponent = p_decimal.point - 1;
    text += exponent < 0 ? "e-" : "e+";
    std::string magnitude = std::to_string(exponent < 0 ? -exponent : exponent);
    if (magnitude.size() < 2)
        magnitude.insert(0, "0");
    return text + magnitude;
}

// All or nothing: text that does not fit leaves the buffer untouched. No terminating zero is
// written, so the returned pointer is the only mark of where the text ends.
std::to_chars_result Put(char* p_first, char* p_last, const std::string& p_text)
{
    if (p_last - p_first < static_cast<std::ptrdiff_t>(p_text.size()))
        return {p_last, std::errc::value_too_large};
    std::memcpy(p_first, p_text.data(), p_text.size());
    return {p_first + p_text.size(), std::errc{}};
}

template <typename T> std::to_chars_result Shortest(char* p_first, char* p_last, T p_value)
{
    // signbit, unlike a comparison with zero, also sees the sign of negative zero and of a NaN, so
    // -0.0 comes out as "-0".
    std::string sign = std::signbit(p_value) ? "-" : "";
    if (std::isnan(p_value))
        return Put(p_first, p_last, sign + "nan");
    if (std::isinf(p_value))
        return Put(p_first, p_last, sign + "inf");
    Decimal decimal = ReadShortest(fmt::format("{}", p_value));
    if (decimal.digits.empty())
        return Put(p_first, p_last, sign + "0");
    std::string fixed = Fixed(decimal);
    std::string scientific = Scientific(decimal);
    // Strictly shorter, so a tie stays fixed: 10000 and 1e+04 are both five characters and give
    // "10000", while 100000 gives "1e+05". The sign would lengthen both equally and is left out.
    if (scientific.size() < fixed.size())
        return Put(p_first, p_last, sign + scientific);
    // A whole number past its shortest digits is written out exactly, as the library does.
    if (decimal.point > static_cast<int>(decimal.digits.size()))
        fixed = fmt::format("{:.0f}", std::fabs(p_value));
    // The layouts and the exact whole number are all unsigned, so the sign is added once, here.
    return Put(p_first, p_last, sign + fixed);
}

// Writes p_value only on the last step, so every error return leaves the caller's number as it
// was.
template <typename T>
std::from_chars_result Parse(const char* p_first, const char* p_last, T& p_value, std::chars_format p_format)
{
    // Hexadecimal input is refused before any character is read.
    if (p_format == std::chars_format::hex)
        return {p_first, std::errc::invalid_argument};
    fast_float::chars_format format = fast_float::chars_format::general;
    if (p_format == std::chars_format::fixed)
        format = fast_float::chars_format::fixed;
    else if (p_format == std::chars_format::scientific)
        format = fast_float::chars_format::scientific;
    // Parsed into a local because the range check below may still reject a result that fast_float
    // accepted.
    T value{};
    auto [end, error] = fast_float::from_chars(p_first, p_last, value, format);
    if (error != std::errc{})
        return {end, error};
    const char* digits = p_first + (p_first < end && *p_first == '-' ? 1 : 0);
    // A letter after the optional minus means the text spelled out an infinity or a NaN. That
    // infinity is a genuine value, unlike the one "1e999" is rounded to.
    bool named = digits < end && std::isalpha(static_cast<unsigned char>(*digits));
    // fast_float rounds an overflow to infinity and an underflow to zero; the library's parser
    // calls both out of range.
    bool nonzero = false;
    // Only the part before the exponent decides whether the number is really zero: "0e5" is, while
    // "1e-999" has a nonzero digit and so must have underflowed.
    for (const char* c = digits; c < end && *c != 'e' && *c != 'E'; ++c)
        nonzero = nonzero || (*c >= '1' && *c <= '9');
    // The end of the number is still reported, so a caller can step over it.
    if (!named && (std::isinf(value) || (value == 0 && nonzero)))
        return {end, std::errc::result_out_of_range};
    p_value = value;
    return {end, error};
}

} // namespace

std::to_chars_result FloatChars::PortableToChars(char* p_first, char* p_last, double p_value)
{
    return Shortest(p_first, p_last, p_value);
}

// Kept apart from the double overload because the shortest digits depend on the type: 0.1f is
// "0.1" as a float, but widened to double it would need many more digits.
std::to_chars_result FloatChars::PortableToChars(char* p_first, char* p_last, float p_value)
{
    return Shortest(p_first, p_last, p_value);
}

std::from_chars_result FloatChars::PortableFromChars(const char* p_first, const char* p_last, double& p_value,
                                                     std::chars_format p_format)
{
    return Parse(p_first, p_last, p_value, p_format);
}

std::from_chars_result FloatChars::PortableFromChars(const char* p_first, const char* p_last, float& p_value,
                                                     std::chars_format p_format)
{
    return Parse(p_first, p_last, p_value, p_format);
}

#if defined(__cpp_lib_to_chars)

// Without a format argument std::to_chars itself picks the shorter of fixed and scientific, the
// rule Shortest applies by hand.
std::to_chars_result FloatChars::ToChars(char* p_first, char* p_last, double p_value)
{
    return std::to_chars(p_first, p_last, p_value);
}

std::to_chars_result FloatChars::ToChars(char* p_first, char* p_last, float p_value)
{
    return std::to_chars(p_first, p_last, p_value);
}

std::from_chars_result FloatChars::FromChars(const char* p_first, const char* p_last, double& p_value,
                                             std::chars_format p_format)
{
    return std::from_chars(p_first, p_last, p_value, p_format);
}

std::from_chars_result FloatChars::FromChars(const char* p_first, const char* p_last, float& p_value,
                                             std::chars_format p_format)
{
    return std::from_chars(p_first, p_last, p_value, p_format);
}

#else

// Here the public names forward to the portable forms, so callers need not know which branch was
// compiled.
std::to_chars_result FloatChars::ToChars(char* p_first, char* p_last, double p_value)
{
    return PortableToChars(p_first, p_last, p_value);
}

std::to_chars_result FloatChars::ToChars(char* p_first, char* p_last, float p_value)
{
    return PortableToChars(p_first, p_last, p_value);
}

std::from_chars_result FloatChars::FromChars(const char* p_first, const char* p_last, double& p_value,
                                             std::chars_format p_format)
{
    return PortableFromChars(p_first, p_last, p_value, p_format);
}

std::from_chars_result FloatChars::FromChars(const char* p_first, const char* p_last, float& p_value,
                                             std::chars_format p_format)
{
    return PortableFromChars(p_first, p_last, p_value, p_format);
}

#endif

} // namespace engine

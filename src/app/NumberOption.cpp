/*
 * Turns the text of a command-line option into a long, a double or a pair of ints, or throws
 * CommandError. Each parser first words what it expects, then lets a from_chars style call read
 * the text, and accepts the result only when there was no error, the whole text was used and the
 * value is in range. Every failure ends in Refuse, which does not return, so the code after a
 * check can rely on a valid value. No state is kept between calls.
 */
#include "app/NumberOption.h"

#include "app/Command.h"
#include "engine/core/FloatChars.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace app
{

namespace
{
std::string Shortest(double p_value)
{
    // The buffer starts uninitialised, so the string is cut at result.ptr, the end of what was
    // written.
    char text[32];
    auto result = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    return std::string(text, result.ptr);
}

[[noreturn]] void Refuse(const std::string& p_option, const std::string& p_what, const std::string& p_text)
{
    throw CommandError{"option " + p_option + " needs " + p_what + ", not \"" + p_text + "\""};
}
} // namespace

long NumberOption::Integer(const std::string& p_option, const std::string& p_text, long p_min, long p_max)
{
    std::string what = "a whole number from " + std::to_string(p_min) + " to " + std::to_string(p_max);
    long value = 0;
    const char* end = p_text.data() + p_text.size();
    auto [stop, error] = std::from_chars(p_text.data(), end, value);
    // On overflow from_chars leaves value at 0, which may lie inside the range, so the error has
    // to be tested as well as the bounds. Both bounds are allowed values.
    if (p_text.empty() || error != std::errc{} || stop != end || value < p_min || value > p_max)
        Refuse(p_option, what, p_text);
    return value;
}

double NumberOption::Real(const std::string& p_option, const std::string& p_text, double p_min, double p_max,
                          const std::string& p_unit)
{
    std::string what = "a number" + (p_unit.empty() ? "" : " of " + p_unit) + " from " + Shortest(p_min) +
                       " to " + Shortest(p_max);
    double value = 0.0;
    const char* end = p_text.data() + p_text.size();
    // Fixed and scientific forms only: no "inf", "nan" or hexadecimal.
    auto [stop, error] = engine::FloatChars::FromChars(p_text.data(), end, value, std::chars_format::general);
    // A NaN would slip through both range comparisons, because comparing with it is always false;
    // isfinite closes that gap.
    if (p_text.empty() || error != std::errc{} || stop != end || !std::isfinite(value) || value < p_min ||
        value > p_max)
        Refuse(p_option, what, p_text);
    return value;
}

std::pair<int, int> NumberOption::Size(const std::string& p_option, const std::string& p_text, int p_minWidth,
                                       int p_minHeight, int p_max)
{
    std::string what = "WIDTHxHEIGHT in pixels from " + std::to_string(p_minWidth) + "x" +
                       std::to_string(p_minHeight) + " to " + std::to_string(p_max) + "x" +
                       std::to_string(p_max) + " (e.g. 1280x720)";
    const int mins[2] = {p_minWidth, p_minHeight};
    auto x = p_text.find('x');
    if (x == std::string::npos)
        Refuse(p_option, what, p_text);
    int sides[2] = {0, 0};
    // The split is at the first 'x', so "1280x720x2" gives "1280" and "720x2", and the second part
    // is refused because parsing stops before its end.
    std::string parts[2] = {p_text.substr(0, x), p_text.substr(x + 1)};
    for (int i = 0; i < 2; ++i)
    {
        const std::string& part = parts[i];
        const char* end = part.data() + part.size();
        auto [stop, error] = std::from_chars(part.data(), end, sides[i]);
        // The empty test must come before part[0]. The '-' test matters for "-0", which parses to
        // 0 and would pass a minimum of 0.
        if (part.empty() || part[0] == '-' || error != std::errc{} || stop != end || sides[i] < mins[i] ||
            sides[i] > p_max)
            Refuse(p_option, what, p_text);
    }
    return {sides[0], sides[1]};
}

} // namespace app

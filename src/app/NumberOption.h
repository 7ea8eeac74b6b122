#pragma once
// Numbers given on the command line: read whole, checked against a range, and refused with a
// message that names the option (never "stol", never "12abc" read as 12).
#include <string>
#include <utility>

namespace app
{

class NumberOption
{
  public:
    /// A whole decimal number (an optional '-', digits, nothing else) from p_min to p_max.
    /// Throws CommandError naming p_option, the text and the range otherwise.
    static long Integer(const std::string& p_option, const std::string& p_text, long p_min, long p_max);
    /// A finite decimal number (digits with an optional point and exponent) from p_min to p_max;
    /// p_unit ("seconds") goes into the message. Throws CommandError like Integer.
    static double Real(const std::string& p_option, const std::string& p_text, double p_min, double p_max,
                       const std::string& p_unit = "");
    /// "WIDTHxHEIGHT" in pixels, from p_minWidth x p_minHeight to p_max x p_max.
    static std::pair<int, int> Size(const std::string& p_option, const std::string& p_text, int p_minWidth,
                                    int p_minHeight, int p_max);
};

} // namespace app

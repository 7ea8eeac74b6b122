#pragma once
// Shortest round-trip text for floating-point numbers and the reverse, with the rules of
// std::to_chars (plain form) and std::from_chars. Where the C++ library has them (the desktop)
// these are the library's own; where it lacks them (the browser build's C++ library declares
// them deleted) fmt's shortest digits and fast_float's parser give the same text and values.
#include <charconv>

namespace engine
{

class FloatChars
{
  public:
    /// Like std::to_chars(first, last, value): the shortest text that reads back as the same
    /// value, fixed or scientific whichever is shorter (fixed on a tie).
    static std::to_chars_result ToChars(char* p_first, char* p_last, double p_value);
    static std::to_chars_result ToChars(char* p_first, char* p_last, float p_value);

    /// Like std::from_chars(first, last, value, format): no leading '+' or space; a value too
    /// large or too small for the type is result_out_of_range and leaves p_value alone.
    static std::from_chars_result FromChars(const char* p_first, const char* p_last, double& p_value,
                                            std::chars_format p_format = std::chars_format::general);
    static std::from_chars_result FromChars(const char* p_first, const char* p_last, float& p_value,
                                            std::chars_format p_format = std::chars_format::general);

    /// The forms built from fmt and fast_float, whichever library is in use: the browser build
    /// calls only these, and the desktop tests hold them to the library's own.
    static std::to_chars_result PortableToChars(char* p_first, char* p_last, double p_value);
    static std::to_chars_result PortableToChars(char* p_first, char* p_last, float p_value);
    static std::from_chars_result PortableFromChars(const char* p_first, const char* p_last, double& p_value,
                                                    std::chars_format p_format = std::chars_format::general);
    static std::from_chars_result PortableFromChars(const char* p_first, const char* p_last, float& p_value,
                                                    std::chars_format p_format = std::chars_format::general);
};

} // namespace engine

/*
 * Compares FloatChars' portable number printing and parsing with std::to_chars and
 * std::from_chars, which serve as the reference. Printing goes through the helpers Library and
 * Portable, which turn one value into text each way, for chosen values and for a long
 * pseudo-random series. Parsing compares the error code, the end position and the value for each
 * text, format and type. No expected texts are written down, so the results depend on the standard
 * library that the test is built with.
 */
#include "engine/core/FloatChars.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <limits>
#include <random>
#include <string>

namespace
{

using engine::FloatChars;

// to_chars writes no terminating zero, so the string is built from the returned end pointer.
template <typename T> std::string Library(T p_value)
{
    char text[64];
    auto result = std::to_chars(text, text + sizeof(text), p_value);
    return std::string(text, result.ptr);
}

template <typename T> std::string Portable(T p_value)
{
    char text[64];
    auto result = FloatChars::PortableToChars(text, text + sizeof(text), p_value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(text, result.ptr);
}

// The browser build prints with fmt's digits: the text must be the desktop's, character for
// character, so that files and outcome lines read the same from either build.
TEST(FloatCharsTest, PortableTextIsTheLibrarysShortestText)
{
    // Chosen around the places where the output changes form. The shorter of fixed and scientific
    // wins: 1e5 prints as "1e+05", shorter than "100000", while 0.02 stays "0.02". Negative zero,
    // the smallest subnormal 5e-324, the largest double, infinities and NaN cover the ends.
    const double doubles[] = {0.0,
                              -0.0,
                              0.1,
                              1e5,
                              1e-4,
                              1e-5,
                              100.0,
                              123456.0,
                              1e16,
                              1e21,
                              1.5e300,
                              12345678901234567.0,
                              5e-324,
                              std::numeric_limits<double>::max(),
                              -2.5,
                              0.02,
                              1234.5678,
                              std::numeric_limits<double>::infinity(),
                              -std::numeric_limits<double>::infinity(),
                              std::nan(""),
                              1e22,
                              1e-7,
                              0.000123};
    for (double value : doubles)
        EXPECT_EQ(Portable(value), Library(value)) << Library(value);
    const float floats[] = {0.0f, 0.1f, 1e5f, 3.4028235e38f, 1e-45f, 16.6667f, -7.25f, 1e-5f, 0.001f};
    for (float value : floats)
        EXPECT_EQ(Portable(value), Library(value)) << Library(value);

    // The fixed seed gives the same series in each run, so a mismatch can be reproduced.
    std::mt19937_64 random(7);
    for (int i = 0; i < 20000; ++i)
    {
        // The 64 bits are read directly as a double and their lower half as a float, which reaches
        // all sorts of exponents, subnormals and NaNs. memcpy does this without breaking the
        // aliasing rules.
        std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof(value));
        float single;
        auto low = static_cast<std::uint32_t>(bits);
        std::memcpy(&single, &low, sizeof(single));
        // ASSERT ends the test at the first mismatch instead of printing up to thousands of them.
        ASSERT_EQ(Portable(value), Library(value));
        ASSERT_EQ(Portable(single), Library(single));
        // Values of a game's size too, not only the huge and tiny ones random bits make.
        double small = std::ldexp(static_cast<double>(bits >> 11), -53) * 2000.0 - 1000.0;
        // Shifting by 11 leaves 53 bits, as many as a double's precision. Scaled by 2^-53 they lie
        // in [0, 1), so small lies between -1000 and 1000.
        ASSERT_EQ(Portable(small), Library(small));
    }
}

TEST(FloatCharsTest, PortableTextRefusesABufferTooSmall)
{
    // "0.125" needs five characters and four are available. As with std::to_chars, the returned
    // pointer must then be the end of the buffer.
    char text[4];
    auto result = FloatChars::PortableToChars(text, text + sizeof(text), 0.125);
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof(text));
}

TEST(FloatCharsTest, PortableParsingFollowsTheLibrarysRules)
{
    // Covers overflow, underflow, signs, leading blanks, incomplete exponents and trailing
    // letters. A text may be accepted in part: "12abc" gives 12 and stops after two characters.
    const char* texts[] = {"0",       "1.5",
                           "-2.25e3", "1e400",
                           "-1e400",  "1e-400",
                           "0e-400",  "0.0000",
                           "inf",     "-infinity",
                           "nan",     "+1",
                           " 1",      "",
                           "-",       "1e",
                           "1e+",     ".5",
                           "5.",      "abc",
                           "12abc",   "1e-310",
                           "3.4e39",  "1e-46",
                           "0x10",    "1.000000000000000000000000000001",
                           "7E2"};
    for (const char* text : texts)
    {
        const char* end = text + std::strlen(text);
        // The format changes what is accepted. For "7E2", fixed reads 7 and stops at the E, while
        // "1.5" fails as scientific because it has no exponent.
        for (auto format :
             {std::chars_format::general, std::chars_format::fixed, std::chars_format::scientific})
        {
            // Both start from the same odd value because from_chars leaves its output untouched on
            // an error; a portable version that wrote something anyway would no longer match 42.
            double expected = 42.0, actual = 42.0;
            auto want = std::from_chars(text, end, expected, format);
            auto got = FloatChars::PortableFromChars(text, end, actual, format);
            EXPECT_EQ(got.ec, want.ec) << '"' << text << '"';
            EXPECT_EQ(got.ptr - text, want.ptr - text) << '"' << text << '"';
            // NaN is not equal to itself, so for that text the error code and the end position
            // have to suffice.
            if (!std::isnan(expected))
            {
                EXPECT_EQ(actual, expected) << '"' << text << '"';
            }

            // Parsed separately because the limits differ: 3.4e39 and 1e-46 are ordinary doubles
            // but lie outside the range of a float.
            float expectedSingle = 42.0f, actualSingle = 42.0f;
            auto wantSingle = std::from_chars(text, end, expectedSingle, format);
            auto gotSingle = FloatChars::PortableFromChars(text, end, actualSingle, format);
            EXPECT_EQ(gotSingle.ec, wantSingle.ec) << '"' << text << "\" as float";
            EXPECT_EQ(gotSingle.ptr - text, wantSingle.ptr - text) << '"' << text << "\" as float";
            if (!std::isnan(expectedSingle))
            {
                EXPECT_EQ(actualSingle, expectedSingle) << '"' << text << "\" as float";
            }
        }
    }
}

} // namespace

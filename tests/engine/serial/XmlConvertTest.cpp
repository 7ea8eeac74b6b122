/*
 * Runs tables of text through the integer and float conversions and compares the optional results,
 * where nullopt means the text was refused. Comparing whole optionals keeps a refusal apart from a
 * parsed zero. Float results that equality can't judge are checked separately after the table.
 */
#include "engine/serial/XmlConvert.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <optional>
#include <string>

using engine::XmlConvert;

TEST(XmlConvertTest, Int32AcceptsOnlySignedDecimalDigitsWithSurroundingWhiteSpace)
{
    struct Case
    {
        std::string text;
        std::optional<std::int32_t> value;
    };
    // The 32-bit limits are accepted and one step beyond either is refused, not wrapped or
    // clamped.
    const Case cases[] = {
        {"0", 0},
        {"42", 42},
        {"-7", -7},
        {"+7", 7},
        {"007", 7},
        {" \t12\r\n", 12},
        {"2147483647", 2147483647},
        {"-2147483648", std::numeric_limits<std::int32_t>::min()},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {"1.0", std::nullopt},
        {"1e3", std::nullopt},
        {"1,000", std::nullopt},
        {"- 1", std::nullopt},
        {"1 2", std::nullopt},
        {"0x10", std::nullopt},
        {"twelve", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlConvert::ToInt32(c.text), c.value) << '"' << c.text << '"';
}

TEST(XmlConvertTest, SingleAcceptsTheInvariantFormWithExponentAndSpecialWords)
{
    struct Case
    {
        std::string text;
        std::optional<float> value;
    };
    // Unlike the integers, a float out of range is still accepted: 1e39 becomes infinity and 1e-60
    // becomes zero. The special words are case-sensitive, so "INF" passes and "inf" doesn't.
    const Case cases[] = {
        {"0", 0.0f},
        {"1.5", 1.5f},
        {"-2.25", -2.25f},
        {"+3", 3.0f},
        {".5", 0.5f},
        {"5.", 5.0f},
        {"1e3", 1000.0f},
        {"2.5E-1", 0.25f},
        {"1e+2", 100.0f},
        {" \n 4.75\t", 4.75f},
        {"0.1", 0.1f},
        {"1e39", std::numeric_limits<float>::infinity()},
        {"1e-60", 0.0f},
        {"INF", std::numeric_limits<float>::infinity()},
        {"-INF", -std::numeric_limits<float>::infinity()},
        {"", std::nullopt},
        {".", std::nullopt},
        {"1,5", std::nullopt},
        {"1e", std::nullopt},
        {"e5", std::nullopt},
        {"1.2.3", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x1p3", std::nullopt},
        {"1 000", std::nullopt},
        {"12px", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(XmlConvert::ToSingle(c.text), c.value) << '"' << c.text << '"';

    // NaN is unequal to itself, so a table row for it would fail even with the right result.
    auto nan = XmlConvert::ToSingle("NaN");
    ASSERT_TRUE(nan.has_value());
    EXPECT_TRUE(std::isnan(*nan));
    // -0 compares equal to 0, so the sign bit has to be looked at.
    auto negativeZero = XmlConvert::ToSingle("-0");
    ASSERT_TRUE(negativeZero.has_value());
    EXPECT_TRUE(std::signbit(*negativeZero));
}

// Level codes: every level round-trips; a code that was cut, changed or made up is refused with
// what is wrong, never read as a level.
#include "game/editor/LevelCode.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <random>
#include <sstream>

namespace
{
using game::LevelCode;
using game::LevelCodeError;

// A file that cannot be opened gives an empty string rather than an error, which is why the
// round-trip test checks for empty text first.
std::string ShippedLevel(int p_number)
{
    std::ifstream in(std::string(CHALKDASH_ASSETS) + "/Levels/level" + std::to_string(p_number) + ".xml");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(LevelCodeTest, EveryShippedLevelRoundTripsInACodeUnderTwoThirdsOfItsSize)
{
    for (int number = 1; number <= 36; ++number)
    {
        std::string file = ShippedLevel(number);
        ASSERT_FALSE(file.empty()) << number;
        std::string code = LevelCode::Encode(file);
        EXPECT_EQ(LevelCode::Decode(code), file) << number;
        // Multiplying both sides avoids the rounding of an integer division: a 900-byte file needs
        // a code of fewer than 600 characters.
        EXPECT_LT(code.size() * 3, file.size() * 2)
            << "level" << number << ": " << code.size() << " for " << file.size();
        // Pasted with line breaks and spaces around it, it still reads.
        std::string wrapped = "  " + code.substr(0, 20) + "\n" + code.substr(20) + "\n";
        EXPECT_EQ(LevelCode::Decode(wrapped), file);
    }
}

TEST(LevelCodeTest, CompressionRoundTripsEdgeInputs)
{
    // A fixed seed gives the same noise on every run. Noise alone has little to compress, while
    // noise + noise repeats itself 5000 bytes back.
    std::mt19937 random(7);
    std::string noise(5000, '\0');
    for (char& c : noise)
        c = static_cast<char>(random());
    const std::string inputs[] = {
        "", "a", "ab", "abc", std::string(1000, 'x'), std::string(70000, 'y') + "z", noise, noise + noise};
    for (const std::string& input : inputs)
        EXPECT_EQ(LevelCode::Decompress(LevelCode::Compress(input), input.size()), input) << input.size();
    // Seven bytes leave an incomplete last group of three. The bytes 253, 254, 255 split into the
    // six-bit values 63, 31, 59, 63, and 63 is one of the two whose character differs in the URL
    // alphabet.
    EXPECT_EQ(LevelCode::FromBase64Url(LevelCode::Base64Url({0, 1, 2, 253, 254, 255, 9})),
              (std::vector<std::uint8_t>{0, 1, 2, 253, 254, 255, 9}));
    // The published check value of the common CRC-32 for this input.
    EXPECT_EQ(LevelCode::Crc32("123456789"), 0xCBF43926u);
}

TEST(LevelCodeTest, ACodeThatDoesNotDecodeSaysWhy)
{
    std::string code = LevelCode::Encode(ShippedLevel(1));
    std::string changed = code;
    // Swaps one character for another valid one, so the text still looks like a code and the fault
    // has to be found in the data.
    changed[code.size() / 2] = changed[code.size() / 2] == 'A' ? 'B' : 'A';
    // One byte over the limit. Spaces shrink to a short code, so the size only shows while
    // decoding.
    std::string huge = LevelCode::Encode(std::string(LevelCode::MAX_FILE_BYTES + 1, ' '));
    struct Case
    {
        std::string code;
        const char* says;
    };
    // An empty text accepts any message, since where such a cut or change is noticed may vary; it
    // must still be a LevelCodeError, as other exceptions are not caught here.
    const Case cases[] = {
        {"", "starts with CD1-"},
        {"hello", "starts with CD1-"},
        {code.substr(4), "starts with CD1-"},
        {code.substr(0, code.size() / 2), ""},
        {changed, ""},
        {"CD1-AAAA", "cut short"},
        {code + "!", "'!'"},
        {huge, "more than a level"},
        {"CD1-AAAAAIAAAA", "damaged"}, // a copy from before the start
    };
    for (const Case& c : cases)
    {
        try
        {
            LevelCode::Decode(c.code);
            ADD_FAILURE() << "decoded: " << c.code.substr(0, 40);
        }
        catch (const LevelCodeError& error)
        {
            EXPECT_NE(std::string(error.what()).find(c.says), std::string::npos) << error.what();
        }
    }
}
} // namespace

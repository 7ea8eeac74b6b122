// Every numeric option of the binary is read whole and checked, and a bad one is refused with a
// message that names it, before anything opens or runs.
#include "support/RunChalkdash.h"

#include <gtest/gtest.h>

TEST(NumericOptionsTest, BadNumbersAreRefusedByName)
{
    // Each row pairs arguments with a fragment the message must contain. The values fail in
    // different ways: 12abc starts with a usable 12, so stopping at the first bad character would
    // accept it; 99999999999999999999 does not fit 64 bits; 6e301 fits a double but is far above
    // 86400, while 1e400 fits no double; nan compares false with both bounds, so a plain "below or
    // above" test would let it through; 0x10 is 16 to strtod; 4097x100 is one too many on one side
    // only.
    const std::pair<const char*, const char*> cases[] = {
        {"--screenshot /tmp/unused.png --screenshot-frame 0",
         "option --screenshot-frame needs a whole number from 1"},
        {"--screenshot /tmp/unused.png --screenshot-frame -5",
         "option --screenshot-frame needs a whole number"},
        {"--screenshot /tmp/unused.png --screenshot-frame abc", "--screenshot-frame needs a whole number"},
        {"--screenshot /tmp/unused.png --screenshot-frame 12abc", "not \"12abc\""},
        {"--screenshot /tmp/unused.png --screenshot-frame 99999999999999999999", "--screenshot-frame"},
        {"--screenshot /tmp/unused.png --window 12x12abc", "option --window needs WIDTHxHEIGHT"},
        {"--screenshot /tmp/unused.png --window 1280x-720", "option --window needs WIDTHxHEIGHT"},
        {"--screenshot /tmp/unused.png --window 100x100", "from 320x240"},
        {"--frames 5x", "option --frames needs a whole number from 1"},
        {"--frames 0", "option --frames needs a whole number from 1"}, // 0 never closed the window
        {"sample --frames 10x --screenshot /tmp/unused.png", "option --frames needs a whole number"},
        {"sample --size 99999999999x3 --screenshot /tmp/unused.png", "option --size needs WIDTHxHEIGHT"},
        {"ui-sample --frames 0 --screenshot /tmp/unused.png", "option --frames needs a whole number from 1"},
        {"ui-sample --size 640x480x2 --screenshot /tmp/unused.png", "option --size"},
        // A picture this large took minutes and gigabytes.
        {"ui-sample --size 8192x8192 --screenshot /tmp/unused.png", "to 4096x4096"},
        {"sample --size 4097x100 --screenshot /tmp/unused.png", "to 4096x4096"},
        {"sim --level Tovia:0 --max-seconds 6e301",
         "option --max-seconds needs a number of seconds from 0 to 86400"},
        {"sim --level Tovia:0 --max-seconds nan", "option --max-seconds"},
        {"sim --level Tovia:0 --max-seconds 1e400", "option --max-seconds"},
        {"sim --level Tovia:0 --out /tmp --screenshot-at inf", "option --screenshot-at"},
        {"sim --level Tovia:0 --out /tmp --screenshot-at 0x10", "option --screenshot-at"},
    };
    for (const auto& [args, message] : cases)
    {
        testsupport::CommandResult result = testsupport::RunChalkdash(args);
        EXPECT_EQ(result.exitCode, 1) << args;
        // Searched for anywhere in stderr, since many fragments begin in the middle of the
        // message.
        EXPECT_NE(result.err.find(message), std::string::npos) << args << "\nstderr: " << result.err;
        // Common standard libraries put "stol" in the text of the exception that std::stol throws,
        // so finding it would mean the raw exception text reached the user in place of the
        // option's own message.
        EXPECT_EQ(result.err.find("stol"), std::string::npos) << args;
    }
}

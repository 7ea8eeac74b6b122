/*
 * Checks the text built for a shared reward and the tick numbers that name its image. The message
 * cases compare whole strings, so spacing, punctuation and hashtag order all count. The tick cases
 * first pin FromCivil to known values, then use it as the reference for Local, whose result
 * depends on the process's time zone.
 */
#include "game/social/ShareMessage.h"

#include "game/social/RewardSharer.h"
#include "game/social/TickCount.h"

#include <cstdlib>
#include <ctime>
#include <gtest/gtest.h>
#include <regex>

using namespace game;

TEST(ShareMessage, ToviaNormalRewardWithHashtags)
{
    EXPECT_EQ(ShareMessage::AddHashtags(ShareMessage::PrepareMessage("トヴィア", 0)),
              "#Quillmere テーマ別活動にてBramblecodeチームが制作したランゲーム\u266A "
              "トヴィアのステージをクリアしました\uFF01 #Pimbleroo #starwhistle");
}

TEST(ShareMessage, SpecialRewardIsThePerfectClear)
{
    EXPECT_EQ(ShareMessage::PrepareMessage("クエッセ", 1),
              std::string(ShareMessage::MSG_LINE1) + " クエッセのステージをパーフェクトクリアしました\uFF01");
    // Types on both sides of 1, a negative one included, get the plain clear wording and no error.
    for (int type : {0, 2, -1})
        EXPECT_EQ(ShareMessage::PrepareMessage("クエッセ", type),
                  std::string(ShareMessage::MSG_LINE1) + " クエッセのステージをクリアしました\uFF01")
            << type;
}

TEST(ShareMessage, FormatReplacesNumberedPlaceholdersAndEscapedBraces)
{
    EXPECT_EQ(ShareMessage::Format("{0} {1}", "a", "b"), "a b");
    EXPECT_EQ(ShareMessage::Format("{1}{0}{1}", "x", "y"), "yxy");
    // A doubled brace stands for one literal brace, so {{0}} comes out as {0} and uses up no
    // argument.
    EXPECT_EQ(ShareMessage::Format("{{0}} {0}", "z"), "{0} z");
    EXPECT_EQ(ShareMessage::Format("{0}", "{1}", "no"), "{1}") << "arguments are not formatted again";
    EXPECT_THROW(ShareMessage::Format("{2}", "a"), std::invalid_argument);
    EXPECT_THROW(ShareMessage::Format("{0", "a"), std::invalid_argument);
}

TEST(TickCount, CountsHundredNanosecondsSinceYearOne)
{
    EXPECT_EQ(TickCount::FromCivil(1, 1, 1, 0, 0, 0), 0);
    // One day is 86,400 seconds of 10,000,000 ticks each.
    EXPECT_EQ(TickCount::FromCivil(1, 1, 2, 0, 0, 0), 864'000'000'000);
    EXPECT_EQ(TickCount::FromCivil(1970, 1, 1, 0, 0, 0), 621'355'968'000'000'000);
    EXPECT_EQ(TickCount::FromCivil(2024, 1, 1, 0, 0, 0), 638'396'640'000'000'000);
    EXPECT_EQ(TickCount::FromCivil(2024, 2, 29, 13, 45, 30, 1234567), 638'448'111'301'234'567);
}

TEST(TickCount, LocalTimeAndTheImageName)
{
    // Fixed zone, so the local date is known: 2024-01-01T00:00:00.5Z is 09:00:00.5 at UTC+9.
    const char* oldZone = std::getenv("TZ");
    // Copied because setenv may overwrite the storage that getenv's pointer refers to; later that
    // pointer is only tested for null.
    std::string saved = oldZone != nullptr ? oldZone : "";
    setenv("TZ", "JST-9", 1); // POSIX form: needs no zone database
    tzset();
    auto time = std::chrono::system_clock::time_point(std::chrono::seconds(1'704'067'200)) +
                std::chrono::milliseconds(500);
    EXPECT_EQ(TickCount::Local(time), TickCount::FromCivil(2024, 1, 1, 9, 0, 0, 5'000'000));
    if (oldZone != nullptr)
        setenv("TZ", saved.c_str(), 1);
    else
        unsetenv("TZ");
    tzset();

    EXPECT_EQ(RewardSharer::ImageFilename(638'396'640'000'000'000), "img638396640000000000.png");
    // Tick counts keep 18 digits until the year 3169.
    EXPECT_TRUE(
        std::regex_match(RewardSharer::ImageFilename(TickCount::Now()), std::regex(R"(img\d{18}\.png)")));
}

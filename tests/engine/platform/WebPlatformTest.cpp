/*
 * Exercises the web platform classes in a desktop build, where there is no page to answer them.
 * WebResults::Expect stores a callback and returns its number, Report records a code for that
 * number, and Deliver runs the callbacks whose codes have come in. That state is reached through
 * static calls and so is shared between tests, which is why they end by draining it or by checking
 * that nothing is pending.
 */
#include "engine/platform/DurableStorage.h"
#include "engine/platform/WebResults.h"
#include "engine/platform/WebSocialClientKit.h"
#include "engine/platform/WebUrlOpener.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace engine;

namespace
{
// Leaves no expected outcome behind for the next test.
void Drain()
{
    // A delivered callback may register and report another outcome, so one round may not be
    // enough. The limit of four ends the loop even when an outcome is never reported.
    for (int round = 0; round < 4 && WebResults::Pending() > 0; ++round)
        WebResults::Deliver();
}
} // namespace

TEST(WebResults, OutcomesRunOnDeliveryOnlyOnceInTheOrderReported)
{
    std::vector<std::string> journal;
    int first = WebResults::Expect([&](int p_code) { journal.push_back("first " + std::to_string(p_code)); });
    int second = WebResults::Expect(
        [&](int p_code)
        {
            journal.push_back("second " + std::to_string(p_code));
            // A callback may wait for another outcome: it runs with the next delivery.
            int third =
                WebResults::Expect([&](int p_next) { journal.push_back("third " + std::to_string(p_next)); });
            WebResults::Report(third, 7);
        });
    // Reported in the reverse of the order of registration, so the journal shows that delivery
    // follows the reports and not the Expect calls.
    WebResults::Report(second, 2);
    WebResults::Report(first, 1);
    WebResults::Report(first, 9); // a second report of the same outcome is not another outcome
    WebResults::Report(12345, 0); // nobody waits for it
    EXPECT_TRUE(journal.empty()) << "nothing runs inside Report";
    WebResults::Deliver();
    EXPECT_EQ(journal, (std::vector<std::string>{"second 2", "first 1"}));
    WebResults::Deliver();
    EXPECT_EQ(journal, (std::vector<std::string>{"second 2", "first 1", "third 7"}));
    // Neither the repeated report nor the one for an unknown number may leave an entry behind.
    EXPECT_EQ(WebResults::Pending(), 0);
}

TEST(WebUrlOpener, TheOutcomeArrivesWithTheNextDeliveryNeverInsideOpen)
{
    WebUrlOpener opener;
    std::vector<bool> outcomes;
    opener.Open("javascript:alert(1)", [&](bool p_opened) { outcomes.push_back(p_opened); });
    opener.Open("https://example.org/", [&](bool p_opened) { outcomes.push_back(p_opened); });
    // Even the refused URL must not call back from inside Open, so a caller meets the same order
    // of events whatever the URL.
    EXPECT_TRUE(outcomes.empty());
    EXPECT_EQ(opener.PendingCount(), 2);
    opener.DeliverResults();
    // Refused, and (outside a browser) no tab to open: neither counts as handed off.
    EXPECT_EQ(outcomes, (std::vector<bool>{false, false}));
    EXPECT_EQ(opener.PendingCount(), 0);
}

TEST(WebSocialClientKit, EachOutcomeOfThePageRunsItsOneCallback)
{
    struct Case
    {
        int outcome;
        const char* expected;
    };
    // A code other than the four named ones, such as 99, has to end as a failure, so that the
    // caller still hears of an outcome.
    const Case cases[] = {
        {WebSocialClientKit::SHARED_TO_APP, "handed off img0.png"}, // nobody knows whether a post followed
        {WebSocialClientKit::DOWNLOADED, "handed off img0.png"},
        {WebSocialClientKit::CANCELLED, "cancelled"},
        {WebSocialClientKit::FAILED, "failed"},
        {99, "failed"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> journal;
        ComposeCallbacks callbacks;
        // No row expects "posted". The callback is set so that a success reported by mistake would
        // show in the journal.
        callbacks.onSuccess = [&](const std::string&) { journal.push_back("posted"); };
        callbacks.onFailure = [&](const SocialError&) { journal.push_back("failed"); };
        callbacks.onCancel = [&] { journal.push_back("cancelled"); };
        callbacks.onHandedOff = [&](const std::string& p_picture)
        { journal.push_back("handed off " + p_picture); };
        WebSocialClientKit::Finish(c.outcome, "img0.png", callbacks);
        // Comparing the whole journal also catches a second callback for the same outcome.
        EXPECT_EQ(journal, std::vector<std::string>{c.expected}) << c.outcome;
    }
}

TEST(WebSocialClientKit, APictureThatIsNoFileFailsAtOnceAndAShareFailsOnlyOnDelivery)
{
    WebSocialClientKit kit;
    kit.Initialize();
    // The session is dereferenced below, so the test cannot go on without one.
    ASSERT_TRUE(kit.CurrentSession());
    std::vector<std::string> journal;
    ComposeCallbacks callbacks;
    callbacks.onFailure = [&](const SocialError& p_error) { journal.push_back(p_error.message); };
    callbacks.onHandedOff = [&](const std::string&) { journal.push_back("handed off"); };
    // The picture's address is checked within the call itself: the failure is in the journal
    // before anything is delivered.
    kit.ComposeTweet(*kit.CurrentSession(), "https://example.org/img0.png", "text", {"#tag"}, callbacks);
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_NE(journal[0].find("not a file URI"), std::string::npos);

    // Outside a browser there is no share sheet and no tab: a failure, once, when delivered.
    kit.ComposeTweet(*kit.CurrentSession(), "file:///tmp/img0.png", "text", {"#tag"}, callbacks);
    // Still one entry: this failure waits for Deliver, unlike the one above.
    EXPECT_EQ(journal.size(), 1u);
    WebResults::Deliver();
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[1], "the browser could not share the picture");
    Drain();
}

TEST(DurableStorage, AFileWrittenOnTheDesktopIsStoredAlready)
{
    bool failed = false;
    DurableStorage::Persist([&] { failed = true; });
    // Gives a failure callback the chance to run; without it the flag would be false even if a
    // failure were waiting.
    Drain();
    EXPECT_FALSE(failed);
    EXPECT_EQ(WebResults::Pending(), 0);
}

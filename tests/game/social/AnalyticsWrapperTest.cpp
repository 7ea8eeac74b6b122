/*
 * Follows game events from the analytics wrapper to the client that records them. Most tests use a
 * scripted client, whose availability check ends when the test says so, and then compare the
 * recorded events and log lines. One test uses the desktop client instead and reads its file back
 * with the log summary, so that writer and reader are held to the same format. The order is the
 * same throughout: initialise the wrapper, complete the check, wait for it, and only then expect
 * events to arrive.
 */
#include "game/social/AnalyticsWrapper.h"

#include "SocialTestSupport.h"
#include "engine/platform/DesktopAnalyticsClient.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "game/social/AnalyticsLogSummary.h"

#include <fstream>
#include <gtest/gtest.h>

using namespace game;
using engine::AnalyticsStatus;
using engine::LogLevel;
using engine::RecordedAnalyticsEvent;

namespace
{
using Value = std::variant<std::int64_t, std::string>;
using Params = std::vector<std::pair<std::string, Value>>;

// Turns the parameters into plain pairs, so that one comparison covers names, values, order and
// types. Variants holding different alternatives are unequal, so the number 7 does not match the
// text 7.
Params ParamsOf(const RecordedAnalyticsEvent& p_event)
{
    Params result;
    for (const auto& parameter : p_event.parameters)
        result.emplace_back(parameter.name, parameter.value);
    return result;
}

// Fixes the integer alternative of the variant, which keeps the expected tables short and their
// types explicit.
Value I(std::int64_t p_value)
{
    return p_value;
}
Value S(const char* p_value)
{
    return std::string(p_value);
}

// Makes the wrapper ready the way the game does: the client reports from its own thread.
void BecomeReady(AnalyticsWrapper& p_wrapper, engine::ScriptedAnalyticsClient& p_client)
{
    // A failed assertion here ends only this helper, not the calling test, which then runs on with
    // a wrapper that may not be ready.
    ASSERT_TRUE(p_client.CheckStarted());
    p_client.Complete(AnalyticsStatus::Available);
    // Completing the check only sets off the report from the other thread. Without this wait, the
    // readiness test below could run before the report arrives.
    p_client.WaitForCheck();
    ASSERT_TRUE(p_wrapper.IsReady());
}
} // namespace

TEST(AnalyticsWrapper, DropsEventsUntilTheClientIsReadyThenSendsAppOpen)
{
    socialtest::LogCapture log;
    auto client = std::make_shared<engine::ScriptedAnalyticsClient>();
    engine::PlatformServices services;
    services.analytics = engine::Platform::SameAnalytics(client);
    // Installed before Init(), because Init() without an argument takes its client from the
    // platform services. The inner block lets the engine go before Reset() takes the services
    // away.
    engine::Platform::Install(services);
    {
        socialtest::EngineFixture fixture("analytics-wrapper");
        AnalyticsWrapper& wrapper = AnalyticsWrapper::Instance(fixture.Engine());
        wrapper.Init();
        EXPECT_TRUE(client->CheckStarted());
        EXPECT_FALSE(wrapper.IsReady());
        wrapper.LogLevelStartEvent(1, CharacterId::Tovia, 0);
        wrapper.LogBannerEvent(2);

        BecomeReady(wrapper, *client);
        wrapper.LogLevelStartEvent(4, CharacterId::Bellun, 1);
        auto events = client->Events();
        // Three level or banner calls were made but only the last is recorded, behind the app_open
        // that the wrapper sends by itself on becoming ready.
        ASSERT_EQ(events.size(), 2u) << "the two early events are dropped, not queued";
        EXPECT_EQ(events[0].name, "app_open");
        EXPECT_TRUE(events[0].parameters.empty());
        EXPECT_EQ(events[1].name, "level_start");
        EXPECT_EQ(log.Lines(LogLevel::Info), std::vector<std::string>{"Analytics service initialised"});
        EXPECT_TRUE(log.Lines(LogLevel::Error).empty());
    }
    engine::Platform::Reset();
}

TEST(AnalyticsWrapper, EveryEventCarriesItsParametersInOrderWithTheirTypes)
{
    auto client = std::make_shared<engine::ScriptedAnalyticsClient>();
    AnalyticsWrapper wrapper;
    socialtest::LogCapture log;
    wrapper.Init(client);
    BecomeReady(wrapper, *client);

    wrapper.LogLevelStartEvent(7, CharacterId::Corvi, 2);
    wrapper.LogLevelRestartEvent(7, CharacterId::Corvi, 2, 11, 5, 3);
    // A restart does not log a new start by itself: the expected list holds just the one start
    // made by this separate call.
    wrapper.LogLevelStartEvent(7, CharacterId::Corvi, 2);
    wrapper.LogLevelQuitEvent(8, CharacterId::Quesse, 0, 9, 4, 1);
    wrapper.LogLevelEndEvent(9, CharacterId::Tovia, 1, 42, 3);
    wrapper.LogShareEvent(CharacterId::Pelwin, 1);
    wrapper.LogBannerEvent(2);
    // No character has the value 17, so its number is sent as text in place of a name. None, by
    // contrast, is a named value and goes out under that name.
    wrapper.LogShareEvent(static_cast<CharacterId>(17), 0);
    wrapper.LogShareEvent(CharacterId::None, 0);

    // The app_open entry comes first although no call above asks for it; the rest follow the order
    // of the calls.
    const std::vector<std::pair<std::string, Params>> expected = {
        {"app_open", {}},
        {"level_start", {{"Stage", I(7)}, {"Character", S("Corvi")}, {"Sublevel", I(2)}}},
        {"level_restart",
         {{"Stage", I(7)},
          {"Character", S("Corvi")},
          {"Sublevel", I(2)},
          {"Released", I(11)},
          {"Active", I(5)},
          {"Score", I(3)}}},
        {"level_start", {{"Stage", I(7)}, {"Character", S("Corvi")}, {"Sublevel", I(2)}}},
        {"level_quit",
         {{"Stage", I(8)},
          {"Character", S("Quesse")},
          {"Sublevel", I(0)},
          {"Released", I(9)},
          {"Active", I(4)},
          {"Score", I(1)}}},
        {"level_complete",
         {{"Stage", I(9)}, {"Character", S("Tovia")}, {"Sublevel", I(1)}, {"Score", I(42)}, {"Stars", I(3)}}},
        {"twitter_share", {{"Character", S("Pelwin")}, {"Reward", I(1)}}},
        {"banner_clicked", {{"BannerId", I(2)}}},
        {"twitter_share", {{"Character", S("17")}, {"Reward", I(0)}}},
        {"twitter_share", {{"Character", S("None")}, {"Reward", I(0)}}},
    };
    auto events = client->Events();
    // Has to stop the test on a mismatch, since the loop below uses one index for both lists.
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
    {
        EXPECT_EQ(events[i].name, expected[i].first) << i;
        EXPECT_EQ(ParamsOf(events[i]), expected[i].second) << events[i].name << " #" << i;
    }
}

TEST(AnalyticsWrapper, AnUnavailableClientGivesOneErrorLineAndNoEvents)
{
    auto client = std::make_shared<engine::ScriptedAnalyticsClient>();
    socialtest::LogCapture log;
    AnalyticsWrapper wrapper;
    wrapper.Init(client);
    // The check does end, but with a refusal. Waiting for it makes sure that the missing events
    // below are due to the status and not to an unfinished check.
    client->Complete(AnalyticsStatus::UnavailableNotWritable);
    client->WaitForCheck();
    EXPECT_FALSE(wrapper.IsReady());
    wrapper.LogLevelStartEvent(1, CharacterId::Tovia, 0);
    wrapper.LogLevelEndEvent(1, CharacterId::Tovia, 0, 10, 2);
    wrapper.LogShareEvent(CharacterId::Tovia, 0);
    EXPECT_TRUE(client->Events().empty());
    auto errors = log.Lines(LogLevel::Error);
    // The three calls after the failure add no lines of their own, so a game without analytics
    // does not fill its log.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "Could not resolve all analytics dependencies: UnavailableNotWritable");
    EXPECT_TRUE(log.Lines(LogLevel::Info).empty());
}

TEST(AnalyticsWrapper, TheDesktopClientWritesALogTheSummaryReads)
{
    socialtest::EngineFixture dir("analytics-wrapper-desktop");
    socialtest::LogCapture log;
    // From here the real desktop services are in use, and Reset() below puts them away again for
    // the tests that follow.
    engine::Platform::Install(engine::Platform::Desktop());
    {
        AnalyticsWrapper wrapper(dir.Engine());
        std::shared_ptr<engine::AnalyticsClient> client = engine::Platform::MakeAnalytics(dir.DataDir());
        wrapper.Init(client);
        // Readiness arrives from the worker thread: the check's end, not a time, says when.
        client->WaitForCheck();
        ASSERT_TRUE(wrapper.IsReady());
        wrapper.LogLevelStartEvent(3, CharacterId::Fio, 1);
        wrapper.LogLevelRestartEvent(3, CharacterId::Fio, 1, 4, 2, 0);
        wrapper.LogLevelStartEvent(3, CharacterId::Fio, 1);
        // The wrapper and the local client pointer go out of scope right after this call, before
        // the log is opened for reading.
        wrapper.LogLevelEndEvent(3, CharacterId::Fio, 1, 9, 2);
    }
    engine::Platform::Reset();
    std::ifstream in(dir.DataDir() / "analytics.log");
    AnalyticsLogSummary summary;
    summary.AddAll(in);
    EXPECT_EQ(summary.MalformedLineCount(), 0);
    // Five events were sent: app_open and four about the level. Only the first is counted as
    // other.
    EXPECT_EQ(summary.OtherEventCount(), 1) << "app_open";
    const LevelStats& fio = summary.Levels().at(LevelKey{3, "Fio", 1});
    // Both explicit starts count, and the restart is kept in its own column and not added to them.
    EXPECT_EQ(fio.starts, 2);
    EXPECT_EQ(fio.restarts, 1);
    EXPECT_EQ(fio.completions, 1);
    EXPECT_EQ(fio.bestStars, 2);
}

TEST(AnalyticsWrapper, InstanceIsOneObjectPerEngineAndInitRunsOnce)
{
    socialtest::EngineFixture one("analytics-one"), other("analytics-other");
    EXPECT_EQ(&AnalyticsWrapper::Instance(one.Engine()), &AnalyticsWrapper::Instance(one.Engine()));
    // Two engines alive at once must not share a wrapper, or events from one would reach the
    // other's client.
    EXPECT_NE(&AnalyticsWrapper::Instance(one.Engine()), &AnalyticsWrapper::Instance(other.Engine()));
    EXPECT_THROW(AnalyticsWrapper().Init(), std::logic_error) << "a wrapper of no engine has no data folder";
    auto first = std::make_shared<engine::ScriptedAnalyticsClient>();
    auto second = std::make_shared<engine::ScriptedAnalyticsClient>();
    socialtest::LogCapture log;
    AnalyticsWrapper wrapper;
    wrapper.Init(first);
    // The second client is ignored entirely: its check is never started, so a repeated Init()
    // cannot redirect events already under way.
    wrapper.Init(second);
    EXPECT_TRUE(first->CheckStarted());
    EXPECT_FALSE(second->CheckStarted());
}

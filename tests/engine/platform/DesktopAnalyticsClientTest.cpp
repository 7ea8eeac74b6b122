/*
 * Checks a client that appends analytics events to a local log file, one JSON object per line.
 * Each test makes a client, from a path and an on/off flag or from the settings in a data
 * directory, runs its check, and then looks at the status and at what is on disk. The order
 * matters: an event logged before the check leaves no line, and after a failed check nothing is
 * written either.
 */
#include "engine/platform/DesktopAnalyticsClient.h"

#include "PlatformTestSupport.h"
#include "engine/core/KeyValueStore.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <nlohmann/json.hpp>
#include <regex>
#include <sys/stat.h>

using namespace engine;
using namespace platformtest;

namespace
{
// Turns the asynchronous check into a plain call. If the callback never ran, the first expectation
// fails and UnavailableOther comes back, a status no test here expects.
AnalyticsStatus Check(AnalyticsClient& p_client)
{
    std::optional<AnalyticsStatus> status;
    std::thread::id callbackThread;
    p_client.CheckAndFixDependenciesAsync(
        [&](AnalyticsStatus p_status)
        {
            callbackThread = std::this_thread::get_id();
            status = p_status;
        });
    // The callback writes to locals held by reference from another thread, so the wait must come
    // before they are read and before this function returns.
    p_client.WaitForCheck();
    EXPECT_TRUE(status.has_value());
    EXPECT_NE(callbackThread, std::this_thread::get_id()) << "the check completes on a worker thread";
    return status.value_or(AnalyticsStatus::UnavailableOther);
}

std::vector<std::string> ReadLines(const std::filesystem::path& p_file)
{
    std::vector<std::string> lines;
    std::ifstream in(p_file);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}
} // namespace

TEST(DesktopAnalyticsClient, AppendsOneJsonObjectPerLineKeepingParameterOrderAndTypes)
{
    ScratchDir dir("analytics-client");
    auto file = dir.Path() / "analytics.log";
    // The temporary stream closes at the end of the statement, so this line is on disk before the
    // client is made. It must survive, which shows that the log is appended to and not truncated.
    std::ofstream(file) << "{\"event\":\"earlier\"}\n";
    DesktopAnalyticsClient client(file, true);
    client.LogEvent("before_check", {});
    ASSERT_EQ(Check(client), AnalyticsStatus::Available);
    client.LogEvent(AnalyticsClient::EVENT_APP_OPEN, {});
    client.LogEvent(
        "level_start",
        {{"Stage", std::int64_t{3}}, {"Character", std::string("Tovia")}, {"Sublevel", std::int64_t{0}}});

    auto lines = ReadLines(file);
    // Stops the test on a short file, since lines[1] and lines[2] are read below.
    ASSERT_EQ(lines.size(), 3u) << "existing lines kept, nothing written before the check";
    auto appOpen = nlohmann::ordered_json::parse(lines[1]);
    EXPECT_EQ(appOpen["event"], "app_open");
    EXPECT_TRUE(appOpen["params"].is_object() && appOpen["params"].empty());
    // The pattern must match the whole string: a UTC time with exactly three digits of
    // milliseconds and a closing Z.
    EXPECT_TRUE(std::regex_match(appOpen["time"].get<std::string>(),
                                 std::regex(R"(\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z)")));
    // An ordered_json keeps keys as they stand in the file. The plain json type sorts them, which
    // would put Character before Stage and hide a wrong order.
    auto start = nlohmann::ordered_json::parse(lines[2]);
    EXPECT_EQ(start["params"].dump(), R"({"Stage":3,"Character":"Tovia","Sublevel":0})");
}

TEST(DesktopAnalyticsClient, CheckFailsWhenTheLogCannotBeWrittenOrAnalyticsIsOff)
{
    ScratchDir dir("analytics-client-fail");
    // Here the log path is itself an existing directory.
    DesktopAnalyticsClient intoDirectory(dir.Path(), true);
    EXPECT_EQ(Check(intoDirectory), AnalyticsStatus::UnavailableNotWritable);
    // Given an explicit path, the client does not create missing parent folders; the check fails
    // instead.
    DesktopAnalyticsClient missingParent(dir.Path() / "no" / "such" / "analytics.log", true);
    EXPECT_EQ(Check(missingParent), AnalyticsStatus::UnavailableNotWritable);

    // What someone put at the log's name: a FIFO (whose open would wait for a reader for good),
    // a link to a file of the player's or to one not there yet. None is written through.
    auto victim = dir.Path() / "victim";
    std::ofstream(victim) << "keep";
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo.log").c_str(), 0600), 0);
    std::filesystem::create_symlink(victim, dir.Path() / "link.log");
    // A plain open for writing would follow this link and create its target, so the target's
    // absence is checked at the end.
    std::filesystem::create_symlink(dir.Path() / "made-through-a-link", dir.Path() / "dangling.log");
    for (const char* name : {"fifo.log", "link.log", "dangling.log"})
    {
        DesktopAnalyticsClient planted(dir.Path() / name, true);
        EXPECT_EQ(Check(planted), AnalyticsStatus::UnavailableNotWritable) << name;
        // Logs after the failed check as well, so the checks on the victim file cover both the
        // check and the event.
        planted.LogEvent("level_start", {});
    }
    std::ifstream kept(victim);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), "keep");
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "made-through-a-link"));

    auto file = dir.Path() / "analytics.log";
    DesktopAnalyticsClient disabled(file, false);
    EXPECT_EQ(Check(disabled), AnalyticsStatus::UnavailableDisabled);
    disabled.LogEvent("level_start", {});
    EXPECT_FALSE(std::filesystem::exists(file)) << "analytics off writes nothing, not even an empty log";
}

TEST(DesktopAnalyticsClient, TheSettingAndTheLogComeFromItsDataDirectory)
{
    ScratchDir dir("analytics-settings");
    KeyValueStore store(dir.Path() / KeyValueStore::FILENAME);
    store.SetInt(DesktopAnalyticsClient::SETTING_KEY, 0);
    // The client is given only the directory, so the setting has to be saved to the file before
    // the check can see it.
    store.Save();
    auto off = DesktopAnalyticsClient::FromSettings(dir.Path());
    EXPECT_EQ(Check(*off), AnalyticsStatus::UnavailableDisabled);
    EXPECT_EQ(off->LogFile(), dir.Path() / "analytics.log");
    // With the key gone, not merely changed, the default decides.
    store.DeleteKey(DesktopAnalyticsClient::SETTING_KEY);
    store.Save();
    EXPECT_EQ(Check(*DesktopAnalyticsClient::FromSettings(dir.Path())), AnalyticsStatus::Available)
        << "on by default";
}

TEST(DesktopAnalyticsClient, IsMadeWithoutTouchingItsDataDirectory)
{
    // The platform's services are made before the game starts: the folder is made and read only
    // when the check starts.
    ScratchDir dir("analytics-made-here");
    auto client = DesktopAnalyticsClient::FromSettings(dir.Path() / "data");
    // Must come before the check, which is what creates the folder.
    EXPECT_FALSE(std::filesystem::exists(dir.Path() / "data"));
    EXPECT_EQ(Check(*client), AnalyticsStatus::Available);
    EXPECT_EQ(client->LogFile(), dir.Path() / "data" / "analytics.log");
}

/*
 * Checks Url's percent-encoding and its test for web URLs, then runs DesktopUrlOpener against
 * small shell scripts that stand in for a browser. An opener test calls Open, has results
 * delivered until nothing is pending, and compares what the callback stored. What reached the
 * program is read back from the file the recording script writes, and failures are read from
 * captured error lines.
 */
#include "PlatformTestSupport.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/Url.h"

#include <gtest/gtest.h>

using namespace engine;
using namespace platformtest;

TEST(Url, PercentEncodeKeepsOnlyUnreservedCharacters)
{
    struct Case
    {
        std::string text, encoded;
    };
    // Encoding works on UTF-8 bytes, not on characters: the note sign is the bytes E2 99 AA and so
    // becomes three escapes. A percent sign is escaped too, so encoding a text twice changes it
    // again: "a b" gives "a%20b", then "a%2520b".
    const Case cases[] = {
        {"AZaz09-._~", "AZaz09-._~"},
        {"a b", "a%20b"},
        {"#tag&x=1+2/3?", "%23tag%26x%3D1%2B2%2F3%3F"},
        {"%", "%25"},
        {"♪", "%E2%99%AA"},
        {"！", "%EF%BC%81"},
        {"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Url::PercentEncode(c.text), c.encoded) << c.text;
}

TEST(Url, OnlyWebUrlsWithAHostAreAccepted)
{
    for (const char* url : {"https://example.com", "http://example.com/a?b=c%20d", "HTTPS://Example.com/x"})
        EXPECT_TRUE(Url::IsWeb(url)) << url;
    for (const char* url :
         {"", "file:///etc/passwd", "javascript:alert(1)", "ftp://example.com", "https://", "https:///path",
          "-https://x", "https://a b", "https://x\n-rm", "mailto:a@b", "http:/x", "https://x/\xE2\x99\xAA"})
        EXPECT_FALSE(Url::IsWeb(url)) << url;
}

TEST(DesktopUrlOpener, RefusesOtherSchemesWithoutRunningAnything)
{
    ScratchDir dir("url-opener-refuse");
    DesktopUrlOpener opener(WriteRecordingOpener(dir.Path()).string());
    LogCapture log;
    // An empty optional does not equal false, so this also fails when the callback never ran.
    EXPECT_EQ(OpenAndWait(opener, "file:///etc/passwd"), false);
    EXPECT_EQ(OpenAndWait(opener, "--help"), false);
    // An assertion that stops the test, because the next line indexes the first entry.
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 2u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("file:///etc/passwd"), std::string::npos);
    // A web URL afterwards does run the program, so a refused one would have shown up too.
    EXPECT_EQ(OpenAndWait(opener, "https://example.com/"), true);
    auto recorded = WaitForRecordedOpen(dir.Path());
    EXPECT_EQ(recorded, (std::vector<std::string>{"1", "https://example.com/"}));
}

TEST(DesktopUrlOpener, PassesTheUrlAsOneArgumentNeverThroughAShell)
{
    ScratchDir dir("url-opener-argv");
    DesktopUrlOpener opener(WriteRecordingOpener(dir.Path()).string());
    std::filesystem::path marker = dir.Path() / "injected";
    std::string url = "https://example.com/?q=$(touch%20" + marker.string() + ")&a=`id`;x='y'";
    // Were this URL refused, the program would not run and the checks below would say nothing
    // about how arguments are passed.
    ASSERT_TRUE(Url::IsWeb(url));
    EXPECT_EQ(OpenAndWait(opener, url), true);
    auto recorded = WaitForRecordedOpen(dir.Path());
    // The count of 1 and the unchanged text show that the URL was neither split nor expanded on
    // its way to the program.
    EXPECT_EQ(recorded, (std::vector<std::string>{"1", url}));
    EXPECT_FALSE(std::filesystem::exists(marker));
}

TEST(DesktopUrlOpener, AnOpenerThatCannotRunOrFailsAtOnceIsReportedAndLogged)
{
    ScratchDir dir("url-opener-fail");
    auto failing = dir.Path() / "no-browser";
    // The temporary stream closes at the end of the statement. The script must be closed before it
    // is started, since Linux refuses to execute a file that is still open for writing.
    std::ofstream(failing) << "#!/bin/sh\nexit 3\n";
    std::filesystem::permissions(failing, std::filesystem::perms::owner_all);
    struct Case
    {
        std::string program, logged;
    };
    // The first program cannot be started at all, the second starts and exits with a non-zero
    // status. The caller gets false for both; only the logged text tells them apart.
    for (const Case& c : {Case{"/nonexistent/opener-program", "cannot run /nonexistent/opener-program"},
                          Case{failing.string(), "exited with status 3"}})
    {
        DesktopUrlOpener opener(c.program);
        LogCapture log;
        EXPECT_EQ(OpenAndWait(opener, "https://example.com/"), false) << c.program;
        auto errors = log.Lines(LogLevel::Error);
        ASSERT_EQ(errors.size(), 1u) << c.program;
        EXPECT_NE(errors[0].find(c.logged), std::string::npos) << errors[0];
    }
}

TEST(DesktopUrlOpener, OpenReturnsBeforeTheOpenerIsJudgedAndTheOutcomeComesLater)
{
    // The opener fails only once the test has gone on past Open: were Open to wait for it, the
    // failure would come after the watch and the page would count as handed off.
    ScratchDir dir("url-opener-later");
    auto gate = dir.Path() / "go";
    auto late = dir.Path() / "late-failure";
    std::ofstream(late) << "#!/bin/sh\nwhile [ ! -e '" << gate.string()
                        << "' ]; do sleep 0.01; done\nexit 4\n";
    std::filesystem::permissions(late, std::filesystem::perms::owner_all);
    DesktopUrlOpener opener(late.string());
    LogCapture log;
    std::optional<bool> result;
    opener.Open("https://example.com/", [&](bool p_handedOff) { result = p_handedOff; });
    EXPECT_EQ(opener.PendingCount(), 1);
    EXPECT_FALSE(result.has_value()) << "outcomes arrive from DeliverResults only";
    // Creating this file ends the script's polling loop, so it exits with 4. It has to come after
    // the two checks above, which need the opener still running.
    std::ofstream(gate) << "go";
    DeliverAll(opener);
    EXPECT_EQ(result, false);
    ASSERT_EQ(log.Lines(LogLevel::Error).size(), 1u);
    EXPECT_NE(log.Lines(LogLevel::Error)[0].find("exited with status 4"), std::string::npos);
}

TEST(DesktopUrlOpener, AnOpenerStillRunningCountsAsHandedOff)
{
    ScratchDir dir("url-opener-slow");
    auto slow = dir.Path() / "foreground-browser";
    // Its standard error goes elsewhere so the test runner does not wait on it.
    std::ofstream(slow) << "#!/bin/sh\nexec sleep 3 2>/dev/null\n";
    std::filesystem::permissions(slow, std::filesystem::perms::owner_all);
    DesktopUrlOpener opener(slow.string());
    // The script sleeps for three seconds, longer than the opener is watched, so the result is
    // true although no exit status was seen.
    EXPECT_EQ(OpenAndWait(opener, "https://example.com/"), true);
}

/*
 * Checks how share results are reported: the desktop sheet has no targets and answers NotShared
 * from within Start, and a request passes on only its first report.
 */
#include "PlatformTestSupport.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/ScriptedShareSheet.h"

#include <gtest/gtest.h>

using namespace engine;

TEST(ShareSheet, DesktopHasNoTargetsAndReportsAStartedShareAsNotShared)
{
    DesktopShareSheet sheet;
    EXPECT_FALSE(sheet.HasTarget("com.twitter.android"));
    platformtest::LogCapture log;
    // Starts empty, so a callback that never ran would not compare equal to NotShared. It is read
    // right after Start, with no waiting in between.
    std::optional<ShareResult> result;
    ShareRequest request;
    request.AddFile("/tmp/x.png")
        .SetText("hi")
        .AddTarget("com.twitter.android")
        .SetResultCallback(
            [&](ShareResult p_result, const std::string& p_target)
            {
                result = p_result;
                EXPECT_EQ(p_target, "");
            });
    sheet.Start(std::move(request));
    EXPECT_EQ(result, ShareResult::NotShared);
}

TEST(ShareSheet, ARequestReportsOnlyOnce)
{
    ScriptedShareSheet sheet;
    sheet.AddInstalledTarget("com.twitter.android");
    EXPECT_TRUE(sheet.HasTarget("com.twitter.android"));
    EXPECT_FALSE(sheet.HasTarget("com.other"));
    int reports = 0;
    ShareRequest request;
    request.SetResultCallback([&](ShareResult, const std::string&) { ++reports; });
    // Reported directly, without starting the sheet. The second report differs in result and
    // target and is still dropped.
    request.Report(ShareResult::Shared, "com.twitter.android");
    request.Report(ShareResult::Unknown, "");
    EXPECT_EQ(reports, 1);
}

/*
 * Follows the sharing of a reward picture over its two roads: the system share sheet when the
 * target app is installed, and otherwise the social kit, which may need a login first. The sharer
 * writes the picture to a cache file, hands over its path with the text, and on the reported
 * outcome deletes the file, tells its listener and, if the share went through, logs an event. The
 * scripted sheet and kit hold each request until the test answers it, so the state before and
 * after the answer can be checked separately.
 */
#include "game/social/RewardSharer.h"

#include "SocialTestSupport.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "game/social/AnalyticsWrapper.h"

#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using namespace game;
using engine::ShareResult;

namespace
{
// The usual PNG signature and three filler bytes. The tests compare bytes only, so it need not be
// a complete picture.
const std::vector<std::uint8_t> PNG_BYTES = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 1, 2, 3};
const std::string TOVIA_SHEET_TEXT = "#Quillmere テーマ別活動にてBramblecodeチームが制作したランゲーム♪ "
                                     "トヴィアのステージをクリアしました！ #Pimbleroo #starwhistle";
// The sheet text without its last two hashtags, which the kit receives as a separate list. The tag
// at the start belongs to the sentence and stays in both.
const std::string TOVIA_KIT_TEXT = "#Quillmere テーマ別活動にてBramblecodeチームが制作したランゲーム♪ "
                                   "トヴィアのステージをクリアしました！";

// Opened in binary mode so that the line-end bytes inside the picture compare exactly. A file that
// cannot be opened reads as an empty string.
std::string ReadFile(const std::filesystem::path& p_file)
{
    std::ifstream in(p_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
} // namespace

class RewardSharerTest : public ::testing::Test
{
  protected:
    // Analytics must be ready before any share, since the wrapper drops events until then and the
    // event counts would be zero for the wrong reason.
    void SetUp() override
    {
        m_analytics.Init(m_client);
        m_client->Complete(engine::AnalyticsStatus::Available);
        m_client->WaitForCheck();
        // The first callback counts how often the kit road is taken, the second collects outcomes
        // in the order they arrive.
        m_sharer.SetListener(
            {[this] { ++m_kitRoads; }, [this](ShareOutcome p_outcome) { m_outcomes.push_back(p_outcome); }});
    }

    // The type, 0 or 1 here, selects the message and comes back as the Reward parameter of the
    // event. The picture is passed as a function, so the sharer decides when it gets made, and
    // tests can replace it with one that fails.
    RewardShareContent Content(int p_type = 0)
    {
        return {CharacterId::Tovia, p_type, "トヴィア", [] { return PNG_BYTES; }};
    }
    // Leaves out app_open, which the wrapper sends on becoming ready, so a test counts only what
    // sharing itself caused.
    std::vector<engine::RecordedAnalyticsEvent> ShareEvents() const
    {
        std::vector<engine::RecordedAnalyticsEvent> result;
        for (const auto& event : m_client->Events())
            if (event.name != "app_open")
                result.push_back(event);
        return result;
    }
    std::filesystem::path Cache() { return m_dir.Engine().GetSubsystem<engine::Storage>().CacheDir(); }
    /// Files left in the cache directory.
    std::vector<std::filesystem::path> CacheFiles()
    {
        // Lists everything in the directory, not just pictures, so a check for emptiness also
        // catches other leftovers.
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(Cache()))
            files.push_back(entry.path());
        return files;
    }

    socialtest::EngineFixture m_dir{"reward-sharer"};
    socialtest::LogCapture m_log;
    std::shared_ptr<engine::ScriptedAnalyticsClient> m_client =
        std::make_shared<engine::ScriptedAnalyticsClient>();
    AnalyticsWrapper m_analytics;
    std::shared_ptr<engine::ScriptedShareSheet> m_sheet = std::make_shared<engine::ScriptedShareSheet>();
    std::shared_ptr<engine::ScriptedSocialClientKit> m_kit =
        std::make_shared<engine::ScriptedSocialClientKit>();
    // Declared after the objects it is built from, so it is constructed last of them and destroyed
    // first.
    RewardSharer m_sharer{m_sheet, m_kit, m_analytics, m_dir.Engine().GetSubsystem<engine::Storage>()};
    int m_kitRoads = 0;
    std::vector<ShareOutcome> m_outcomes;
};

TEST_F(RewardSharerTest, ShareSheetRoadSendsFileTextAndTargetThenCleansUp)
{
    // The session set next would allow the kit road as well. The test thereby shows that an
    // installed target takes precedence.
    m_sheet->AddInstalledTarget("com.twitter.android");
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_sharer.Share(Content());

    const engine::ShareRequest* request = m_sheet->Pending();
    ASSERT_NE(request, nullptr);
    ASSERT_EQ(request->Files().size(), 1u);
    // Copied out of the request, because the path is still needed after the sheet has answered.
    std::filesystem::path image = request->Files()[0];
    EXPECT_EQ(image.parent_path(), Cache());
    // The 18 digits come from the clock value, as in 638400000000000000.
    EXPECT_TRUE(std::regex_match(image.filename().string(), std::regex(R"(img\d{18}\.png)")));
    EXPECT_EQ(m_sharer.TempImageFilename(), image.filename().string());
    EXPECT_EQ(ReadFile(image), std::string(PNG_BYTES.begin(), PNG_BYTES.end()));
    EXPECT_EQ(request->Text(), TOVIA_SHEET_TEXT);
    EXPECT_EQ(request->Targets(), std::vector<std::string>{"com.twitter.android"});
    EXPECT_EQ(m_kitRoads, 0);
    EXPECT_EQ(m_kit->LoginCount(), 0);
    EXPECT_FALSE(m_kit->PendingCompose());
    EXPECT_TRUE(m_outcomes.empty()) << "nothing happens until the sheet reports";

    m_sheet->Respond(ShareResult::Shared, "com.twitter.android");
    EXPECT_EQ(m_outcomes, std::vector<ShareOutcome>{ShareOutcome::SheetFinished});
    // The file has to outlive the request, as the receiving app reads it by path; it goes only
    // once the sheet has reported.
    EXPECT_FALSE(std::filesystem::exists(image));
    EXPECT_TRUE(m_sharer.TempImageFilename().empty());
    auto events = ShareEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].name, "twitter_share");
    ASSERT_EQ(events[0].parameters.size(), 2u);
    // The parameters are read by position: character first, then reward, which is 0 for this
    // content.
    EXPECT_EQ(std::get<std::string>(events[0].parameters[0].value), "Tovia");
    EXPECT_EQ(std::get<std::int64_t>(events[0].parameters[1].value), 0);
}

TEST_F(RewardSharerTest, ShareSheetResultsOtherThanSharedSendNoEvent)
{
    m_sheet->AddInstalledTarget("com.twitter.android");
    // An unknown result is treated like a refusal as far as the event goes, but the share still
    // ends and the picture is still removed.
    for (ShareResult result : {ShareResult::NotShared, ShareResult::Unknown})
    {
        m_outcomes.clear();
        m_sharer.Share(Content(1));
        EXPECT_EQ(m_sheet->Pending()->Text().find("パーフェクトクリア") != std::string::npos, true);
        m_sheet->Respond(result, "");
        EXPECT_EQ(m_outcomes, std::vector<ShareOutcome>{ShareOutcome::SheetFinished})
            << engine::ShareResultName(result);
        EXPECT_TRUE(CacheFiles().empty()) << engine::ShareResultName(result);
    }
    EXPECT_TRUE(ShareEvents().empty());
}

TEST_F(RewardSharerTest, KitRoadWithASessionComposesAtOnce)
{
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_sharer.Share(Content());
    EXPECT_EQ(m_kitRoads, 1);
    EXPECT_EQ(m_kit->LoginCount(), 0);
    EXPECT_EQ(m_sheet->StartCount(), 0);
    ASSERT_TRUE(m_kit->PendingCompose());
    // Refers to the pending request itself, so all checks on it come before the call that answers
    // it.
    const auto& compose = *m_kit->PendingCompose();
    EXPECT_EQ(compose.session.userName, "player");
    EXPECT_EQ(compose.text, TOVIA_KIT_TEXT) << "the kit takes the hashtags separately";
    EXPECT_EQ(compose.hashtags, (std::vector<std::string>{"#Pimbleroo", "#starwhistle"}));
    std::filesystem::path image = Cache() / m_sharer.TempImageFilename();
    EXPECT_EQ(compose.imageUri, "file://" + image.string());
    // The picture must still be there while the compose is open, since the kit has only its
    // address and not the bytes.
    EXPECT_TRUE(std::filesystem::exists(image));

    m_kit->SucceedCompose("1234");
    EXPECT_EQ(m_outcomes, std::vector<ShareOutcome>{ShareOutcome::Posted});
    EXPECT_TRUE(CacheFiles().empty());
    ASSERT_EQ(ShareEvents().size(), 1u);
    EXPECT_EQ(ShareEvents()[0].name, "twitter_share");
}

TEST_F(RewardSharerTest, KitRoadFailureAndCancelDeleteTheImageAndSendNoEvent)
{
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_sharer.Share(Content());
    m_kit->FailCompose("network");
    // Starting again straight after a failure shows that the failed share has left nothing behind
    // that blocks the next one.
    m_sharer.Share(Content());
    m_kit->CancelCompose();
    EXPECT_EQ(m_outcomes, (std::vector<ShareOutcome>{ShareOutcome::Failed, ShareOutcome::Cancelled}));
    EXPECT_EQ(m_kitRoads, 2);
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(ShareEvents().empty());
}

TEST_F(RewardSharerTest, KitRoadWithoutASessionLogsInFirst)
{
    m_sharer.Share(Content(1));
    EXPECT_EQ(m_kitRoads, 1);
    EXPECT_TRUE(m_kit->LoginPending());
    EXPECT_FALSE(m_kit->PendingCompose());
    EXPECT_TRUE(CacheFiles().empty()) << "no image before the login succeeded";

    // The login leads straight on to the compose, with no second Share() call. It uses the session
    // just received and the content remembered from before, so type 1 still shows up in the text
    // and in the event.
    m_kit->SucceedLogin(engine::SocialSession{"new", 2});
    ASSERT_TRUE(m_kit->PendingCompose());
    EXPECT_EQ(m_kit->PendingCompose()->session.userName, "new");
    EXPECT_NE(m_kit->PendingCompose()->text.find("パーフェクトクリア"), std::string::npos);
    m_kit->SucceedCompose("1");
    EXPECT_EQ(m_outcomes, std::vector<ShareOutcome>{ShareOutcome::Posted});
    ASSERT_EQ(ShareEvents().size(), 1u);
    EXPECT_EQ(std::get<std::int64_t>(ShareEvents()[0].parameters[1].value), 1);
}

TEST_F(RewardSharerTest, AFailedLoginLeavesNoImage)
{
    m_sharer.Share(Content());
    // The compose step, and with it the picture, comes only after a successful login, so a refused
    // one has nothing to clean up and only reports the failure.
    m_kit->FailLogin("denied");
    EXPECT_EQ(m_outcomes, std::vector<ShareOutcome>{ShareOutcome::Failed});
    EXPECT_FALSE(m_kit->PendingCompose());
    EXPECT_TRUE(CacheFiles().empty());
    EXPECT_TRUE(ShareEvents().empty());
}

TEST_F(RewardSharerTest, AnImageThatCannotBeMadeEndsTheShareInsteadOfLeavingItHanging)
{
    RewardShareContent broken = Content();
    // First way to fail: the encoder throws. The exception must not escape from Share() but turn
    // into an outcome, or the caller would wait for one in vain.
    broken.encodePng = []() -> std::vector<std::uint8_t>
    { throw std::runtime_error("texture not readable"); };
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_sharer.Share(broken);
    EXPECT_FALSE(m_kit->PendingCompose());

    // Installing the target switches the second share to the sheet road, so each road meets one
    // broken picture.
    m_sheet->AddInstalledTarget("com.twitter.android");
    // Second way to fail: the encoder returns no bytes. The sheet must not be opened for an empty
    // picture.
    broken.encodePng = [] { return std::vector<std::uint8_t>{}; };
    m_sharer.Share(broken);
    EXPECT_EQ(m_sheet->StartCount(), 0);

    // The outcome depends on the road: the kit reports Failed, while the sheet road has just its
    // one finished outcome. Each share logs one error, which makes the two lines below.
    EXPECT_EQ(m_outcomes, (std::vector<ShareOutcome>{ShareOutcome::Failed, ShareOutcome::SheetFinished}));
    EXPECT_EQ(m_log.Lines(engine::LogLevel::Error).size(), 2u);
    EXPECT_TRUE(CacheFiles().empty());
}

TEST_F(RewardSharerTest, DestroyedMidShareDeletesTheImageAndIgnoresTheLateOutcome)
{
    m_sheet->AddInstalledTarget("com.twitter.android");
    {
        // A separate sharer, so that it can be destroyed while the sheet lives on with its request
        // still open.
        RewardSharer sharer(m_sheet, m_kit, m_analytics, m_dir.Engine().GetSubsystem<engine::Storage>());
        // The kit callback can be left null because an installed target keeps this share on the
        // sheet road.
        sharer.SetListener({nullptr, [this](ShareOutcome p_outcome) { m_outcomes.push_back(p_outcome); }});
        sharer.Share(Content());
        EXPECT_EQ(CacheFiles().size(), 1u);
    }
    EXPECT_TRUE(CacheFiles().empty());
    // The answer arrives after the sharer has gone and must not reach it: even a successful share
    // gives no outcome and no event then.
    m_sheet->Respond(ShareResult::Shared, "com.twitter.android");
    EXPECT_TRUE(m_outcomes.empty());
    EXPECT_TRUE(ShareEvents().empty());
}

TEST_F(RewardSharerTest, EachShareWritesANewFile)
{
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_sharer.Share(Content());
    std::string first = m_sharer.TempImageFilename();
    // Ends the first share before the next begins; the new name must differ even though the old
    // file is no longer there.
    m_kit->CancelCompose();
    m_sharer.Share(Content());
    EXPECT_NE(m_sharer.TempImageFilename(), first);
    m_kit->CancelCompose();
}

TEST_F(RewardSharerTest, ThePictureIsMadeNewAndNeverThroughWhatSitsAtItsName)
{
    // The name follows from the clock: someone who can guess it may have put a link (or a file)
    // there first. Neither is opened; the picture takes the next free name.
    constexpr std::int64_t now = 638400000000000000;
    // A fixed clock makes the picture's name predictable, so the test can occupy that name and the
    // next one in advance.
    m_sharer.SetClock([] { return now; });
    std::filesystem::path cache = Cache();
    std::filesystem::path victim = cache / "victim";
    // The unnamed stream closes at the end of the statement, so the text is on disk before the
    // link to it is made.
    std::ofstream(victim) << "not yours";
    std::filesystem::create_symlink(victim, cache / RewardSharer::ImageFilename(now));
    std::ofstream(cache / RewardSharer::ImageFilename(now + 1)) << "planted";
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_sharer.Share(Content());

    // The link holds now and the plain file now + 1, so the first free name is now + 2.
    EXPECT_EQ(m_sharer.TempImageFilename(), RewardSharer::ImageFilename(now + 2));
    std::filesystem::path image = cache / m_sharer.TempImageFilename();
    EXPECT_EQ(ReadFile(image), std::string(PNG_BYTES.begin(), PNG_BYTES.end()));
    // Masked to the permission bits, what remains must be exactly read and write for the owner,
    // with nothing for group or others.
    EXPECT_EQ((std::filesystem::status(image).permissions() & std::filesystem::perms::all),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    // Writing through the link would have replaced this text, so it shows that the link was not
    // followed; the next check does the same for the plain file.
    EXPECT_EQ(ReadFile(victim), "not yours");
    EXPECT_EQ(ReadFile(cache / RewardSharer::ImageFilename(now + 1)), "planted");
    // Cleaning up removes the sharer's own picture only. The link at the first name stays, though
    // it carries a name the sharer could have used.
    m_kit->CancelCompose();
    EXPECT_TRUE(std::filesystem::is_symlink(cache / RewardSharer::ImageFilename(now)));
    EXPECT_FALSE(std::filesystem::exists(image));
}

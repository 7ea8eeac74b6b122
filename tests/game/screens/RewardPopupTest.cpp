#include "game/screens/RewardPopup.h"

#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/DesktopSocialClientKit.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "engine/platform/ScriptedUrlOpener.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/context/CharacterGameInfo.h"
#include "game/context/Global.h"
#include "game/context/LevelInfoObject.h"
#include "game/social/AnalyticsWrapper.h"
#include "game/social/SocialTestSupport.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>

using namespace game;
using engine::ShareResult;

namespace
{

const std::string MSG_LINE1 = "#Quillmere テーマ別活動にてBramblecodeチームが制作したランゲーム♪";
// The clear text belongs to reward 0 and the perfect text to reward 1. They are written out in
// full so that a change to the wording shows up here.
const std::string TOVIA_CLEAR = MSG_LINE1 + " トヴィアのステージをクリアしました！";
const std::string TOVIA_PERFECT = MSG_LINE1 + " トヴィアのステージをパーフェクトクリアしました！";
// The share sheet takes a single text, so the hashtags are appended to it; the kit is given the
// same sentence with the hashtags in a separate list.
const std::string TOVIA_SHEET_TEXT = TOVIA_CLEAR + " #Pimbleroo #starwhistle";
// Used with regex_match, which has to match the whole name, so extra characters before or after
// the 18 digits fail.
const std::regex IMAGE_NAME(R"(img\d{18}\.png)");

/// A 16 x 12 picture whose every pixel is distinct and half transparent.
std::shared_ptr<engine::Texture> PatternTexture()
{
    engine::Image image(16, 12);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x)
        {
            std::uint8_t* pixel = image.At(x, y);
            // Red encodes the column and green the row, so any shift or flip in the exported
            // picture can be read from its colours. All values fit a byte: at most 15 * 15 = 225
            // for red and 11 * 20 = 220 for green, and blue runs from 200 down to 174.
            pixel[0] = static_cast<std::uint8_t>(x * 15);
            pixel[1] = static_cast<std::uint8_t>(y * 20);
            pixel[2] = static_cast<std::uint8_t>(200 - x - y);
            // Half transparent on purpose: an export that blended the picture with a background
            // would change the colours, while one that just drops the alpha keeps them.
            pixel[3] = 128;
        }
    return engine::Texture::FromImage(std::move(image), "pattern");
}

// All labels are 20 high; the width is what the native size check reads, and the name is how tests
// recognise which message is up.
engine::SpritePtr Label(const std::string& p_name, int p_width)
{
    return engine::Sprite::Create(engine::Texture::FromImage(engine::Image(p_width, 20), p_name));
}

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& p_file)
{
    // The empty braces in the next line make the end-of-stream iterator. A file that cannot be
    // opened gives an empty vector, which the size check in the PNG test would catch.
    std::ifstream in(p_file, std::ios::binary);
    return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

// A reward popup wired the way content wires it, for Tovia's level; popups without animators
// show and hide at once. The thumbnail's rect has fractional edges inside a readable texture.
class RewardPopupTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        m_engine.SetRethrowCallbackErrors(true);
        // The availability check is completed and waited for before any share, so that the number
        // of recorded events does not depend on when the answer arrives.
        m_analytics.Init(m_client);
        m_client->Complete(engine::AnalyticsStatus::Available);
        m_client->WaitForCheck();

        // Reward 0 shows a part of its texture, with fractional edges, and reward 1 the whole of
        // it. Both pictures are readable, so a share can export them.
        m_info.ResultRewards = {
            {Label("title_normal", 50),
             engine::Sprite::Create(PatternTexture(), engine::Rect{2.7f, 1.2f, 10.9f, 6.5f})},
            {Label("title_special", 70), engine::Sprite::Create(PatternTexture())}};
        m_level.Character = CharacterId::Tovia;
        m_global = &m_engine.CreateObject("Global").AddComponent<Global>();
        m_global->SetEnabled(false); // the context only; its start-up is not under test
        m_global->SetCurrentLevelInfo(&m_level);
        m_global->SetCurrentGameInfo(&m_info);
        // The message names the character as its registered game info does.
        m_info.DisplayName = "トヴィア";
        // This registers a copy, so the display name has to be set before it, and later changes to
        // m_info do not reach the registered asset. The Global keeps pointing at m_info itself.
        m_engine.GetResources().RegisterAsset<CharacterGameInfo>("GameInfo/Tovia",
                                                                 std::make_shared<CharacterGameInfo>(m_info));

        engine::GameObject& root = m_engine.CreateObject("RewardPopup");
        engine::GameObject& object = m_engine.CreateObject("Popup", &root.GetTransform());
        m_title = &m_engine.CreateObject("Title", &object.GetTransform()).AddComponent<engine::ui::Image>();
        m_thumbnail =
            &m_engine.CreateObject("Thumbnail", &object.GetTransform()).AddComponent<engine::ui::Image>();
        m_shareButton = &m_engine.CreateObject("Share", &object.GetTransform()).AddComponent<AnimButton>();
        m_okButton = &m_engine.CreateObject("Ok", &object.GetTransform()).AddComponent<AnimButton>();
        // A sibling of the reward popup and not a child: after a successful post the reward popup
        // is closed while this message is still showing.
        engine::GameObject& resultObject = m_engine.CreateObject("ShareResultPopup", &root.GetTransform());
        m_messageImage =
            &m_engine.CreateObject("Message", &resultObject.GetTransform()).AddComponent<engine::ui::Image>();
        m_result = &resultObject.AddComponent<PopupMultiMessage>();
        m_result->SetMessageImage(m_messageImage);
        // The order matters, since the popup picks a message by its position in this list: posted,
        // cancelled, failed, saved, and saved without the browser opening.
        m_result->SetMessageSprites({Label("posted", 30), Label("cancelled", 31), Label("failed", 32),
                                     Label("saved", 33), Label("savedonly", 34)});
        m_detail =
            &m_engine.CreateObject("Detail", &resultObject.GetTransform()).AddComponent<engine::ui::Text>();
        m_result->SetDetailText(m_detail);
        resultObject.SetActive(false);

        m_popup = &object.AddComponent<RewardPopup>();
        m_popup->SetRewardText(m_title);
        m_popup->SetThumbnail(m_thumbnail);
        m_popup->SetShareButton(m_shareButton);
        m_popup->SetOkButton(m_okButton);
        m_popup->SetShareResultPopup(m_result);
        // The popup owns its sharer, while the sheet and the kit are shared pointers, which lets a
        // test keep scripting them. The desktop test replaces the whole sharer.
        m_popup->SetSharer(std::make_unique<RewardSharer>(m_sheet, m_kit, m_analytics,
                                                          m_engine.GetSubsystem<engine::Storage>()));
        object.SetActive(false);
        m_engine.Tick(1.0 / 60.0);

        // What the results window does before it shows the popup.
        m_popup->OnHide = [this] { ++m_chainCalls; };
        // Every test of this fixture therefore starts with reward 0 on screen and the OnHide
        // callback set.
        m_popup->Show(CharacterId::Tovia, 0);
    }

    bool ButtonsEnabled() const
    {
        // An EXPECT is used since an ASSERT does not compile in a function that returns a value.
        // If the buttons disagree, the test fails here, whichever value the caller hoped for.
        EXPECT_EQ(m_shareButton->IsEnabled(), m_okButton->IsEnabled()) << "the two buttons go together";
        return m_shareButton->IsEnabled();
    }
    std::filesystem::path Cache() { return m_engine.GetSubsystem<engine::Storage>().CacheDir(); }
    std::vector<std::filesystem::path> CacheFiles()
    {
        std::vector<std::filesystem::path> files;
        // Iterating over a directory that does not exist throws, and the cache folder need not
        // exist before the first share; both cases come back as an empty list.
        if (std::filesystem::exists(Cache()))
            for (const auto& entry : std::filesystem::directory_iterator(Cache()))
                files.push_back(entry.path());
        return files;
    }
    // Keeps the order of recording, so the first entry is the first share. In each event,
    // parameter 0 is the character's name and parameter 1 the index of the reward.
    std::vector<engine::RecordedAnalyticsEvent> ShareEvents() const
    {
        std::vector<engine::RecordedAnalyticsEvent> result;
        for (const auto& event : m_client->Events())
            if (event.name == "twitter_share")
                result.push_back(event);
        return result;
    }

    // Stays first because m_engine is a reference into it, bound when the members are initialised
    // in order.
    socialtest::EngineFixture m_dir{"reward-popup"};
    socialtest::LogCapture m_log;
    engine::Engine& m_engine = m_dir.Engine();
    std::shared_ptr<engine::ScriptedAnalyticsClient> m_client =
        std::make_shared<engine::ScriptedAnalyticsClient>();
    AnalyticsWrapper m_analytics;
    std::shared_ptr<engine::ScriptedShareSheet> m_sheet = std::make_shared<engine::ScriptedShareSheet>();
    std::shared_ptr<engine::ScriptedSocialClientKit> m_kit =
        std::make_shared<engine::ScriptedSocialClientKit>();
    CharacterGameInfo m_info;
    LevelInfoObject m_level;
    Global* m_global = nullptr;
    RewardPopup* m_popup = nullptr;
    engine::ui::Image* m_title = nullptr;
    engine::ui::Image* m_thumbnail = nullptr;
    AnimButton* m_shareButton = nullptr;
    AnimButton* m_okButton = nullptr;
    PopupMultiMessage* m_result = nullptr;
    engine::ui::Image* m_messageImage = nullptr;
    engine::ui::Text* m_detail = nullptr;
    // The first callback adds 1 and the one set later adds 10, so the total tells which of them
    // ran and how often.
    int m_chainCalls = 0;
};

TEST_F(RewardPopupTest, ShowPutsTheRewardsTitleAndThumbnailUp)
{
    EXPECT_TRUE(m_popup->IsShowing());
    EXPECT_EQ(m_popup->GetCharacter(), CharacterId::Tovia);
    EXPECT_EQ(m_title->GetSprite(), m_info.ResultRewards[0].TextSprite);
    EXPECT_FLOAT_EQ(m_title->GetRectTransform().Size().x, 50.0f) << "native size";
    EXPECT_EQ(m_thumbnail->GetSprite(), m_info.ResultRewards[0].ThumbnailSprite);
    EXPECT_EQ(m_popup->PrepareMessage(), TOVIA_CLEAR);

    // Shown again without a Hide in between: the second reward simply replaces the first, and
    // OnHide does not run, as the count of 1 at the end confirms.
    m_popup->Show(CharacterId::Tovia, 1);
    EXPECT_EQ(m_title->GetSprite(), m_info.ResultRewards[1].TextSprite);
    EXPECT_FLOAT_EQ(m_title->GetRectTransform().Size().x, 70.0f);
    EXPECT_EQ(m_thumbnail->GetSprite(), m_info.ResultRewards[1].ThumbnailSprite);
    EXPECT_EQ(m_popup->PrepareMessage(), TOVIA_PERFECT) << "the special reward is the perfect clear";

    m_popup->Hide();
    EXPECT_FALSE(m_popup->IsShowing());
    // Hide also forgets the character, so a closed popup no longer names one.
    EXPECT_EQ(m_popup->GetCharacter(), CharacterId::None);
    EXPECT_EQ(m_chainCalls, 1);
}

TEST_F(RewardPopupTest, ThePngIsTheSpritesRectInRgbWithATickCountName)
{
    std::filesystem::path path = m_popup->PrepareImage();
    EXPECT_EQ(path.parent_path(), Cache());
    EXPECT_TRUE(std::regex_match(path.filename().string(), IMAGE_NAME)) << path;
    EXPECT_EQ(m_popup->TempImageFilename(), path.filename().string());

    std::vector<std::uint8_t> png = ReadBytes(path);
    // In a PNG, the 8 byte signature, 8 bytes of chunk length and type, and 4 bytes each of width
    // and height come first, which puts the bit depth at byte 24 and the colour type at byte 25.
    // The size has to be asserted before those are read.
    ASSERT_GT(png.size(), 26u);
    EXPECT_EQ(png[24], 8) << "8 bits per channel";
    EXPECT_EQ(png[25], 2) << "colour type 2: RGB without alpha";
    engine::Image decoded = engine::DecodeImage(png);
    // The start and the width are truncated separately. Truncating the right edge instead (2.7 +
    // 10.9 = 13.6, so 13 - 2) would give 11, so the 10 tells the two methods apart.
    ASSERT_EQ(decoded.width, 10) << "2.7 + 10.9 truncates to x 2, width 10";
    ASSERT_EQ(decoded.height, 6) << "1.2 + 6.5 truncates to y 1, height 6";
    // The block starts at x 2 and one row above the texture's bottom; rows are stored top down.
    for (int row = 0; row < 6; ++row)
        for (int x = 0; x < 10; ++x)
        {
            const std::uint8_t* pixel = decoded.At(x, row);
            // The rect's y counts from the bottom, while image rows count from the top. This gives
            // 5 + row, so the block covers texture rows 5 to 10 and leaves out the bottom row 11.
            // The first decoded pixel is therefore red 30, green 100, blue 193.
            int sourceRow = 12 - (1 + 6) + row;
            EXPECT_EQ(pixel[0], (x + 2) * 15);
            EXPECT_EQ(pixel[1], sourceRow * 20);
            EXPECT_EQ(pixel[2], 200 - (x + 2) - sourceRow);
            EXPECT_EQ(pixel[3], 255) << "opaque: the alpha is dropped, not blended";
        }

    // Clears the remembered name along with the file, which is what lets the second call below see
    // that there is nothing left to delete.
    m_popup->DeleteTempImage();
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_TRUE(m_popup->TempImageFilename().empty());
    m_popup->DeleteTempImage(); // nothing left: does nothing
}

TEST_F(RewardPopupTest, ShareSheetRoadHandsOverFileTextAndTargetThenGivesTheButtonsBack)
{
    // An installed target is what selects the share sheet; the tests that add none end up in the
    // kit.
    m_sheet->AddInstalledTarget("com.twitter.android");
    struct Case
    {
        ShareResult result;
        size_t eventsSoFar;
    };
    // The expected count is cumulative over the loop: the first case records one event and the
    // other two add nothing, so it stays at 1. Moving the shared case to another place would
    // change the numbers.
    for (Case c :
         {Case{ShareResult::Shared, 1}, Case{ShareResult::NotShared, 1}, Case{ShareResult::Unknown, 1}})
    {
        m_popup->Share();
        EXPECT_FALSE(ButtonsEnabled()) << "neither button reacts while the share runs";
        const engine::ShareRequest* request = m_sheet->Pending();
        ASSERT_NE(request, nullptr);
        ASSERT_EQ(request->Files().size(), 1u);
        // Taken as a copy, so that the path can still be checked after Respond has finished the
        // request.
        std::filesystem::path image = request->Files()[0];
        EXPECT_TRUE(std::filesystem::exists(image));
        EXPECT_TRUE(std::regex_match(image.filename().string(), IMAGE_NAME));
        EXPECT_EQ(request->Text(), TOVIA_SHEET_TEXT);
        EXPECT_EQ(request->Targets(), std::vector<std::string>{"com.twitter.android"});
        // The two roads exclude each other: with the sheet in use, the kit sees neither a login
        // nor a post.
        EXPECT_EQ(m_kit->LoginCount(), 0);
        EXPECT_FALSE(m_kit->PendingCompose());

        m_sheet->Respond(c.result, "com.twitter.android");
        EXPECT_FALSE(std::filesystem::exists(image)) << engine::ShareResultName(c.result);
        EXPECT_TRUE(CacheFiles().empty());
        EXPECT_TRUE(ButtonsEnabled()) << "back as soon as the sheet reports";
        EXPECT_FALSE(m_result->IsShowing()) << "no result message on this road";
        EXPECT_TRUE(m_popup->IsShowing()) << "the reward popup stays open";
        EXPECT_EQ(ShareEvents().size(), c.eventsSoFar) << "only a real share is counted";
    }
    EXPECT_EQ(m_chainCalls, 0);
}

TEST_F(RewardPopupTest, PostingThroughTheKitClosesThePopupAndTheResultsGoOnWhenTheMessageCloses)
{
    // An existing session skips the login, so Share reaches the composer within the same call.
    m_kit->SetSession(engine::SocialSession{"player", 7});
    m_popup->Share();
    EXPECT_FALSE(ButtonsEnabled());
    ASSERT_TRUE(m_kit->PendingCompose());
    EXPECT_EQ(m_kit->LoginCount(), 0) << "the session is used at once";
    // Copied before the composer is completed, since the pending entry belongs to the kit.
    const engine::RecordedCompose compose = *m_kit->PendingCompose();
    EXPECT_EQ(compose.session.userId, 7);
    ASSERT_EQ(CacheFiles().size(), 1u);
    EXPECT_EQ(compose.imageUri, "file://" + CacheFiles()[0].string());
    EXPECT_EQ(compose.text, TOVIA_CLEAR) << "the kit gets the hashtags separately";
    EXPECT_EQ(compose.hashtags, (std::vector<std::string>{"#Pimbleroo", "#starwhistle"}));

    // Success does several things in one call: it closes the reward popup, deletes the temporary
    // image, records the event and shows the message. What it leaves for the message's Hide is
    // enabling the buttons and continuing the results.
    m_kit->SucceedCompose("1234");
    EXPECT_FALSE(m_popup->IsShowing()) << "a posted tweet closes the reward popup at once";
    EXPECT_EQ(m_popup->GetCharacter(), CharacterId::None);
    EXPECT_EQ(m_chainCalls, 0) << "the results wait for the message";
    EXPECT_TRUE(m_result->IsShowing());
    EXPECT_EQ(m_messageImage->GetSprite()->Name(), "posted");
    EXPECT_TRUE(CacheFiles().empty());
    ASSERT_EQ(ShareEvents().size(), 1u);
    EXPECT_EQ(std::get<std::string>(ShareEvents()[0].parameters[0].value), "Tovia");
    EXPECT_EQ(std::get<std::int64_t>(ShareEvents()[0].parameters[1].value), 0);
    EXPECT_FALSE(ButtonsEnabled());

    m_result->Hide();
    EXPECT_TRUE(ButtonsEnabled()) << "the closed popup's buttons are enabled again";
    EXPECT_EQ(m_chainCalls, 1);
    // The callback is handed from the reward popup to the message. If it stayed on both, closing
    // the message and then the next reward would continue the results twice.
    EXPECT_FALSE(m_popup->OnHide) << "the chain moved on to the message";

    // The next reward (the results' next step) shares again with a fresh callback.
    m_popup->OnHide = [this] { m_chainCalls += 10; };
    m_popup->Show(CharacterId::Tovia, 1);
    m_popup->Share();
    EXPECT_EQ(m_kit->PendingCompose()->text, TOVIA_PERFECT);
    m_kit->SucceedCompose("5678");
    m_result->Hide();
    // 1 from the first message and 10 from the second. If the old callback had run again the total
    // would be 12, and if it had replaced the new one it would be 2.
    EXPECT_EQ(m_chainCalls, 11) << "the old chain does not run a second time";
    EXPECT_EQ(std::get<std::int64_t>(ShareEvents()[1].parameters[1].value), 1);
}

TEST_F(RewardPopupTest, KitCancelFailureAndLoginFailureShowTheirMessageAndKeepThePopupOpen)
{
    struct Case
    {
        const char* name;
        bool session;
        // Each case brings its own way of ending the share, so the loop body can check the same
        // things for all of them.
        std::function<void(engine::ScriptedSocialClientKit&)> outcome;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"cancelled", true, [](auto& p_kit) { p_kit.CancelCompose(); }, "cancelled"},
        {"compose failed", true, [](auto& p_kit) { p_kit.FailCompose("network"); }, "failed"},
        {"login failed", false, [](auto& p_kit) { p_kit.FailLogin("denied"); }, "failed"},
    };
    for (const Case& c : cases)
    {
        // Set in every round, because a session left over from an earlier case would skip the
        // login that the last case is about.
        m_kit->SetSession(c.session ? std::optional<engine::SocialSession>(engine::SocialSession{"player", 1})
                                    : std::nullopt);
        m_popup->Share();
        if (!c.session)
        {
            EXPECT_TRUE(m_kit->LoginPending()) << c.name;
            // The picture is written only once there is a session, so a refused login has no file
            // to clean up.
            EXPECT_TRUE(CacheFiles().empty()) << "no image before the login";
        }
        c.outcome(*m_kit);
        EXPECT_TRUE(m_result->IsShowing()) << c.name;
        EXPECT_EQ(m_messageImage->GetSprite()->Name(), c.message) << c.name;
        EXPECT_TRUE(CacheFiles().empty()) << c.name;
        EXPECT_TRUE(m_popup->IsShowing()) << c.name;
        EXPECT_FALSE(ButtonsEnabled()) << c.name << ": until the message is closed";
        m_result->Hide();
        EXPECT_TRUE(ButtonsEnabled()) << c.name;
        EXPECT_TRUE(m_popup->IsShowing()) << c.name;
    }
    // OnHide stays with the reward popup when nothing was posted: closing the message only gives
    // the buttons back, and the player can try again or leave.
    EXPECT_EQ(m_chainCalls, 0);
    EXPECT_TRUE(ShareEvents().empty());
}

TEST_F(RewardPopupTest, ALoginGoesStraightOnToTheComposer)
{
    m_popup->Share();
    ASSERT_TRUE(m_kit->LoginPending());
    EXPECT_FALSE(m_kit->PendingCompose());
    // No second press of the share button is needed: the composer opens and the picture is written
    // during this call, with the session just received.
    m_kit->SucceedLogin(engine::SocialSession{"new", 9});
    ASSERT_TRUE(m_kit->PendingCompose());
    EXPECT_EQ(m_kit->PendingCompose()->session.userId, 9);
    EXPECT_EQ(CacheFiles().size(), 1u);
}

TEST_F(RewardPopupTest, AnUnreadableThumbnailFailsTheShareInsteadOfHangingIt)
{
    // Vector art loaded without its pixels kept.
    auto texture = engine::Texture::FromSvg(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="6"><rect width="8" height="6"/></svg>)",
        "art");
    // The popup is already showing, and the registered copy of the info keeps its old sprite. The
    // change takes effect because a share looks the thumbnail up through the Global's current info
    // at the time it runs.
    m_info.ResultRewards[0].ThumbnailSprite = engine::Sprite::Create(texture);
    m_kit->SetSession(engine::SocialSession{"player", 1});
    m_popup->Share();
    // The picture is prepared before the composer is opened, so the share stops without the kit
    // being involved. The failure still has to show its message, because closing that message is
    // what enables the buttons again.
    EXPECT_FALSE(m_kit->PendingCompose());
    EXPECT_TRUE(m_result->IsShowing());
    EXPECT_EQ(m_messageImage->GetSprite()->Name(), "failed");
    EXPECT_EQ(m_log.Lines(engine::LogLevel::Error).size(), 1u);
    EXPECT_TRUE(CacheFiles().empty());
    m_result->Hide();
    EXPECT_TRUE(ButtonsEnabled());
}

TEST_F(RewardPopupTest, OnTheDesktopTheShareSavesThePictureOpensTheComposePageAndClaimsNoPost)
{
    const std::filesystem::path pictures = m_dir.DataDir() / "Pictures";
    const char* old = std::getenv("XDG_PICTURES_DIR");
    // Copied into a string since the pointer from getenv may no longer be valid after setenv. The
    // optional also keeps "not set" apart from "set but empty".
    std::optional<std::string> oldPictures = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    // Sends the saved pictures into the test's own data folder, which keeps them out of the
    // player's real one and lets the copies be counted.
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    auto opener = std::make_shared<engine::ScriptedUrlOpener>();
    auto kit = std::make_shared<engine::DesktopSocialClientKit>(opener);
    kit->Initialize();
    m_popup->SetSharer(std::make_unique<RewardSharer>(std::make_shared<engine::DesktopShareSheet>(), kit,
                                                      m_analytics, m_engine.GetSubsystem<engine::Storage>()));

    m_popup->Share();
    EXPECT_FALSE(m_result->IsShowing()) << "nothing to say before the browser has the page";
    // The opener reports only when asked to, so the check before this line sees the time in which
    // the share is running but its outcome is not yet known.
    opener->DeliverResults(); // the next frame
    ASSERT_EQ(opener->Opened().size(), 1u);
    EXPECT_EQ(opener->Opened()[0],
              engine::DesktopSocialClientKit::ComposeUrl(TOVIA_CLEAR, {"#Pimbleroo", "#starwhistle"}));
    std::vector<std::filesystem::path> copies;
    for (const auto& entry : std::filesystem::directory_iterator(pictures / "Chalkdash"))
        copies.push_back(entry.path());
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0].filename().string(), IMAGE_NAME));
    // The copy has the same truncated width of 10 as the temporary picture, so it was made from
    // the cropped thumbnail and not from the whole 16 wide texture.
    EXPECT_EQ(engine::DecodeImage(ReadBytes(copies[0])).width, 10);
    EXPECT_TRUE(CacheFiles().empty()) << "the temporary file is gone; the copy stays for the player";
    EXPECT_EQ(m_messageImage->GetSprite()->Name(), "saved");
    // The full path is expected here. SavedImageDetail writes the home folder as ~, so this relies
    // on the data folder lying outside of it.
    EXPECT_EQ(m_detail->GetText(),
              "In " + (pictures / "Chalkdash").string() + " as " + copies[0].filename().string());
    EXPECT_TRUE(ShareEvents().empty()) << "nobody confirmed a post";
    EXPECT_TRUE(m_popup->IsShowing()) << "the reward stays up, as after a cancel";
    EXPECT_FALSE(ButtonsEnabled());
    m_result->Hide();
    EXPECT_EQ(m_chainCalls, 0);
    EXPECT_TRUE(ButtonsEnabled());

    // A browser that cannot be started: the picture is saved all the same, and the message
    // says so and where, rather than that the share failed.
    opener->SetHandsOff(false);
    m_popup->Share();
    opener->DeliverResults();
    EXPECT_EQ(m_messageImage->GetSprite()->Name(), "savedonly");
    std::vector<std::filesystem::path> saved;
    for (const auto& entry : std::filesystem::directory_iterator(pictures / "Chalkdash"))
        saved.push_back(entry.path());
    // The second share adds a file of its own name and leaves the first copy alone.
    ASSERT_EQ(saved.size(), 2u);
    // A directory iterator gives no fixed order, so the new picture is found as the one that is
    // not the first copy.
    std::filesystem::path second = saved[0] == copies[0] ? saved[1] : saved[0];
    EXPECT_EQ(m_detail->GetText(),
              "In " + (pictures / "Chalkdash").string() + " as " + second.filename().string());
    EXPECT_TRUE(m_detail->GetGameObject().ActiveSelf());
    EXPECT_TRUE(ShareEvents().empty());
    m_result->Hide();
    EXPECT_TRUE(ButtonsEnabled());

    // The environment belongs to the whole process, so the old value is put back for the tests
    // that follow, or the variable is removed if there was none.
    if (oldPictures)
        setenv("XDG_PICTURES_DIR", oldPictures->c_str(), 1);
    else
        unsetenv("XDG_PICTURES_DIR");
}

// Needs no engine or popup: SavedImageDetail is a static function that depends only on the path
// and the HOME variable.
TEST(RewardPopupDetail, SavedImageDetailNamesTheFolderWithTheHomeFolderShortened)
{
    const char* old = std::getenv("HOME");
    std::optional<std::string> oldHome = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
    setenv("HOME", "/home/player", 1);
    EXPECT_EQ(RewardPopup::SavedImageDetail("/home/player/Pictures/Chalkdash/img1.png"),
              "In ~/Pictures/Chalkdash as img1.png");
    // As plain text this path also begins with /home/player, so the comparison has to stop at a
    // folder boundary; a simple prefix match would shorten it to ~x/Pictures.
    EXPECT_EQ(RewardPopup::SavedImageDetail("/home/playerx/Pictures/img1.png"),
              "In /home/playerx/Pictures as img1.png")
        << "only the home folder itself is shortened";
    EXPECT_EQ(RewardPopup::SavedImageDetail(""), "");
    // Restored in the same way as the pictures folder above, with an unset variable going back to
    // being unset.
    if (oldHome)
        setenv("HOME", oldHome->c_str(), 1);
    else
        unsetenv("HOME");
}

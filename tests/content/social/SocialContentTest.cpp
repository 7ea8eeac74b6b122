/*
 * Drives the reward popup and the share message that follows it with simulated taps, while
 * scripted services play the social client, share sheet and analytics. The fixture builds the game
 * context, canvas and popup; a test then shows the popup, taps buttons by name and answers the
 * compose request through the scripted kit it shares with the popup's sharer. Game time moves by
 * explicit ticks, so a step is followed by a run of frames before the windows' active state is
 * read. A counter hooked to OnHide checks that the flow is handed on exactly once, and only after
 * the last window has closed.
 */
#include "content/social/SocialContent.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/context/CharacterGameInfo.h"
#include "game/context/Global.h"
#include "game/context/LevelInfoObject.h"
#include "game/screens/RewardPopup.h"
#include "game/social/AnalyticsWrapper.h"
#include "support/EngineFixture.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace game;

namespace
{

constexpr double FRAME = 1.0 / 60.0;
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;

// Searches depth first, starting with the root itself, and returns the first match in child order
// or null. Inactive objects are found too, which lets the tests ask about hidden windows. Names
// need not be unique: both windows hold an OkButton, so the root passed in decides which one is
// meant.
engine::GameObject* Find(engine::GameObject& p_root, const std::string& p_name)
{
    if (p_root.GetName() == p_name)
        return &p_root;
    for (engine::Transform* child : p_root.GetTransform().Children())
        if (engine::GameObject* found = Find(child->GetGameObject(), p_name))
            return found;
    return nullptr;
}

// The real template on a 1280 x 720 screen with Tovia's real reward art, driven by taps
// through the UI event dispatcher. Set CHALKDASH_SOCIAL_SHOTS to a folder to keep screenshots.
class SocialContentFixture : public ::testing::Test
{
  protected:
    SocialContentFixture()
    {
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<engine::ui::UiSystem>().SetScreenSize(engine::Vec2{WIDTH, HEIGHT});
        engine::RenderSystem& render = engine.GetSubsystem<engine::RenderSystem>();
        render.SetVirtualScreenSize(WIDTH, HEIGHT);
        render.SetEmptyColor(engine::Color{0.153f, 0.263f, 0.224f, 1.0f});
        content::RegisterSocialContent(engine);

        engine::SpriteImport readable;
        readable.readable = true;
        info.ResultRewards = {{render.LoadSprite("art/ui/reward_title_normal"),
                               render.LoadSprite("art/rewards/tovia_1", readable)},
                              {render.LoadSprite("art/ui/reward_title_special"),
                               render.LoadSprite("art/rewards/tovia_2", readable)}};
        level.Character = CharacterId::Tovia;
        Global& global = engine.CreateObject("Global").AddComponent<Global>();
        global.SetEnabled(false); // the context only; its start-up is not under test
        // The context receives the addresses of fixture members, so both objects stay available
        // after the constructor returns.
        global.SetCurrentLevelInfo(&level);
        global.SetCurrentGameInfo(&info);
        info.DisplayName = "トヴィア"; // the share message names the character as its game info does
        // The registered asset is a copy of info, so the rewards and the display name must be
        // filled in before this line; later changes to info would not reach it.
        engine.GetResources().RegisterAsset<CharacterGameInfo>("GameInfo/Tovia",
                                                               std::make_shared<CharacterGameInfo>(info));

        engine.CreateObject("EventSystem").AddComponent<engine::ui::EventSystem>();
        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::RectTransform>();
        canvas->AddComponent<engine::ui::Canvas>();
        popup = &content::AddRewardPopup(*canvas);
        // The availability check is started, answered and waited for here, so analytics is settled
        // before the sharer is built with it.
        analytics.Init(client);
        client->Complete(engine::AnalyticsStatus::Available);
        client->WaitForCheck();
        popup->SetSharer(
            std::make_unique<RewardSharer>(sheet, kit, analytics, engine.GetSubsystem<engine::Storage>()));
        engine.Tick(FRAME);
    }
    void Run(double p_seconds)
    {
        // The small tolerance stops rounding in the accumulated time from adding a frame: 0.5 s
        // should give 30 ticks, but a sum landing just under 0.5 would otherwise give a 31st.
        for (double t = 0.0; t < p_seconds - 1e-9; t += FRAME)
            engine.Tick(FRAME);
    }
    /// Taps the centre of the named object below p_root (by default the whole canvas).
    void Tap(const std::string& p_name, engine::GameObject* p_root = nullptr)
    {
        engine::GameObject* object = Find(p_root != nullptr ? *p_root : *canvas, p_name);
        // A failed assertion leaves only this helper; the calling test is marked as failed but
        // carries on.
        ASSERT_NE(object, nullptr) << p_name;
        // Canvas space has its origin at the screen's centre, in reference pixels.
        engine::Vec3 corners[4];
        object->GetComponent<engine::ui::RectTransform>()->GetWorldCorners(corners);
        const float scale = canvas->GetComponent<engine::ui::Canvas>()->ScaleFactor();
        // Corners 0 and 2 are diagonal opposites, so their average is the centre. With a scale of
        // 1, a button centred at (100, -50) on the canvas is tapped at (740, 310).
        engine::Vec2 centre{WIDTH * 0.5f + (corners[0].x + corners[2].x) * 0.5f * scale,
                            HEIGHT * 0.5f + (corners[0].y + corners[2].y) * 0.5f * scale};
        engine::Input& input = engine.GetSubsystem<engine::Input>();
        input.InjectMouseMove(centre);
        input.InjectMouseButton(0, true, centre);
        // Press and release fall in different frames, so the dispatcher sees the button held
        // before it is let go.
        Run(2 * FRAME);
        input.InjectMouseButton(0, false, centre);
        Run(0.4); // the click animation, then the listeners
    }
    // The target is attached only for this one frame, and the tick is what draws into it. Each
    // call therefore also moves the game on by a frame.
    engine::Image Draw()
    {
        engine::RenderSystem& render = engine.GetSubsystem<engine::RenderSystem>();
        render.CreateOffscreenTarget(WIDTH, HEIGHT);
        engine.Tick(FRAME);
        engine::Image frame = render.CaptureScreenshot();
        render.DetachTarget();
        return frame;
    }
    void Shot(const std::string& p_name)
    {
        // Without the variable nothing is drawn and no frame passes; with it, each shot costs the
        // extra tick that Draw makes.
        if (const char* folder = std::getenv("CHALKDASH_SOCIAL_SHOTS"))
            engine::WritePNG(std::filesystem::path(folder) / (p_name + ".png"), Draw());
    }
    // The name must exist under the canvas, since the result of the search is used directly. An
    // object inside an inactive parent counts as inactive.
    bool Active(const std::string& p_name) { return Find(*canvas, p_name)->ActiveInHierarchy(); }

    testsupport::EngineFixture m_fixture{"social-content"};
    engine::Engine& engine = m_fixture.Engine();
    const std::filesystem::path& dataDir = m_fixture.DataDir();
    CharacterGameInfo info;
    LevelInfoObject level;
    engine::GameObject* canvas = nullptr;
    RewardPopup* popup = nullptr;
    std::shared_ptr<engine::ScriptedAnalyticsClient> client =
        std::make_shared<engine::ScriptedAnalyticsClient>();
    AnalyticsWrapper analytics;
    std::shared_ptr<engine::ScriptedShareSheet> sheet = std::make_shared<engine::ScriptedShareSheet>();
    std::shared_ptr<engine::ScriptedSocialClientKit> kit =
        std::make_shared<engine::ScriptedSocialClientKit>();
};

TEST_F(SocialContentFixture, TheShareButtonPostsAndTheMessagesOkHandsTheResultsOn)
{
    EXPECT_FALSE(Active("Popup"));
    EXPECT_FALSE(Active("ShareResultPopup"));
    int chain = 0;
    popup->OnHide = [&chain] { ++chain; };
    popup->Show(CharacterId::Tovia, 0);
    Run(0.5);
    Shot("reward_popup");
    // The picture is drawn: the thumbnail's middle is not the frame's cream paper.
    engine::Image frame = Draw();
    engine::Color middle = frame.GetPixel(WIDTH / 2, HEIGHT / 2 + 40);
    // Only a pixel above all three limits counts as paper, so one darker channel is enough to
    // pass.
    EXPECT_FALSE(middle.r > 0.97f && middle.g > 0.95f && middle.b > 0.92f);

    kit->SetSession(engine::SocialSession{"player", 1});
    Tap("ShareButton");
    ASSERT_TRUE(kit->PendingCompose()) << "the share button is bound to Share";
    kit->SucceedCompose("42");
    Run(0.5);
    Shot("share_posted");
    EXPECT_FALSE(Active("Popup")) << "the reward popup closed itself";
    EXPECT_TRUE(Active("ShareResultPopup")) << "the message is not inside the closed popup";
    // The reward popup is already closed, but OnHide waits until the message is dismissed too.
    EXPECT_EQ(chain, 0);

    Tap("OkButton", Find(*canvas, "ShareResultPopup"));
    Run(0.4);
    EXPECT_FALSE(Active("ShareResultPopup"));
    EXPECT_EQ(chain, 1);
    auto* share = Find(*canvas, "ShareButton")->GetComponent<AnimButton>();
    // The button must be usable again after a finished share, even though its popup is now hidden.
    EXPECT_TRUE(share->IsEnabled());
}

TEST_F(SocialContentFixture, ACancelledShareKeepsTheRewardUpAndItsOkClosesIt)
{
    int chain = 0;
    popup->OnHide = [&chain] { ++chain; };
    popup->Show(CharacterId::Tovia, 1);
    Run(0.5);
    kit->SetSession(engine::SocialSession{"player", 1});
    Tap("ShareButton");
    // Cancelling brings up the message as success does, but leaves the reward popup open beneath
    // it.
    kit->CancelCompose();
    Run(0.5);
    Shot("share_cancelled");
    EXPECT_TRUE(Active("Popup"));
    EXPECT_TRUE(Active("ShareResultPopup"));
    Tap("OkButton", Find(*canvas, "Popup")); // under the message's dimmer: nothing happens
    EXPECT_TRUE(Active("ShareResultPopup"));
    EXPECT_TRUE(Active("Popup"));
    Tap("OkButton", Find(*canvas, "ShareResultPopup"));
    Run(0.4);
    EXPECT_FALSE(Active("ShareResultPopup"));
    EXPECT_TRUE(Active("Popup")) << "still up after the message";
    // With no root given, the search covers the whole canvas and must meet the reward popup's
    // OkButton before the hidden message's button of the same name.
    Tap("OkButton");
    Run(0.4);
    EXPECT_FALSE(Active("Popup"));
    EXPECT_EQ(chain, 1);
}

} // namespace

/*
 * Drives popups, animated buttons and a rotating banner frame by frame and checks what they show
 * and report. The base fixture feeds a scripted pointer to the UI system and hangs the widgets
 * under one canvas; the button tests add a ready-made button with a click counter. The widgets
 * finish their work in animations, so a test changes something, lets frames or seconds pass and
 * only then looks. The length of each wait therefore matters: some must outlast an animation,
 * others must stop in the middle of it.
 */
#include "ScreensTestSupport.h"
#include "content/kit/ScreenAnimators.h"
#include "content/kit/UiKit.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "game/screens/AppBanner.h"
#include "game/screens/PopupMultiMessage.h"
#include "game/screens/ScreenButton.h"

using namespace screens_test;
using game::ScreenId;

namespace
{

class WidgetsTest : public ScreensFixture
{
  protected:
    WidgetsTest()
    {
        // The source captures the fixture and reads its pointer member when called, so a test
        // changes the input by assigning that member and running a frame.
        engine.GetSubsystem<engine::ui::UiSystem>().SetPointerSource([this] { return pointer; });
        Start(ScreenId::SCREEN_LEVELSELECT); // any screen with the persistent objects
        canvas = &content::MakeCanvas(engine, "TestCanvas", 10);
    }
    // Assembles the popup by hand, with p_sprites choosing how many of the three message sprites
    // it gets. The value must lie between 0 and 3, because it indexes the names array directly.
    game::PopupMultiMessage& MakePopup(int p_sprites)
    {
        engine::GameObject& object = engine.CreateObject("Popup", &canvas->GetTransform());
        object.AddComponent<engine::ui::RectTransform>();
        object.AddComponent<engine::ui::CanvasGroup>();
        engine.CreateObject("Frame", &object.GetTransform()).AddComponent<engine::ui::RectTransform>();
        auto& image =
            engine.CreateObject("Message", &object.GetTransform()).AddComponent<engine::ui::Image>();
        auto& popup = object.AddComponent<game::PopupMultiMessage>();
        auto& animator = object.AddComponent<engine::Animator>();
        animator.SetController(content::POPUP_CONTROLLER);
        popup.SetAnimator(&animator);
        popup.SetMessageImage(&image);
        std::vector<engine::SpritePtr> sprites;
        const char* names[] = {"ui/share_msg_posted", "ui/share_msg_cancelled", "ui/share_msg_failed"};
        for (int i = 0; i < p_sprites; ++i)
            sprites.push_back(content::ArtSprite(engine, names[i]));
        popup.SetMessageSprites(sprites);
        // Handed over inactive, so a test that finds the object active knows that Show() switched
        // it on.
        object.SetActive(false);
        return popup;
    }
    // Runs one frame for each pointer state, so a tap needs two calls: one pressed and one
    // released. Without the frame in between, the second state would overwrite the first before
    // the UI had seen it.
    void Pointer(engine::Vec2 p_screen, bool p_pressed)
    {
        pointer = {p_screen, p_pressed, {}};
        Frame();
    }

    engine::ui::PointerInput pointer;
    engine::GameObject* canvas = nullptr;
};

TEST_F(WidgetsTest, HideTwiceEndsOnceAndAPopupCanReopenItselfFromOnHide)
{
    game::PopupMultiMessage& popup = MakePopup(3);
    int hides = 0;
    popup.OnHide = [&] { ++hides; };
    popup.Show();
    Seconds(0.4);
    popup.Hide();
    // Three frames are well short of the hide animation, so the next Hide() lands in the middle of
    // it. It must not report a second end.
    Frame(3);
    popup.Hide(); // already hiding
    EXPECT_TRUE(popup.IsShowing()) << "showing until the hide animation has ended";
    Seconds(0.4);
    EXPECT_EQ(hides, 1);
    EXPECT_FALSE(popup.IsShowing());
    EXPECT_FALSE(popup.GetGameObject().ActiveSelf());
    popup.Hide(); // hidden: nothing
    Seconds(0.4);
    EXPECT_EQ(hides, 1);

    // Reopening from inside the callback works only if the popup has finished its own hiding
    // before it calls OnHide. Were it to deactivate the object afterwards, it would undo the
    // Show() made here.
    popup.OnHide = [&]
    {
        ++hides;
        popup.Show();
    };
    popup.Show();
    Seconds(0.4);
    popup.Hide();
    Seconds(0.4);
    EXPECT_EQ(hides, 2);
    EXPECT_TRUE(popup.IsShowing());
    EXPECT_TRUE(popup.GetGameObject().ActiveSelf());
    EXPECT_TRUE(popup.GetAnimator()->GetBool("IsShowing"));
    // The reopened popup has so far only started its show animation; this wait lets it arrive in
    // the resting state.
    Seconds(0.4);
    EXPECT_EQ(popup.GetAnimator()->CurrentStateName(), "Shown");
}

TEST_F(WidgetsTest, MessageIndexOutsideTheSpritesKeepsThePreviousMessage)
{
    game::PopupMultiMessage& popup = MakePopup(3);
    popup.Show(1);
    engine::SpritePtr shown = popup.MessageImage()->GetSprite();
    EXPECT_EQ(shown, content::ArtSprite(engine, "ui/share_msg_cancelled"));
    popup.Hide();
    Seconds(0.4);
    // Three sprites make 0 to 2 valid, so 5 lies past the end and -1 before the start. Both still
    // open the popup, with the sprite that Show(1) left. The second pass calls Show() on a popup
    // that is still open.
    for (int id : {5, -1})
    {
        popup.Show(id);
        EXPECT_EQ(popup.MessageImage()->GetSprite(), shown);
        EXPECT_TRUE(popup.IsShowing());
    }
}

// Adds one button to the fixture. Its initialiser uses the canvas, which exists by then because
// the base constructor has already run.
class AnimButtonTest : public WidgetsTest
{
  protected:
    AnimButtonTest()
        : button(
              content::AddAnimButton(engine, canvas->GetTransform(), "Button", "ui/button_ok", {0.0f, 0.0f}))
    {
        button.OnClick().AddListener([this] { ++clicks; });
        Frame();
    }
    engine::ui::EventSystem& Events() { return *engine::ui::EventSystem::Current(engine); }

    // A press here hits the button, while the other point, 560 to the side and 340 up or down,
    // misses it.
    const engine::Vec2 inside{960, 540};
    const engine::Vec2 outside{400, 200};
    game::AnimButton& button;
    int clicks = 0;
};

TEST_F(AnimButtonTest, ClickArrivesAfterTheAnimationAndASecondTapMeanwhileIsIgnored)
{
    Pointer(inside, true);
    EXPECT_TRUE(button.GetComponent<engine::Animator>()->GetBool("IsPressed"));
    Pointer(inside, false);
    EXPECT_EQ(clicks, 0) << "held back until the click animation has played";
    EXPECT_TRUE(button.IsAnimatingClick());
    EXPECT_FALSE(Events().IsEnabled()) << "no UI input while it plays";
    // This tap falls into the running animation while UI input is off. If it got through, the
    // count below would be 2.
    Pointer(inside, true);
    Pointer(inside, false);
    Seconds(0.4);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Events().IsEnabled());
    EXPECT_TRUE(button.IsInteractable());
    EXPECT_FALSE(button.GetComponent<engine::Animator>()->GetBool("IsPressed"));
}

TEST_F(AnimButtonTest, SlidingOffBeforeReleaseGivesNoClick)
{
    Pointer(inside, true);
    // Still pressed while leaving, so the release that follows happens away from the button.
    Pointer(outside, true);
    Pointer(outside, false);
    Seconds(0.4);
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button.IsAnimatingClick());
    EXPECT_FALSE(button.GetComponent<engine::Animator>()->GetBool("IsPressed"));
}

TEST_F(AnimButtonTest, DisabledMidClickGivesTheDispatcherBackWithoutAClick)
{
    Pointer(inside, true);
    Pointer(inside, false);
    ASSERT_FALSE(Events().IsEnabled());
    // Deactivation has to end the input block at once. If only the end of the animation lifted it,
    // a button switched off halfway would leave the whole UI without input.
    button.GetGameObject().SetActive(false); // for example its popup closed
    EXPECT_TRUE(Events().IsEnabled());
    EXPECT_FALSE(button.IsAnimatingClick());
    Seconds(0.4);
    EXPECT_EQ(clicks, 0);
    button.GetGameObject().SetActive(true);
    EXPECT_TRUE(button.IsInteractable()) << "it works again when it comes back";
}

TEST_F(AnimButtonTest, ScreenButtonWithoutTargetDoesNothing)
{
    auto& screen = button.GetGameObject().AddComponent<game::ScreenButton>();
    Frame();
    Pointer(inside, true);
    Pointer(inside, false);
    Seconds(0.4);
    // The button's own listener still hears the click; only the screen change is left out, as no
    // target is set.
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(Screens().IsLoading());
    screen.OverrideScreenToLoad(ScreenId::SCREEN_TITLE);
    screen.Activate();
    EXPECT_TRUE(Screens().IsLoading());
}

TEST_F(WidgetsTest, BannerRotatesInOrderAndATapReportsTheBannerShown)
{
    auto client = analytics;
    // Events sent before the wrapper is ready are dropped, so without this step the banner_clicked
    // event checked at the end would be lost.
    if (!game::AnalyticsWrapper::Instance(engine).IsReady())
    {
        client->Complete(engine::AnalyticsStatus::Available);
        client->WaitForCheck();
    }
    engine::GameObject& object = engine.CreateObject("Banner", &canvas->GetTransform());
    object.AddComponent<engine::ui::RectTransform>();
    auto& image = engine.CreateObject("Image", &object.GetTransform()).AddComponent<engine::ui::Image>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController(content::BANNER_CONTROLLER);
    auto& banner = object.AddComponent<game::AppBanner>();
    banner.SetAnimator(&animator);
    banner.SetBannerImage(&image);
    banner.SetBanners({{content::ArtSprite(engine, "ui/banner_0"), "https://example.org/0"},
                       {content::ArtSprite(engine, "ui/banner_1"), "https://example.org/1"},
                       {content::ArtSprite(engine, "ui/banner_2"), "https://example.org/2"}});
    Frame();
    std::vector<int> order{banner.CurrentBanner()};
    // Each reading is taken 0.35 seconds into a change, once the new banner is in place, and the
    // last 0.3 seconds let the animation end. Four changes over three banners give 0, 1, 2, 0, 1,
    // which includes the wrap from the last to the first.
    for (int change = 0; change < 4; ++change)
    {
        Seconds(10.0);
        Seconds(0.35); // into the change animation, past its swap
        order.push_back(banner.CurrentBanner());
        Seconds(0.3);
    }
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 0, 1}));

    // The last reading was banner 1 and the next would be 2. A tap before the swap must open and
    // report 1, the banner still on view.
    Seconds(10.05); // the change animation has started, the swap not yet
    banner.OpenApp();
    ASSERT_FALSE(urls->Opened().empty());
    EXPECT_EQ(urls->Opened().back(), "https://example.org/1");
    auto events = client->Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().name, "banner_clicked");
    ASSERT_EQ(events.back().parameters.size(), 1u);
    EXPECT_EQ(events.back().parameters[0].name, "BannerId");
    EXPECT_EQ(std::get<std::int64_t>(events.back().parameters[0].value), 1);
}

} // namespace

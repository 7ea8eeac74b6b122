/*
 * Drives a gauge frame by frame and checks its fills, markers, star ticks and digit displays. The
 * fixture builds the whole object tree, wires it into the gauge, and leaves the first frame to
 * SetUp, which each test calls before anything else. From then on a test sets counts, ticks the
 * engine and reads the bars, the marker positions and the animator parameters. A bar moves
 * linearly to count / total within half a second, which is 32 of the frames used here.
 */
#include "game/hud/MobGauge.h"

#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Number.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

using namespace game;

namespace
{

// 1/64 s frames add up exactly in binary, so "the frame in which the fill reaches 0.25" is a
// single well-defined frame.
constexpr double FRAME = 1.0 / 64.0;

// One controller serves all four animators. It has a single state and no transitions, so the tests
// read the IS_SHOWING parameter that the gauge writes, not an animation state.
std::shared_ptr<const engine::AnimatorController> TickController()
{
    auto controller = std::make_shared<engine::AnimatorController>("Tick");
    engine::AnimatorParameter showing;
    showing.name = MobGauge::IS_SHOWING;
    controller->AddParameter(showing);
    controller->AddState(engine::AnimatorState{"Off"});
    return controller;
}

// A 400 wide gauge: bars, markers, three ticks with an animator each (the three-star tick has
// a second one on a child), and the two digit displays.
class GaugeFixture : public ::testing::Test
{
  protected:
    // Everything the gauge refers to exists before the gauge is added, and all references are set
    // before the first Tick, which comes only in SetUp.
    GaugeFixture()
    {
        engine.SetRethrowCallbackErrors(true);
        engine::GameObject& canvas = engine.CreateObject("Canvas");
        canvas.AddComponent<engine::ui::Canvas>();
        engine::GameObject& root = engine.CreateObject("Gauge", &canvas.GetTransform());
        // The width of 400 turns a fill into a marker or tick position: 0.45 becomes x 180.
        root.AddComponent<engine::ui::RectTransform>().SetSizeDelta({400, 60});
        released = &Bar("Released", root);
        active = &Bar("Active", root);
        releasedMarker = &engine.CreateObject("ReleasedMarker", &root.GetTransform())
                              .AddComponent<engine::ui::RectTransform>();
        activeMarker = &engine.CreateObject("ActiveMarker", &root.GetTransform())
                            .AddComponent<engine::ui::RectTransform>();
        for (int i = 0; i < 3; ++i)
        {
            ticks[i] = &engine.CreateObject("Tick" + std::to_string(i), &root.GetTransform());
            auto& rect = ticks[i]->AddComponent<engine::ui::RectTransform>();
            // The x of -5 matches no expected position, so a tick that was never placed shows up.
            // The heights differ (10, 11, 12), so a height that was overwritten or swapped shows
            // up too.
            rect.SetAnchoredPosition({-5.0f, 10.0f + static_cast<float>(i)});
            tickAnimators[i] = &ticks[i]->AddComponent<engine::Animator>();
            tickAnimators[i]->SetController(controller);
        }
        // This child of the third tick has an animator of its own, to show that the gauge drives a
        // tick's descendants and not just the tick object.
        engine::GameObject& glow = engine.CreateObject("Glow", &ticks[2]->GetTransform());
        glowAnimator = &glow.AddComponent<engine::Animator>();
        glowAnimator->SetController(controller);

        goal = &NumberObject("Goal", root);
        total = &NumberObject("Total", root);

        gauge = &root.AddComponent<MobGauge>();
        gauge->SetActiveGauge(*active);
        gauge->SetReleasedGauge(*released);
        gauge->SetActiveEffect(*activeMarker);
        gauge->SetReleasedEffect(*releasedMarker);
        gauge->SetStarTicks(*ticks[0], *ticks[1], *ticks[2]);
        gauge->SetGoalNum(*goal);
        gauge->SetTotalNum(*total);
    }

    engine::ui::Image& Bar(const std::string& p_name, engine::GameObject& p_root)
    {
        auto& image = engine.CreateObject(p_name, &p_root.GetTransform()).AddComponent<engine::ui::Image>();
        image.SetType(engine::ui::ImageType::Filled);
        image.SetFillAmount(0.7f); // the gauge empties both bars on start
        return image;
    }
    Number& NumberObject(const std::string& p_name, engine::GameObject& p_root)
    {
        engine::GameObject& object = engine.CreateObject(p_name, &p_root.GetTransform());
        object.AddComponent<engine::ui::RectTransform>();
        // The three digit slots are created before the Number component that draws into them.
        for (int i = 0; i < 3; ++i)
            engine.CreateObject("Digit", &object.GetTransform()).AddComponent<engine::ui::Image>();
        return object.AddComponent<Number>();
    }
    // What the run controller does once the level is built.
    void SetUp(int p_total, int p_one, int p_two, int p_three)
    {
        gauge->SetTotalMobs(p_total);
        gauge->SetTargets(p_one, p_two, p_three);
        gauge->SetGoal(0);
        // Runs the gauge's first frame. Until then the bars still hold the 0.7 fill given by Bar,
        // and the ticks have not been checked at their places.
        engine.Tick(FRAME);
    }
    bool Showing(int p_tick) const { return tickAnimators[p_tick]->GetBool(MobGauge::IS_SHOWING); }
    float TickX(int p_tick) const
    {
        return ticks[p_tick]->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().x;
    }

    // Declared first and so destroyed last. The raw pointers below refer to objects that this
    // engine holds and must not be used without it.
    engine::Engine engine;
    // Initialised before the constructor body runs, which hands it to the animators.
    std::shared_ptr<const engine::AnimatorController> controller = TickController();
    engine::ui::Image* active = nullptr;
    engine::ui::Image* released = nullptr;
    engine::ui::RectTransform* activeMarker = nullptr;
    engine::ui::RectTransform* releasedMarker = nullptr;
    engine::GameObject* ticks[3] = {};
    engine::Animator* tickAnimators[3] = {};
    engine::Animator* glowAnimator = nullptr;
    Number* goal = nullptr;
    Number* total = nullptr;
    MobGauge* gauge = nullptr;
};

TEST_F(GaugeFixture, TicksSitAtTheTargetFractionsKeepingTheirHeight)
{
    SetUp(20, 5, 10, 15);
    // 5 of 20 is a fill of 0.25, and 0.25 of the 400 width is 100. The other two follow as 10 / 20
    // and 15 / 20.
    EXPECT_FLOAT_EQ(TickX(0), 100.0f);
    EXPECT_FLOAT_EQ(TickX(1), 200.0f);
    EXPECT_FLOAT_EQ(TickX(2), 300.0f);
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(ticks[i]->GetComponent<engine::ui::RectTransform>()->AnchoredPosition().y, 10.0f + i);
    EXPECT_EQ(total->Value, 20);
    EXPECT_EQ(goal->Value, 0);
    EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(released->GetFillAmount(), 0.0f);
    EXPECT_FALSE(gauge->IsActiveAnimating());
    EXPECT_FALSE(gauge->IsReleasedAnimating());
}

TEST_F(GaugeFixture, ActiveBarEasesAndTicksLightInTheFrameTheFillReachesThem)
{
    SetUp(20, 5, 10, 15);
    int oneStarFrame = 0, twoStarFrame = 0;
    float previous = 0.0f;
    // The ease takes 32 frames. The eight after it check that the bar rests at 0.5 and does not
    // overshoot.
    for (int frame = 1; frame <= 40; ++frame)
    {
        gauge->SetReleased(10);
        gauge->SetActive(10); // every frame, as the run controller does
        engine.Tick(FRAME);
        float fill = active->GetFillAmount();
        EXPECT_GE(fill, previous);
        previous = fill;
        if (frame <= 32)
        {
            // The ease is linear: frame 16 gives 0.5 * 16 / 32 = 0.25, exactly the one-star
            // fraction.
            EXPECT_FLOAT_EQ(fill, 0.5f * static_cast<float>(frame) / 32.0f) << "frame " << frame;
        }
        // Keeps only the first frame in which the tick is lit, so a late or early tick changes the
        // number checked below.
        if (oneStarFrame == 0 && Showing(0))
            oneStarFrame = frame;
        if (twoStarFrame == 0 && Showing(1))
            twoStarFrame = frame;
        // Equal counts: the released bar and its marker ride with the active bar.
        EXPECT_FLOAT_EQ(released->GetFillAmount(), fill);
        EXPECT_FLOAT_EQ(releasedMarker->AnchoredPosition().x, fill * 400.0f);
        EXPECT_FLOAT_EQ(activeMarker->AnchoredPosition().x, fill * 400.0f);
    }
    EXPECT_EQ(oneStarFrame, 16) << "0.25 of the way is 0.25 s into the half-second ease";
    EXPECT_EQ(twoStarFrame, 32) << "the last frame lands exactly on 0.5";
    EXPECT_FALSE(Showing(2));
    EXPECT_FALSE(glowAnimator->GetBool(MobGauge::IS_SHOWING));
    EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.5f);
    EXPECT_FALSE(gauge->IsActiveAnimating());
}

TEST_F(GaugeFixture, EveryAnimatorOfATickFollowsAndFallingCountsTurnTicksOff)
{
    SetUp(20, 5, 10, 15);
    // All 20 of 20 fill the bar completely, so every tick is lit before the fall begins.
    gauge->SetActive(20);
    for (int frame = 0; frame < 40; ++frame)
        engine.Tick(FRAME);
    EXPECT_TRUE(Showing(2));
    EXPECT_TRUE(glowAnimator->GetBool(MobGauge::IS_SHOWING)) << "the tick's descendants are driven too";

    gauge->SetActive(8); // runners died: 0.4 of the total
    bool threeOffBeforeTwo = false;
    for (int frame = 0; frame < 40; ++frame)
    {
        engine.Tick(FRAME);
        float fill = active->GetFillAmount();
        // Compared with the fill of the same frame, so a tick that lags by one frame fails. The
        // fill drops by 0.6 / 32 = 0.01875 a frame: it is below 0.75 from frame 14 and below 0.5
        // from frame 27.
        EXPECT_EQ(Showing(2), fill >= 0.75f);
        EXPECT_EQ(Showing(1), fill >= 0.5f);
        if (!Showing(2) && Showing(1))
            threeOffBeforeTwo = true;
    }
    // Between those two crossings the third tick is off while the second is still on. Without this
    // check, both going off together at the end could pass unnoticed.
    EXPECT_TRUE(threeOffBeforeTwo);
    EXPECT_FALSE(Showing(1));
    EXPECT_TRUE(Showing(0));
    EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.4f);
}

TEST_F(GaugeFixture, AnUnchangedCountNeitherRestartsNorWakesABar)
{
    SetUp(20, 5, 10, 15);
    // Zero is already the count, so no ease may begin.
    gauge->SetActive(0);
    EXPECT_FALSE(gauge->IsActiveAnimating()) << "an idle bar stays idle";

    gauge->SetActive(10);
    for (int frame = 0; frame < 8; ++frame)
        engine.Tick(FRAME);
    float halfway = active->GetFillAmount();
    gauge->SetActive(10);
    engine.Tick(FRAME);
    // The ninth frame of the first ease gives 0.1406. An ease restarted at frame 8 from 0.125
    // would give only 0.125 + 0.375 / 32 = 0.1367.
    EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.5f * 9.0f / 32.0f) << "not restarted from " << halfway;

    // A new count mid-animation eases afresh from the fill shown at that moment.
    float shown = active->GetFillAmount();
    gauge->SetActive(0);
    engine.Tick(FRAME);
    // The new ease also takes 32 frames, whatever the distance, so its first frame removes 1/32 of
    // the fill shown.
    EXPECT_FLOAT_EQ(active->GetFillAmount(), shown - shown / 32.0f);
}

TEST_F(GaugeFixture, MoreReleasedThanActiveEasesTheReleasedBarOnItsOwn)
{
    SetUp(20, 5, 10, 15);
    for (int frame = 1; frame <= 40; ++frame)
    {
        // 9 and 8 of 20 give targets of 0.45 and 0.4. Both bars need the same 32 frames, so the
        // released bar moves faster and stays ahead.
        gauge->SetReleased(9);
        gauge->SetActive(8);
        engine.Tick(FRAME);
        if (frame <= 32)
        {
            EXPECT_FLOAT_EQ(released->GetFillAmount(), 0.45f * static_cast<float>(frame) / 32.0f);
            EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.4f * static_cast<float>(frame) / 32.0f);
        }
    }
    EXPECT_FLOAT_EQ(released->GetFillAmount(), 0.45f);
    EXPECT_FLOAT_EQ(releasedMarker->AnchoredPosition().x, 180.0f);
    EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.4f);
    EXPECT_FLOAT_EQ(activeMarker->AnchoredPosition().x, 160.0f);
}

TEST_F(GaugeFixture, ALevelWithoutPodsShowsAnEmptyGauge)
{
    // With a total of zero the fraction count / total has no value. The gauge must give 0 for
    // ticks, bars and markers, even when a runner is counted.
    SetUp(0, 0, 0, 0);
    EXPECT_FLOAT_EQ(gauge->OneStarFill(), 0.0f);
    EXPECT_FLOAT_EQ(gauge->ThreeStarFill(), 0.0f);
    EXPECT_FLOAT_EQ(TickX(0), 0.0f);
    EXPECT_FLOAT_EQ(TickX(2), 0.0f);
    gauge->SetReleased(1);
    gauge->SetActive(1);
    for (int frame = 0; frame < 40; ++frame)
        engine.Tick(FRAME);
    EXPECT_FLOAT_EQ(active->GetFillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(released->GetFillAmount(), 0.0f);
    EXPECT_FLOAT_EQ(activeMarker->AnchoredPosition().x, 0.0f);
    EXPECT_EQ(total->Value, 0);
}

} // namespace

/*
 * Builds the mob gauge and the results window from their content templates in a real engine and
 * checks them by state, by drawn pixels and by saved progress. The fixture registers the
 * templates, loads the level and character data, resets the save and makes one canvas; a test then
 * hangs a template under that canvas, feeds it values and lets time pass in fixed frames. Order
 * counts in the results test: its states follow one another in time, so a check holds only after
 * the waits and popup closings before it.
 */
#include "content/hud/HudContent.h"

#include "content/social/SocialContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/context/DataAssets.h"
#include "game/context/Global.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/progress/SaveData.h"
#include "game/screens/Popup.h"
#include "game/screens/Results.h"
#include "support/EngineFixture.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

using namespace game;

namespace
{

constexpr double FRAME = 1.0 / 60.0;

// The real templates on a 960 x 540 offscreen screen, over a plain backdrop, with the game's
// own level list and character data. Set CHALKDASH_HUD_SHOTS to a folder to keep screenshots.
class HudContentFixture : public ::testing::Test
{
  protected:
    HudContentFixture()
    {
        engine.SetRethrowCallbackErrors(true);
        engine::RenderSystem& render = engine.GetSubsystem<engine::RenderSystem>();
        render.SetVirtualScreenSize(960, 540);
        render.SetEmptyColor(engine::Color{0.55f, 0.75f, 0.9f, 1.0f});
        content::RegisterSocialContent(engine); // the results window holds the reward popup
        content::RegisterHudContent(engine);
        // The character data names the runner and distraction templates of other areas.
        for (int c = 0; c < CHARACTER_COUNT; ++c)
            for (const char* folder : {"Runners/", "Distractions/"})
                engine.GetResources().RegisterTemplate(
                    folder + std::string(CharacterName(static_cast<CharacterId>(c))),
                    [](engine::GameObject&) {});
        DataAssets::LoadLevelList(engine);
        DataAssets::LoadCharacterInfos(engine);
        // Stages or rewards left over in the save would alter what the results window has to
        // unlock, so a test starts from reset progress.
        SaveData::Instance(engine).ResetData();

        global = &engine.CreateObject("Global").AddComponent<Global>();
        global->SetEnabled(false); // the context only; its start-up is not under test
        global->SetCurrentLevelInfo(DataAssets::FindLevel(engine, CharacterId::Tovia, 1));

        canvas = &engine.CreateObject("Canvas");
        canvas->AddComponent<engine::ui::Canvas>();
    }
    // Advances whole frames without drawing on purpose: Run(0.7) is 42 ticks of 1/60 s.
    void Run(double p_seconds)
    {
        // The small margin absorbs rounding in the summed t. Without it, a sum that ends a hair
        // below p_seconds would add one tick too many.
        for (double t = 0.0; t < p_seconds - 1e-9; t += FRAME)
            engine.Tick(FRAME);
    }
    // Drawing every frame in software is slow, so frames are only drawn for screenshots.
    engine::Image Draw()
    {
        engine::RenderSystem& render = engine.GetSubsystem<engine::RenderSystem>();
        if (!render.HasTarget())
            render.CreateOffscreenTarget(960, 540);
        // The target must exist before this tick, because this is the frame that gets captured.
        // The tick also moves animations on by 1/60 s, so a run that keeps screenshots is slightly
        // ahead of one that does not, and the waits in the tests need room for that.
        engine.Tick(FRAME);
        engine::Image frame = render.CaptureScreenshot();
        render.DetachTarget();
        return frame;
    }
    void Shot(const std::string& p_name)
    {
        if (const char* folder = std::getenv("CHALKDASH_HUD_SHOTS"))
            engine::WritePNG(std::filesystem::path(folder) / (p_name + ".png"), Draw());
    }

    // Declared first because the two references below are bound from it, and members are
    // initialised in the order of declaration.
    testsupport::EngineFixture m_fixture{"hud-content"};
    engine::Engine& engine = m_fixture.Engine();
    const std::filesystem::path& dataDir = m_fixture.DataDir();
    Global* global = nullptr;
    engine::GameObject* canvas = nullptr;
};

TEST_F(HudContentFixture, GaugeTemplateFillsAndLightsItsTicks)
{
    engine::GameObject& root = engine.Instantiate(content::HUD_GAUGE_TEMPLATE, &canvas->GetTransform());
    auto* gauge = root.GetComponent<MobGauge>();
    ASSERT_NE(gauge, nullptr);
    gauge->SetTotalMobs(20);
    gauge->SetTargets(5, 10, 15);
    gauge->SetGoal(0);
    engine.Tick(FRAME);
    Shot("gauge_empty");
    auto tick = [&root](const char* p_name) -> engine::GameObject&
    {
        engine::Transform* found = root.GetTransform().Find(p_name);
        // The lambda returns a reference, so a missing tick cannot be reported as null; throwing
        // fails the test with the tick's name.
        if (found == nullptr)
            throw std::runtime_error(std::string("no tick ") + p_name);
        return found->GetGameObject();
    };
    auto sparks = [&tick](const char* p_name)
    { return tick(p_name).GetComponentInChildren<engine::ParticleSystem>()->ParticleCount(); };
    int mostSparks = 0;
    for (int frame = 0; frame < 45; ++frame)
    {
        // The goal count 7 passes the target 5 but not 10. The second target is passed by the 11
        // active and the 14 released, and none of the three values gets to 15, so two ticks light
        // up and the third stays dark.
        gauge->SetGoal(7);
        gauge->SetReleased(14);
        gauge->SetActive(11);
        engine.Tick(FRAME);
        if (frame == 40)
            Shot("gauge_tick_sparks");
        // Sparks are short-lived, so the highest count over the 45 frames is kept instead of the
        // count at the end.
        mostSparks = std::max(mostSparks, sparks("OneStarTick"));
        EXPECT_EQ(sparks("ThreeStarTick"), 0) << "an unlit tick throws no sparks";
    }
    Shot("gauge_running");
    EXPECT_GT(mostSparks, 0) << "the pop animation plays the tick's sparks";
    EXPECT_FLOAT_EQ(gauge->TotalWidth(), 792.0f);
    auto tickShowing = [&tick](const char* p_name)
    { return tick(p_name).GetComponent<engine::Animator>()->GetBool(MobGauge::IS_SHOWING); };
    EXPECT_TRUE(tickShowing("OneStarTick"));
    EXPECT_TRUE(tickShowing("TwoStarTick"));
    EXPECT_FALSE(tickShowing("ThreeStarTick"));
    auto* goal = root.GetComponentsInChildren<Number>().front();
    EXPECT_EQ(goal->DrawnValue(), 7);
}

TEST_F(HudContentFixture, ResultsWindowRunsThroughItsAnimationAndUnlocks)
{
    SaveData& save = SaveData::Instance(engine);
    // Written before the window opens; the unlock checks at the end of the test read this same
    // save object.
    for (int stage = 0; stage < 3; ++stage)
        save.SetStageInfo(CharacterId::Tovia, stage, 15, 3);
    engine.Instantiate(content::HUD_GAUGE_TEMPLATE, &canvas->GetTransform());
    engine::GameObject& root = engine.Instantiate(content::HUD_RESULTS_TEMPLATE, &canvas->GetTransform());
    auto* results = root.GetComponent<Results>();
    ASSERT_NE(results, nullptr);
    int retries = 0, exits = 0;
    content::BindResultsButtons(
        root, [&] { ++retries; }, [&] { ++exits; });
    engine.Tick(FRAME);

    results->Show(CharacterId::Tovia, 17, 20, 3);
    Run(0.7);
    EXPECT_EQ(results->GetState(), Results::STATE_NUMBERS) << "the open animation starts the count";
    Run(0.5);
    Shot("results_counting");
    Run(0.6);
    // 1.8 s after Show: 0.7 for the opening, then 0.5 and 0.6 of counting.
    EXPECT_EQ(results->GetState(), Results::STATE_BANNER);
    Run(0.8);
    Shot("results_stars");
    Run(1.8);
    Shot("results_reaction");
    EXPECT_EQ(results->GetState(), Results::STATE_UNLOCK_NORMAL)
        << "the star sequence moves on to the unlocks";
    Run(0.5);
    Shot("results_reward_normal");
    auto popups = root.GetComponentsInChildren<Popup>();
    ASSERT_EQ(popups.size(), 1u) << "only the reward popup is open";
    // Closing the popup is what the test does to move on from a reward. The same popup object
    // serves the normal and the special reward, which is why this pointer is used again for the
    // second Hide.
    popups[0]->Hide();
    Run(0.8);
    EXPECT_EQ(results->GetState(), Results::STATE_UNLOCK_SPECIAL);
    Shot("results_reward_special");
    popups[0]->Hide();
    Run(0.8);
    EXPECT_EQ(results->GetState(), Results::STATE_UNLOCK_LEVEL);
    Shot("results_new_levels");
    auto open = root.GetComponentsInChildren<Popup>();
    ASSERT_EQ(open.size(), 1u);
    open[0]->Hide();
    Run(0.5);
    EXPECT_EQ(results->GetState(), Results::STATE_END);
    Shot("results_end");
    // The window's cream paper shows between its title and its stars, over a dimmed screen.
    engine::Image frame = Draw();
    // The backdrop's channels add up to 0.55 + 0.75 + 0.9 = 2.2, so a sum below 1.5 near the left
    // edge shows that something dark lies over it.
    engine::Color paper = frame.GetPixel(200, 420), dimmed = frame.GetPixel(40, 270);
    EXPECT_GT(paper.r, 0.95f);
    EXPECT_GT(paper.g, 0.93f);
    EXPECT_GT(paper.b, 0.88f);
    EXPECT_LT(dimmed.r + dimmed.g + dimmed.b, 1.5f);
    EXPECT_TRUE(save.IsCgUnlocked(0));
    EXPECT_TRUE(save.IsCgUnlocked(1));
    EXPECT_TRUE(save.GetStageState(CharacterId::Tovia, 2).IsUnlocked);
    EXPECT_TRUE(save.GetStageState(CharacterId::Bellun, 0).IsUnlocked);

    // Clicks all the buttons found under the window, so two buttons bound to one action, or an
    // action bound to none, would show up as a count other than 1.
    for (auto* button : root.GetComponentsInChildren<engine::ui::Button>())
        button->OnClick().Invoke();
    EXPECT_EQ(retries, 1);
    EXPECT_EQ(exits, 1);
}

} // namespace

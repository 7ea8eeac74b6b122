#include "content/hud/HudContent.h"

#include "content/kit/ContentData.h"
#include "content/kit/InnerBorder.h"
#include "content/kit/UiKit.h"
#include "content/social/SocialContent.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/drawing/ParticlePlayer.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/hud/UiParticleGraphic.h"
#include "game/run/GameManager.h"
#include "game/screens/BackButton.h"
#include "game/screens/Popup.h"
#include "game/screens/Results.h"
#include "game/screens/RewardPopup.h"

#include <stdexcept>

namespace content
{

namespace
{

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
using engine::ui::Image;
using engine::ui::RectTransform;

const Vec2 CENTRE{0.5f, 0.5f};

GameObject* FindPath(GameObject& p_root, const std::string& p_path)
{
    GameObject* current = &p_root;
    size_t start = 0;
    while (current != nullptr && start <= p_path.size())
    {
        size_t end = p_path.find('/', start);
        std::string name = p_path.substr(start, end == std::string::npos ? std::string::npos : end - start);
        GameObject* next = nullptr;
        for (engine::Transform* child : current->GetTransform().Children())
            if (child->GetGameObject().GetName() == name)
                next = &child->GetGameObject();
        current = next;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    return current;
}

// ---------------------------------------------------------------------------------------------
// Gauge: a 792 x 52 bar area (the gauge's own rect, so tick x = fraction x width) inside the
// frame, whose track reaches past the bar's end so that a tick at the full count still sits on
// it. The ticks sit on the bar line; the active runner stands on the frame above the bar end
// and the released pin hangs below it pointing up, so neither marker covers a tick or the other.

constexpr Vec2 BAR_SIZE{792.0f, 52.0f};
constexpr float TICK_SIZE = 48.0f;
// The frame's outline above and below the bar's centre line.
constexpr float FRAME_EDGE = 34.0f;
// The frame art is 820 wide around the bar; drawn 856 wide, its right end holds a last tick.
constexpr float FRAME_WIDTH = 856.0f;
constexpr float FRAME_SHIFT = 0.5f * (FRAME_WIDTH - 820.0f);

GameObject& StarTick(GameObject& p_gauge, const std::string& p_name)
{
    engine::Engine& engine = p_gauge.GetEngine();
    GameObject& tick =
        AddRect(engine, p_gauge.GetTransform(), p_name, {0.0f, 0.0f}, {TICK_SIZE, TICK_SIZE}, {0.0f, 0.5f})
            .GetGameObject();
    AddStretchedImage(engine, tick.GetTransform(), "Off", "ui/star_tick_off");
    Image& on = AddStretchedImage(engine, tick.GetTransform(), "On", "ui/star_tick_on");
    on.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    // A small shower of stars as the tick lights up; the pop animation plays it through the
    // ParticlePlayer's "Play" at the height of its swell.
    GameObject& sparks =
        AddRect(engine, tick.GetTransform(), "Sparks", {0.0f, 0.0f}, {72.0f, 72.0f}).GetGameObject();
    auto& particles = sparks.AddComponent<engine::ParticleSystem>(ParticlePreset(engine, "TickStarBurst"));
    particles.SetSprite(ArtSprite(engine, "ui/star_small_full"));
    sparks.AddComponent<game::UiParticleGraphic>();
    tick.AddComponent<game::ParticlePlayer>().m_particles = {&particles};
    tick.AddComponent<engine::Animator>().SetController("Anim/HudStarTick");
    return tick;
}

void BuildGauge(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    Transform& root = p_root.GetTransform();
    auto& rect = p_root.AddComponent<RectTransform>();
    rect.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    rect.SetSizeDelta(BAR_SIZE);
    rect.SetAnchoredPosition({-170.0f, -150.0f});
    p_root.SetLayer(engine::Layers::UI);
    auto& gauge = p_root.AddComponent<game::MobGauge>();

    AddImage(engine, root, "Frame", "ui/gauge_frame", {FRAME_SHIFT, 0.0f}, CENTRE, {FRAME_WIDTH, 96.0f});
    Image& released = AddStretchedImage(engine, root, "ReleasedGauge", "ui/gauge_bar_released");
    Image& active = AddStretchedImage(engine, root, "ActiveGauge", "ui/gauge_bar_active");
    for (Image* bar : {&released, &active})
    {
        bar->SetType(engine::ui::ImageType::Filled);
        bar->SetFillOrigin(engine::ui::FillOrigin::Left);
        bar->SetFillAmount(0.0f);
    }
    GameObject& one = StarTick(p_root, "OneStarTick");
    GameObject& two = StarTick(p_root, "TwoStarTick");
    GameObject& three = StarTick(p_root, "ThreeStarTick");
    // The gauge moves the markers along the centre line (y 0); the pivots put them off it. The
    // pin's tip is its bottom: turned over, with the pivot below the art, it points up at the
    // frame's lower edge. The runner's feet (12 % up its art) stand on the frame's upper edge.
    Image& releasedMarker = AddImage(engine, root, "ReleasedEffect", "ui/gauge_marker_released", {0.0f, 0.0f},
                                     {0.0f, 0.5f}, {}, {0.5f, -FRAME_EDGE / 80.0f});
    releasedMarker.GetTransform().SetLocalRotation(180.0f);
    Image& activeMarker = AddImage(engine, root, "ActiveEffect", "ui/gauge_marker_active", {0.0f, 0.0f},
                                   {0.0f, 0.5f}, {}, {0.5f, 0.12f - (FRAME_EDGE + 2.0f) / 100.0f});

    // Beside the frame: goal icon, goal count, slash, total; the digit cells (54 wide at this
    // height) are spaced so that no two touch.
    const float right = BAR_SIZE.x * 0.5f + 2.0f * FRAME_SHIFT;
    AddImage(engine, root, "GoalIcon", "ui/gauge_icon_goal", {right + 75.0f, 0.0f}, CENTRE, {80.0f, 80.0f});
    NumberStyle style;
    style.digitHeight = 72.0f;
    style.spacing = 44;
    game::Number& goal = AddNumber(p_root, "GoalNum", right + 192.0f, 0.0f, style);
    AddImage(engine, root, "Slash", "ui/digit_slash", {right + 246.0f, 0.0f}, CENTRE, {54.0f, 72.0f});
    style.alignment = static_cast<int>(game::Number::Alignment::Left);
    game::Number& total = AddNumber(p_root, "TotalNum", right + 300.0f, 0.0f, style);

    gauge.SetActiveGauge(active);
    gauge.SetReleasedGauge(released);
    gauge.SetActiveEffect(activeMarker.GetRectTransform());
    gauge.SetReleasedEffect(releasedMarker.GetRectTransform());
    gauge.SetStarTicks(one, two, three);
    gauge.SetGoalNum(goal);
    gauge.SetTotalNum(total);
}

// ---------------------------------------------------------------------------------------------
// Results: a full-screen root carrying the animator and Results; the window below it (dim and
// the 1500 x 940 frame) opens on Show; the popups sit above the window.

GameObject& StarSlot(game::Results& p_results, GameObject& p_stars, int p_index, float p_x)
{
    engine::Engine& engine = p_results.GetEngine();
    GameObject& slot = AddRect(engine, p_stars.GetTransform(), "Star" + std::to_string(p_index),
                               {p_x, p_index == 1 ? 18.0f : 0.0f}, {120.0f, 120.0f})
                           .GetGameObject();
    Transform& inside = slot.GetTransform();
    AddStretchedImage(engine, inside, "Empty", "ui/star_empty");
    Image& glow = AddImage(engine, inside, "Burst", "ui/star_burst", {0.0f, 0.0f});
    glow.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});
    Image& full = AddStretchedImage(engine, inside, "Full", "ui/star_full");
    full.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});

    GameObject& sparks = AddRect(engine, inside, "Sparks", {0.0f, 0.0f}, {120.0f, 120.0f}).GetGameObject();
    auto& particles = sparks.AddComponent<engine::ParticleSystem>(ParticlePreset(engine, "ResultsStarBurst"));
    particles.SetSprite(ArtSprite(engine, "ui/star_small_full"));
    particles.SetRandomSeed(static_cast<std::uint32_t>(17 + p_index));
    sparks.AddComponent<game::UiParticleGraphic>();
    p_results.AddStarBurst(sparks);
    return slot;
}

game::Popup& PopupRoot(GameObject& p_parent, const std::string& p_name, Vec2 p_frameSize)
{
    engine::Engine& engine = p_parent.GetEngine();
    GameObject& object = AddStretched(engine, p_parent.GetTransform(), p_name).GetGameObject();
    Image& dim = AddStretchedImage(engine, object.GetTransform(), "Dim", "ui/dim");
    dim.SetRaycastTarget(true); // blocks the window's buttons while the popup is up
    AddRect(engine, object.GetTransform(), "Frame", {0.0f, 0.0f}, p_frameSize);
    auto& popup = object.AddComponent<game::Popup>();
    auto& animator = object.AddComponent<engine::Animator>();
    animator.SetController("Anim/ResultsPopup");
    popup.SetAnimator(&animator);
    object.SetActive(false);
    return popup;
}

void AddCloseButton(game::Popup& p_popup, GameObject& p_frame, Vec2 p_position)
{
    engine::ui::Button& ok =
        AddButton(p_frame.GetEngine(), p_frame.GetTransform(), "OkButton", "ui/button_wide_ok", p_position);
    ok.OnClick().AddListener(
        [popup = engine::Ref<game::Popup>(p_popup)]
        {
            if (popup)
                popup->Hide();
        });
}

void BuildResults(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    StretchRoot(p_root);
    auto& animator = p_root.AddComponent<engine::Animator>();
    animator.SetController("Anim/Results");
    auto& results = p_root.AddComponent<game::Results>();
    results.SetAnimator(animator);

    GameObject& window = AddStretched(engine, p_root.GetTransform(), "Window").GetGameObject();
    Image& dim = AddStretchedImage(engine, window.GetTransform(), "Dim", "ui/dim");
    dim.SetRaycastTarget(true); // the level below takes no touches while the results are up
    Image& panelImage = AddImage(engine, window.GetTransform(), "Panel", "ui/results_window", {0.0f, 0.0f});
    GameObject& panel = panelImage.GetGameObject();
    panel.AddComponent<InnerBorder>().Set({1500.0f, 940.0f}, PANEL_RIM);

    // Positions in the frame's art: picture circle centred at (330, 520) from the top left,
    // the goal box on the right, its slash at (1051, 571); converted to the centre's frame.
    // The picture inside the circle (radius 250, centre 50 above the panel's middle), the
    // message under the circle, kept to the circle's width and inside the dashed rim.
    Image& character =
        AddImage(engine, panel.GetTransform(), "Character", "", {-420.0f, -40.0f}, CENTRE, {440.0f, 440.0f});
    character.SetPreserveAspect(true);
    Image& message =
        AddImage(engine, panel.GetTransform(), "Message", "ui/result_msg_success", {-420.0f, -336.0f});
    message.SetPreserveAspect(true);
    message.GetTransform().SetLocalScale({0.0f, 0.0f, 1.0f});

    GameObject& stars =
        AddRect(engine, panel.GetTransform(), "Stars", {300.0f, 245.0f}, {520.0f, 160.0f}).GetGameObject();
    StarSlot(results, stars, 0, -170.0f);
    StarSlot(results, stars, 1, 0.0f);
    StarSlot(results, stars, 2, 170.0f);

    NumberStyle style;
    style.spacing = 62;
    game::Number& goal = AddNumber(panel, "GoalNum", 236.0f, -101.0f, style);
    style.alignment = static_cast<int>(game::Number::Alignment::Left);
    game::Number& total = AddNumber(panel, "TotalNum", 366.0f, -101.0f, style);

    // The run controller of the action screen restarts the level or leaves to the level select.
    engine::ui::Button& exit =
        AddButton(engine, panel.GetTransform(), "ExitButton", "ui/button_levels", {70.0f, -318.0f});
    exit.OnClick().AddListener(
        [&engine]
        {
            if (game::GameManager* manager = game::GameManager::Instance(engine))
                manager->ExitGame();
        });
    // The window's way back: once the results are up, the back key leads to the level select
    // too (the run's result is already stored), even while an unlock popup is open.
    exit.GetGameObject().AddComponent<game::BackButton>(game::ScreenId::SCREEN_LEVELSELECT);
    AddButton(engine, panel.GetTransform(), "RetryButton", "ui/button_wide_retry", {390.0f, -318.0f})
        .OnClick()
        .AddListener(
            [&engine]
            {
                if (game::GameManager* manager = game::GameManager::Instance(engine))
                    manager->Restart();
            });

    // The reward popup with its share button and share-result message.
    game::RewardPopup& reward = AddRewardPopup(p_root);

    game::Popup& newLevels = PopupRoot(p_root, "NewLevelsPopup", {1000.0f, 620.0f});
    GameObject& newLevelsFrame = *FindPath(newLevels.GetGameObject(), "Frame");
    newLevelsFrame.AddComponent<Image>(ArtSprite(engine, "ui/popup_new_levels")).SetRaycastTarget(false);
    // Its OK button sits on the bottom rim, as the art means it to.
    newLevelsFrame.AddComponent<InnerBorder>().Set({1000.0f, 620.0f}, PANEL_RIM).AllowOverhang("OkButton");
    AddCloseButton(newLevels, newLevelsFrame, {0.0f, -305.0f});

    results.SetWindow(window);
    results.SetGoalNumDisplay(goal);
    results.SetTotalNumDisplay(total);
    results.SetCharacterImage(character);
    results.SetCharacterMessage(message);
    results.SetRewardPopup(reward);
    results.SetNewLevelsPopup(newLevels);
    window.SetActive(false);
}

} // namespace

std::array<engine::SpritePtr, 10> LoadDigitSprites(engine::Engine& p_engine)
{
    std::array<engine::SpritePtr, 10> sprites;
    for (int digit = 0; digit < 10; ++digit)
        sprites[static_cast<size_t>(digit)] = ArtSprite(p_engine, "ui/digit_" + std::to_string(digit));
    return sprites;
}

game::Number& AddNumber(GameObject& p_parent, const std::string& p_name, float p_x, float p_y,
                        const NumberStyle& p_style)
{
    engine::Engine& engine = p_parent.GetEngine();
    const Vec2 digitSize{p_style.digitHeight * 0.75f, p_style.digitHeight};
    GameObject& object =
        AddRect(engine, p_parent.GetTransform(), p_name, {p_x, p_y}, digitSize).GetGameObject();
    for (int i = 0; i < p_style.maxDigits; ++i)
    {
        Image& slot = AddImage(engine, object.GetTransform(), "Digit" + std::to_string(i), "", {0.0f, 0.0f},
                               CENTRE, digitSize);
        slot.SetPreserveAspect(true);
    }
    auto& number = object.AddComponent<game::Number>();
    number.SetMaxDigits(p_style.maxDigits);
    number.SetAlignment(static_cast<game::Number::Alignment>(p_style.alignment));
    number.SetShouldPadZeroes(p_style.padZeroes);
    number.SetSpacing(p_style.spacing);
    number.SetDigitSprites(LoadDigitSprites(p_parent.GetEngine()));
    number.Value = 0;
    return number;
}

void BindResultsButtons(GameObject& p_results, std::function<void()> p_retry, std::function<void()> p_exit)
{
    auto bind = [&p_results](const std::string& p_path, std::function<void()> p_call)
    {
        GameObject* object = FindPath(p_results, p_path);
        auto* button = object != nullptr ? object->GetComponent<engine::ui::Button>() : nullptr;
        if (button == nullptr)
            throw std::logic_error("the results window has no button at " + p_path);
        button->OnClick().AddListener(std::move(p_call));
    };
    bind("Window/Panel/RetryButton", std::move(p_retry));
    bind("Window/Panel/ExitButton", std::move(p_exit));
}

void RegisterHudContent(engine::Engine& p_engine)
{
    engine::Resources& resources = p_engine.GetResources();
    resources.RegisterTemplate(HUD_GAUGE_TEMPLATE, BuildGauge);
    resources.RegisterTemplate(HUD_RESULTS_TEMPLATE, BuildResults);
}

} // namespace content

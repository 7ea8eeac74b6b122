#pragma once
// The run's star gauge: two bars (released runners, active runners) measured against the most
// runners the level can produce, three star ticks at the fractions of the star targets, and
// two digit displays (goal count, total). Every change of a count is eased over half a second.
// The run controller calls SetTotalMobs, SetTargets and SetGoal when the level is built, then
// SetGoal, SetReleased and SetActive every frame.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cstdint>
#include <vector>

namespace game
{

class Number;

class MobGauge : public engine::Component
{
  public:
    /// Seconds one bar animation lasts.
    static constexpr float GAUGE_TIME = 0.5f;
    /// Animator bool on every star tick: true shows the tick as reached.
    static constexpr const char* IS_SHOWING = "IsShowing";

    // Content references (not owned; they belong to the gauge's object tree).
    void SetActiveGauge(engine::ui::Image& p_bar) { m_activeGauge = p_bar; }
    void SetActiveEffect(engine::ui::RectTransform& p_marker) { m_activeEffect = p_marker; }
    void SetReleasedGauge(engine::ui::Image& p_bar) { m_releasedGauge = p_bar; }
    void SetReleasedEffect(engine::ui::RectTransform& p_marker) { m_releasedEffect = p_marker; }
    void SetStarTicks(engine::GameObject& p_one, engine::GameObject& p_two, engine::GameObject& p_three);
    void SetGoalNum(Number& p_number) { m_goalNum = p_number; }
    void SetTotalNum(Number& p_number) { m_totalNum = p_number; }

    /// The most runners of the level (its pod count); call before SetTargets.
    void SetTotalMobs(int p_total);
    /// Places the star ticks at the targets' fractions of the total and zeroes the counts.
    void SetTargets(int p_oneStar, int p_twoStar, int p_threeStar);
    void SetGoal(int p_goal);
    /// Starts easing the released bar towards p_released / total; an unchanged count does nothing.
    void SetReleased(int p_released);
    /// Starts easing the active bar towards p_active / total; an unchanged count does nothing.
    void SetActive(int p_active);

    int TotalMobs() const { return m_totalMobs; }
    int ActiveMobs() const { return m_activeMobs; }
    int ReleasedMobs() const { return m_releasedMobs; }
    float OneStarFill() const { return m_oneStarFill; }
    float TwoStarFill() const { return m_twoStarFill; }
    float ThreeStarFill() const { return m_threeStarFill; }
    float TotalWidth() const { return m_totalWidth; }
    bool IsActiveAnimating() const { return m_activeTimer < GAUGE_TIME; }
    bool IsReleasedAnimating() const { return m_releaseTimer < GAUGE_TIME; }

    void Start() override;
    void LateUpdate() override;

  private:
    /// p_count / total; 0 for a level without pods, whose gauge stays empty.
    float Fraction(int p_count) const;
    static void CollectAnimators(const engine::Ref<engine::GameObject>& p_tick,
                                 std::vector<engine::Ref<engine::Animator>>& p_out);
    static void ShowTick(const std::vector<engine::Ref<engine::Animator>>& p_animators, bool p_showing);
    void PlaceEffect(const engine::Ref<engine::ui::RectTransform>& p_effect, float p_fill) const;

    engine::Ref<engine::ui::Image> m_activeGauge;
    engine::Ref<engine::ui::RectTransform> m_activeEffect;
    engine::Ref<engine::ui::Image> m_releasedGauge;
    engine::Ref<engine::ui::RectTransform> m_releasedEffect;
    engine::Ref<engine::GameObject> m_oneStarTick;
    engine::Ref<engine::GameObject> m_twoStarTick;
    engine::Ref<engine::GameObject> m_threeStarTick;
    engine::Ref<Number> m_goalNum;
    engine::Ref<Number> m_totalNum;
    std::vector<engine::Ref<engine::Animator>> m_oneStarAnimators;
    std::vector<engine::Ref<engine::Animator>> m_twoStarAnimators;
    std::vector<engine::Ref<engine::Animator>> m_threeStarAnimators;

    float m_gaugeTime = GAUGE_TIME;
    std::int32_t m_activeMobs = 0;
    std::int32_t m_releasedMobs = 0;
    std::int32_t m_totalMobs = 0;
    float m_currentReleasedFill = 0.0f;
    float m_targetReleasedFill = 0.0f;
    float m_releaseTimer = GAUGE_TIME;
    float m_currentActiveFill = 0.0f;
    float m_targetActiveFill = 0.0f;
    float m_activeTimer = GAUGE_TIME;
    float m_oneStarFill = 0.0f;
    float m_twoStarFill = 0.0f;
    float m_threeStarFill = 0.0f;
    float m_totalWidth = 0.0f;
};

} // namespace game

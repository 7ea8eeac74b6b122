/*
 * Turns runner counts into bar fills, star ticks and digit displays. Counts and star targets are
 * all divided by m_totalMobs, so bars and ticks share one scale. SetReleased and SetActive only
 * capture a start, a target and a fresh timer; LateUpdate then moves the bars. While the two
 * counts are equal, the active bar's ease drives the released bar as well.
 */
#include "game/hud/MobGauge.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/hud/Number.h"

namespace game
{

void MobGauge::SetStarTicks(engine::GameObject& p_one, engine::GameObject& p_two, engine::GameObject& p_three)
{
    m_oneStarTick = p_one;
    m_twoStarTick = p_two;
    m_threeStarTick = p_three;
}

float MobGauge::Fraction(int p_count) const
{
    if (m_totalMobs <= 0)
        return 0.0f;
    // The casts keep the fraction: 5 of 20 gives 0.25, where integer division would give 0.
    return static_cast<float>(p_count) / static_cast<float>(m_totalMobs);
}

void MobGauge::CollectAnimators(const engine::Ref<engine::GameObject>& p_tick,
                                std::vector<engine::Ref<engine::Animator>>& p_out)
{
    // Cleared first so that a repeated call replaces the list. An unset tick leaves it empty, and
    // ShowTick then has nothing to do.
    p_out.clear();
    if (!p_tick)
        return;
    for (engine::Animator* animator : p_tick->GetComponentsInChildren<engine::Animator>())
        p_out.emplace_back(animator);
}

void MobGauge::Start()
{
    CollectAnimators(m_oneStarTick, m_oneStarAnimators);
    CollectAnimators(m_twoStarTick, m_twoStarAnimators);
    CollectAnimators(m_threeStarTick, m_threeStarAnimators);
    if (m_activeGauge)
        m_activeGauge->SetFillAmount(0.0f);
    if (m_releasedGauge)
        m_releasedGauge->SetFillAmount(0.0f);
    // A timer at m_gaugeTime means no ease is running, so the bars rest at zero until a count
    // changes.
    m_releaseTimer = m_gaugeTime;
    m_activeTimer = m_gaugeTime;
}

void MobGauge::SetTotalMobs(int p_total)
{
    m_totalMobs = p_total;
    if (m_totalNum)
        m_totalNum->Value = p_total;
}

void MobGauge::SetTargets(int p_oneStar, int p_twoStar, int p_threeStar)
{
    m_oneStarFill = Fraction(p_oneStar);
    m_twoStarFill = Fraction(p_twoStar);
    m_threeStarFill = Fraction(p_threeStar);
    auto* rect = GetComponent<engine::ui::RectTransform>();
    // Measured here and kept, because PlaceEffect uses the same width to put the markers on the
    // scale of the ticks.
    m_totalWidth = rect != nullptr ? rect->Size().x : 0.0f;
    auto place = [this](const engine::Ref<engine::GameObject>& p_tick, float p_fill)
    {
        if (!p_tick)
            return;
        // Only x moves: a width of 600 and a fill of 0.25 give 150, while y keeps the value set in
        // content.
        if (auto* tickRect = p_tick->GetComponent<engine::ui::RectTransform>())
            tickRect->SetAnchoredPosition({m_totalWidth * p_fill, tickRect->AnchoredPosition().y});
    };
    place(m_oneStarTick, m_oneStarFill);
    place(m_twoStarTick, m_twoStarFill);
    place(m_threeStarTick, m_threeStarFill);
    m_activeMobs = 0;
    m_releasedMobs = 0;
}

void MobGauge::SetGoal(int p_goal)
{
    if (m_goalNum)
        m_goalNum->Value = p_goal;
}

void MobGauge::SetReleased(int p_released)
{
    // The count arrives every frame. Without this return the timer would restart each time and the
    // ease would never finish.
    if (p_released == m_releasedMobs)
        return;
    m_releasedMobs = p_released;
    // Starts from the fill on screen rather than the old target, so a change in the middle of an
    // ease causes no jump.
    m_currentReleasedFill = m_releasedGauge ? m_releasedGauge->GetFillAmount() : 0.0f;
    m_releaseTimer = 0.0f;
    m_targetReleasedFill = Fraction(p_released);
}

void MobGauge::SetActive(int p_active)
{
    if (p_active == m_activeMobs)
        return;
    m_activeMobs = p_active;
    m_currentActiveFill = m_activeGauge ? m_activeGauge->GetFillAmount() : 0.0f;
    m_activeTimer = 0.0f;
    m_targetActiveFill = Fraction(p_active);
}

void MobGauge::ShowTick(const std::vector<engine::Ref<engine::Animator>>& p_animators, bool p_showing)
{
    for (const engine::Ref<engine::Animator>& animator : p_animators)
        if (animator)
            animator->SetBool(IS_SHOWING, p_showing);
}

void MobGauge::PlaceEffect(const engine::Ref<engine::ui::RectTransform>& p_effect, float p_fill) const
{
    if (p_effect)
        p_effect->SetAnchoredPosition({p_fill * m_totalWidth, 0.0f});
}

void MobGauge::LateUpdate()
{
    const float deltaTime = GetTime().DeltaTime();

    // The released bar runs its own ease only while it is ahead of the active one; with equal
    // counts the code further down moves it.
    if (m_releasedMobs > m_activeMobs && m_releaseTimer < m_gaugeTime)
    {
        m_releaseTimer += deltaTime;
        float fill = m_targetReleasedFill;
        // Halfway, at 0.25 of 0.5 seconds, a move from 0.2 to 0.6 shows 0.4. Once the time is up
        // the exact target is used, so a long frame cannot overshoot.
        if (m_releaseTimer < m_gaugeTime)
            fill =
                engine::math::Lerp(m_currentReleasedFill, m_targetReleasedFill, m_releaseTimer / m_gaugeTime);
        if (m_releasedGauge)
            m_releasedGauge->SetFillAmount(fill);
        PlaceEffect(m_releasedEffect, fill);
    }

    if (m_activeTimer >= m_gaugeTime)
        return;
    m_activeTimer += deltaTime;
    float fill = m_targetActiveFill;
    if (m_activeTimer < m_gaugeTime)
        fill = engine::math::Lerp(m_currentActiveFill, m_targetActiveFill, m_activeTimer / m_gaugeTime);
    // Compared with the eased fill, not the target, so a star lights as the bar reaches its tick
    // and goes out again if the bar falls back below it.
    ShowTick(m_oneStarAnimators, fill >= m_oneStarFill);
    ShowTick(m_twoStarAnimators, fill >= m_twoStarFill);
    ShowTick(m_threeStarAnimators, fill >= m_threeStarFill);
    if (m_activeGauge)
        m_activeGauge->SetFillAmount(fill);
    if (m_activeMobs == m_releasedMobs)
    {
        // The released timer does not advance while the counts are equal. Storing the shared fill
        // as its start lets a pending ease set off from the shown position once the counts differ.
        m_currentReleasedFill = fill;
        if (m_releasedGauge)
            m_releasedGauge->SetFillAmount(fill);
        PlaceEffect(m_releasedEffect, fill);
    }
    PlaceEffect(m_activeEffect, fill);
}

} // namespace game

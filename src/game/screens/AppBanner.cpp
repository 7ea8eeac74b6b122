/*
 * Counts down frame time and, when it runs out, either triggers the change animation or swaps the
 * banner at once. With an animator, the swap comes back through the registered Change operation,
 * and ResetTimer then starts the next interval. One index picks both the sprite shown and the
 * address a tap opens.
 */
#include "game/screens/AppBanner.h"

#include "engine/platform/Platform.h"
#include "game/social/AnalyticsWrapper.h"

namespace game
{

AppBanner::AppBanner()
{
    RegisterOperation("Change", [this](const engine::OperationArgs&) { Change(); });
    RegisterOperation("ResetTimer", [this](const engine::OperationArgs&) { ResetTimer(); });
    RegisterOperation("OpenApp", [this](const engine::OperationArgs&) { OpenApp(); });
}

void AppBanner::Awake()
{
    ShowCurrent();
}

void AppBanner::Update()
{
    if (m_isPaused)
        return;
    m_timeUntilChange -= GetTime().DeltaTime();
    if (m_timeUntilChange <= 0.0f)
    {
        if (engine::Animator* animator = m_animator.Get())
            animator->SetTrigger("Change");
        else
            Change(); // no animation to run the change: swap at once and count again
        m_timeUntilChange = m_animator ? HOLD_DURING_CHANGE : CHANGE_INTERVAL;
    }
}

void AppBanner::Change()
{
    if (m_banners.empty())
        return;
    // Wraps to the first page: with 3 banners at index 2, 2 + 1 >= 3 holds, so 0 follows.
    m_currentBanner =
        m_currentBanner + 1 >= static_cast<std::int32_t>(m_banners.size()) ? 0 : m_currentBanner + 1;
    ShowCurrent();
}

void AppBanner::OpenApp()
{
    AnalyticsWrapper::Instance(GetEngine()).LogBannerEvent(m_currentBanner);
    if (m_banners.empty())
        return;
    engine::Platform::GetUrlOpener()->Open(m_banners[static_cast<size_t>(m_currentBanner)].url);
}

void AppBanner::Unpause()
{
    // A full interval starts over: time left before the pause is dropped, and so is a hold.
    m_timeUntilChange = CHANGE_INTERVAL;
    m_isPaused = false;
}

void AppBanner::ShowCurrent()
{
    engine::ui::Image* image = m_bannerImage.Get();
    if (image != nullptr && m_currentBanner < static_cast<std::int32_t>(m_banners.size()))
        image->SetSprite(m_banners[static_cast<size_t>(m_currentBanner)].BannerSprite);
}

} // namespace game

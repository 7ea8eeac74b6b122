#pragma once
// The rotating banner of the title: every 10 s the change animation swaps to the next page;
// a tap opens the page's web address.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game
{

class AppBanner : public engine::Component
{
  public:
    static constexpr float CHANGE_INTERVAL = 10.0f;
    /// Holds the countdown while the change animation runs; ResetTimer ends the hold.
    static constexpr float HOLD_DURING_CHANGE = 999.0f;

    struct BannerInfo
    {
        engine::SpritePtr BannerSprite;
        std::string url;
    };

    /// Registers "Change" and "ResetTimer" (animation events) and "OpenApp" (the tap).
    AppBanner();

    // Content: at least one banner.
    void SetBanners(std::vector<BannerInfo> p_banners) { m_banners = std::move(p_banners); }
    void SetAnimator(engine::Animator* p_animator) { m_animator = p_animator; }
    void SetBannerImage(engine::ui::Image* p_image) { m_bannerImage = p_image; }

    std::int32_t CurrentBanner() const { return m_currentBanner; }
    float TimeUntilChange() const { return m_timeUntilChange; }
    bool IsPaused() const { return m_isPaused; }

    void Change();
    void ResetTimer() { m_timeUntilChange = CHANGE_INTERVAL; }
    /// Reports the tap with the banner shown now and opens its page.
    void OpenApp();
    void Pause() { m_isPaused = true; }
    void Unpause();

    void Awake() override;
    void Update() override;

  private:
    void ShowCurrent();

    std::vector<BannerInfo> m_banners;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::ui::Image> m_bannerImage;
    std::int32_t m_currentBanner = 0;
    float m_timeUntilChange = CHANGE_INTERVAL;
    bool m_isPaused = false;
};

} // namespace game

#pragma once
// The title: a tap-to-start intro on the first visit of each launch, the buttons to the other
// screens, the about popup and the rotating banner. The first play ever goes through the
// tutorial.
#include "engine/anim/Animator.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/screens/AboutPopup.h"
#include "game/screens/AppBanner.h"
#include "game/screens/ScreenButton.h"

namespace game
{

class Title : public engine::Component
{
  public:
    /// Registers "ShowAbout" for the about button.
    Title();

    // Content.
    void SetPlayButton(ScreenButton* p_button) { m_playButton = p_button; }
    void SetTutorialButton(engine::GameObject* p_button) { m_tutorialButton = p_button; }
    void SetAnimator(engine::Animator* p_animator) { m_animator = p_animator; }
    void SetTapText(engine::GameObject* p_tapText) { m_tapText = p_tapText; }
    void SetTapToStartClip(engine::AudioClipPtr p_clip) { m_tapToStartClip = std::move(p_clip); }
    void SetDebugButton(engine::GameObject* p_button) { m_debugButton = p_button; }
    void SetAboutPopup(AboutPopup* p_popup) { m_aboutPopup = p_popup; }
    AboutPopup* GetAboutPopup() const { return m_aboutPopup.Get(); }
    void SetBanner(AppBanner* p_banner) { m_banner = p_banner; }

    /// Opens the about popup and holds the banner while it is open.
    void ShowAbout();

    /// The debug screen is not reachable from here.
    void Awake() override;
    void Start() override;
    void Update() override;

  private:
    engine::Ref<ScreenButton> m_playButton;
    engine::Ref<engine::GameObject> m_tutorialButton;
    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::GameObject> m_tapText;
    engine::AudioClipPtr m_tapToStartClip;
    engine::Ref<engine::GameObject> m_debugButton;
    engine::Ref<AboutPopup> m_aboutPopup;
    engine::Ref<AppBanner> m_banner;
};

} // namespace game

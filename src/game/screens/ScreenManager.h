#pragma once
// The one persistent object through which screens change: current and previous screen, the
// timed transition around the scene switch, the music of each screen, the debug screen on
// top, and a tap effect under the finger outside the run. Screens never load scenes
// themselves; they call LoadNextLevel.
#include "engine/anim/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Coroutine.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Canvas.h"
#include "game/common/GameTypes.h"
#include "game/screens/SoundManager.h"

#include <vector>

namespace game
{

class ScreenManager : public engine::Component
{
  public:
    /// p_engine's surviving instance, or nullptr (see Global::Instance).
    static ScreenManager* Instance(const engine::Engine& p_engine);
    /// A screen change is under way: input that would start another one, or change what the
    /// coming screen works on, is to be ignored.
    static bool ChangeUnderWay(const engine::Engine& p_engine)
    {
        const ScreenManager* manager = Instance(p_engine);
        return manager != nullptr && manager->IsLoading();
    }
    /// The music of a screen; every value outside 1..6 has none.
    static SoundManager::BgmId BgmOf(ScreenId p_screen);

    // Content. Without an animator, screens change at once.
    void SetAnimator(engine::Animator* p_animator) { m_animator = p_animator; }
    /// The transition's animator (null when the screen has none).
    engine::Animator* GetAnimator() const { return m_animator.Get(); }
    void SetCanvas(engine::ui::Canvas* p_canvas) { m_canvas = p_canvas; }
    void SetTapParticleHolder(engine::GameObject* p_holder) { m_tapParticleHolder = p_holder; }

    ScreenId CurrentScreen() const { return m_currentScreen; }
    void SetCurrentScreen(ScreenId p_screen) { m_currentScreen = p_screen; }
    ScreenId PreviousScreen() const { return m_previousScreen; }
    bool IsLoading() const { return m_isLoading; }
    bool IsDebugShowing() const { return m_isDebugShowing; }

    /// Changes to p_screen; nothing when it is already the current screen.
    void LoadNextLevel(ScreenId p_screen);
    /// Loads the current screen again (same transition; the music keeps playing).
    void ReloadScene();
    /// Back to the screen before the last change, if there was one.
    void Back();
    void LoadLevelWithoutTransition();
    /// Cover, switch after half a second (of real time, whatever the time scale), reveal.
    engine::Coroutine LoadLevelWithTransition();
    void StartLoadLevel();
    void LoadLevel();
    void EndLoadLevel() { m_isLoading = false; }
    SoundManager::BgmId GetCurrentBgm() const { return BgmOf(m_currentScreen); }
    /// The debug screen, loaded additively on top of the current one.
    void ShowDebug();
    void HideDebug();
    void OnSceneLoaded(engine::Scene& p_scene, engine::LoadSceneMode p_mode);

    /// A later copy destroys its own object; the first is kept across loads.
    void Awake() override;
    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

  private:
    void StartChange();
    void MoveTapHolder();

    engine::Ref<engine::Animator> m_animator;
    engine::Ref<engine::ui::Canvas> m_canvas;
    engine::Ref<engine::GameObject> m_tapParticleHolder;
    ScreenId m_currentScreen = ScreenId::SCREEN_TITLE;
    ScreenId m_previousScreen = ScreenId::SCREEN_NONE;
    bool m_isLoading = false;
    bool m_isDebugShowing = false;
    std::vector<engine::Ref<engine::Animator>> m_tapAnimators;
    std::vector<engine::Ref<engine::ParticleSystem>> m_tapParticles;
};

} // namespace game

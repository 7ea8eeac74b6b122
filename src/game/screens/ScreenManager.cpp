/*
 * Carries a screen change from the request to the loaded scene. LoadNextLevel records the old and
 * new screen, StartChange picks the timed or the immediate path, and both run StartLoadLevel and
 * then LoadLevel, which take the scene number and the music from the already updated
 * m_currentScreen. OnSceneLoaded then gives the canvas a camera to match. m_isLoading spans the
 * change and keeps new tap effects from starting; Update triggers those effects, and LateUpdate
 * moves their holder along with a held pointer.
 */
#include "game/screens/ScreenManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Owned.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/PrimaryPointer.h"

namespace game
{

ScreenManager* ScreenManager::Instance(const engine::Engine& p_engine)
{
    return engine::SoleInstance<ScreenManager>::Of(p_engine);
}

namespace
{
constexpr double HALF_TRANSITION = 0.5;
}

// Screens that share a piece can follow each other without a break in the music, as from title to
// tutorial: StartLoadLevel and PlayBgm compare these ids, not the screens. BGM_NONE makes PlayBgm
// stop the music.
SoundManager::BgmId ScreenManager::BgmOf(ScreenId p_screen)
{
    using BgmId = SoundManager::BgmId;
    switch (p_screen)
    {
    case ScreenId::SCREEN_TITLE:
        return BgmId::BGM_TITLE;
    case ScreenId::SCREEN_LEVELSELECT:
        return BgmId::BGM_LEVELSELECT;
    case ScreenId::SCREEN_ACTION:
        return BgmId::BGM_ACTION;
    case ScreenId::SCREEN_COLLECTION:
        return BgmId::BGM_COLLECTION;
    case ScreenId::SCREEN_TUTORIAL:
        return BgmId::BGM_TITLE;
    case ScreenId::SCREEN_CUSTOMLEVELSELECT:
        return BgmId::BGM_LEVELSELECT;
    case ScreenId::SCREEN_EDITOR:
        return BgmId::BGM_LEVELSELECT;
    default:
        return BgmId::BGM_NONE;
    }
}

void ScreenManager::Awake()
{
    // A copy that fails to claim the place leaves before it adds the scene listener or any
    // operation, so one click or load is not handled twice.
    if (!GetEngine().GetSubsystem<engine::SoleInstance<ScreenManager>>().Claim(*this))
    {
        GetEngine().Destroy(GetGameObject());
        return;
    }
    if (GetTransform().Parent() == nullptr)
        GetEngine().DontDestroyOnLoad(GetGameObject());
    GetEngine().AddSceneLoadedListener([this](engine::Scene& p_scene, engine::LoadSceneMode p_mode)
                                       { OnSceneLoaded(p_scene, p_mode); },
                                       this);

    // What content binds to buttons and animation events.
    RegisterOperation("Back", [this](const engine::OperationArgs&) { Back(); });
    RegisterOperation("ShowDebug", [this](const engine::OperationArgs&) { ShowDebug(); });
    RegisterOperation("HideDebug", [this](const engine::OperationArgs&) { HideDebug(); });
    RegisterOperation("ReloadScene", [this](const engine::OperationArgs&) { ReloadScene(); });
    RegisterOperation("LoadNextLevel", [this](const engine::OperationArgs& p_args)
                      { LoadNextLevel(static_cast<ScreenId>(p_args.intValue)); });
}

void ScreenManager::OnDestroy()
{
    GetEngine().GetSubsystem<engine::SoleInstance<ScreenManager>>().Release(*this);
}

void ScreenManager::Start()
{
    // Keeps a copy turned away in Awake from touching the music, should its Start still run.
    if (Instance(GetEngine()) != this)
        return;
    // The effects are gathered once, so the holder and its children must be in place before Start.
    if (engine::GameObject* holder = m_tapParticleHolder.Get())
    {
        for (engine::Animator* animator : holder->GetComponentsInChildren<engine::Animator>())
            m_tapAnimators.emplace_back(animator);
        for (engine::ParticleSystem* particles : holder->GetComponentsInChildren<engine::ParticleSystem>())
            m_tapParticles.emplace_back(particles);
    }
    // Nothing has been loaded through LoadLevel yet, so the first screen's music starts here. The
    // sound manager needs its clips by now, since PlayBgm throws for an id without one.
    if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayBgm(GetCurrentBgm());
}

void ScreenManager::LoadNextLevel(ScreenId p_screen)
{
    // Without this test a repeated request would make the previous screen equal to the current
    // one, and Back would have nowhere to go.
    if (p_screen == m_currentScreen)
        return;
    m_previousScreen = m_currentScreen;
    m_currentScreen = p_screen;
    StartChange();
}

void ScreenManager::ReloadScene()
{
    StartChange();
}

void ScreenManager::Back()
{
    // LoadNextLevel swaps the two screens, so Back toggles: after title to level select, one Back
    // gives the title and a second one the level select again.
    if (m_previousScreen != ScreenId::SCREEN_NONE)
        LoadNextLevel(m_previousScreen);
}

void ScreenManager::StartChange()
{
    if (m_animator)
        StartCoroutine(LoadLevelWithTransition());
    else
        LoadLevelWithoutTransition();
}

void ScreenManager::LoadLevelWithoutTransition()
{
    StartLoadLevel();
    LoadLevel();
    m_isLoading = false;
}

engine::Coroutine ScreenManager::LoadLevelWithTransition()
{
    if (engine::Animator* animator = m_animator.Get())
        animator->SetTrigger("Start");
    StartLoadLevel();
    // Scaled by the time scale of this moment, so a paused run (0.0001) still waits half a
    // second of real time; with a scale of 0 the switch comes on the next frame.
    co_await engine::WaitForSeconds{HALF_TRANSITION * GetTime().TimeScale()};
    LoadLevel();
    // LoadLevel has set the time scale to 1, so this wait needs no scaling to last half a second.
    co_await engine::WaitForSeconds{HALF_TRANSITION};
    EndLoadLevel();
}

void ScreenManager::StartLoadLevel()
{
    m_isLoading = true;
    SoundManager* sound = SoundManager::Instance(GetEngine());
    // m_currentScreen is already the new screen here. Different music falls silent while the
    // screen is covered; the same piece plays on, and PlayBgm in LoadLevel then returns early.
    if (sound != nullptr && GetCurrentBgm() != sound->CurrentBgm())
        sound->StopBgm();
}

void ScreenManager::LoadLevel()
{
    // A screen left while paused would otherwise hand its slowed time to the next one.
    GetEngine().GetTime().SetTimeScale(1.0f);
    // The numeric values of ScreenId double as scene numbers, so the enum and the scene order must
    // change together.
    GetEngine().LoadScene(static_cast<int>(m_currentScreen), engine::LoadSceneMode::Single);
    if (SoundManager* sound = SoundManager::Instance(GetEngine()))
        sound->PlayBgm(GetCurrentBgm());
}

void ScreenManager::ShowDebug()
{
    m_isDebugShowing = true;
    GetEngine().LoadScene(static_cast<int>(ScreenId::SCREEN_DEBUG), engine::LoadSceneMode::Additive);
}

void ScreenManager::HideDebug()
{
    GetEngine().UnloadSceneAsync(static_cast<int>(ScreenId::SCREEN_DEBUG));
    m_isDebugShowing = false;
}

void ScreenManager::OnSceneLoaded(engine::Scene& /*p_scene*/, engine::LoadSceneMode p_mode)
{
    // The debug screen comes in additively and leaves the canvas with the camera it has.
    if (p_mode == engine::LoadSceneMode::Additive)
        return;
    engine::ui::Canvas* canvas = m_canvas.Get();
    if (canvas == nullptr)
        return;
    engine::Camera* camera = nullptr;
    if (m_currentScreen == ScreenId::SCREEN_ACTION)
    {
        if (engine::GameObject* uiCamera = GetEngine().Find("UI Camera"))
            camera = uiCamera->GetComponent<engine::Camera>();
    }
    else
    {
        camera = engine::Camera::Main(GetEngine());
    }
    canvas->SetWorldCamera(camera);
}

void ScreenManager::Update()
{
    engine::Input& input = GetEngine().GetSubsystem<engine::Input>();
    if (m_isLoading || m_currentScreen == ScreenId::SCREEN_ACTION || !PrimaryPointer::WentDown(input))
        return;
    // Moved before the triggers, so that the effect begins under the pointer and not at the last
    // tap.
    MoveTapHolder();
    for (const auto& animator : m_tapAnimators)
        if (engine::Animator* live = animator.Get())
            live->SetTrigger("Start");
    for (const auto& particles : m_tapParticles)
        if (engine::ParticleSystem* live = particles.Get())
        {
            live->Stop();
            live->Play();
        }
}

void ScreenManager::LateUpdate()
{
    if (PrimaryPointer::IsHeld(GetEngine().GetSubsystem<engine::Input>()))
        MoveTapHolder();
}

void ScreenManager::MoveTapHolder()
{
    engine::GameObject* holder = m_tapParticleHolder.Get();
    if (holder == nullptr)
        return;
    engine::Vec2 screen = PrimaryPointer::Position(GetEngine().GetSubsystem<engine::Input>());
    // A holder on a canvas is placed through its rectangle (the layout pass rewrites its
    // transform); a world object through the main camera.
    if (auto* rect = holder->GetComponent<engine::ui::RectTransform>())
    {
        engine::ui::RectTransform* parent = rect->ParentRectTransform();
        if (parent == nullptr)
            return;
        engine::Vec2 local = engine::ui::Canvas::ScreenToLocalPoint(*parent, screen);
        engine::Rect area = parent->GetRect();
        engine::Vec2 anchor = rect->AnchorMin();
        // The anchored position counts from the anchor point, not from the parent's origin. With a
        // parent area from x = -400 and 800 wide, an anchor of 0.5 lies at 0, so local x 100 stays
        // 100; an anchor of 0 lies at -400 and gives 500.
        rect->SetAnchoredPosition(
            {local.x - (area.x + area.width * anchor.x), local.y - (area.y + area.height * anchor.y)});
        return;
    }
    engine::Camera* camera = engine::Camera::Main(GetEngine());
    if (camera == nullptr)
        return;
    engine::Vec3 world = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    // The depth from the camera is dropped, which keeps the holder on the plane z = 0.
    holder->GetTransform().SetPosition({world.x, world.y, 0.0f});
}

} // namespace game

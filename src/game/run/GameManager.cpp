/*
 * Runs one action screen as a state machine: loading, running, ending, results. Start builds the
 * level and hands its numbers to the gauge, camera and background; Update waits for the screen
 * change, then feeds the gauge and watches for the end. Goal contacts and the per-frame check both
 * go through onGoal, the one place that enters the results. Pause, overlay and lost are flags kept
 * beside the state, and together they decide who may freeze or wake the play field.
 */
#include "game/run/GameManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Owned.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/context/Global.h"
#include "game/drawing/WorldCanvas.h"
#include "game/hud/FastForward.h"
#include "game/hud/MobGauge.h"
#include "game/hud/Number.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/progress/SaveData.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/scenery/CameraController.h"
#include "game/scenery/Parallax.h"
#include "game/screens/Popup.h"
#include "game/screens/Results.h"
#include "game/screens/ScreenManager.h"
#include "game/social/AnalyticsWrapper.h"

#include <stdexcept>

namespace game
{

GameManager* GameManager::Instance(const engine::Engine& p_engine)
{
    return engine::SoleInstance<GameManager>::Of(p_engine);
}

namespace
{
Global& TheGlobal(const engine::Engine& p_engine)
{
    Global* global = Global::Instance(p_engine);
    if (global == nullptr)
        throw std::logic_error("the action screen needs the game context (Global) to exist");
    return *global;
}

// Tells a lead that finished from one that died on the way. Update needs this to declare a run
// lost, and onGoal to let it reach the results. No crowd or no lead counts as not there.
bool LeadAtGoal(const StickmenHandler* p_crowd)
{
    const Stickman* lead = p_crowd != nullptr ? p_crowd->Lead() : nullptr;
    return lead != nullptr && lead->HasReachedGoal();
}

ScreenManager& TheScreenManager(const engine::Engine& p_engine)
{
    ScreenManager* screens = ScreenManager::Instance(p_engine);
    if (screens == nullptr)
        throw std::logic_error("the action screen needs the screen manager to exist");
    return *screens;
}
} // namespace

void GameManager::SetWorldCanvas(WorldCanvas& p_canvas)
{
    m_worldCanvas = p_canvas;
}

void GameManager::SetStickmen(StickmenHandler& p_stickmen)
{
    m_Stickmen = p_stickmen;
}

void GameManager::SetLevelLoader(LevelMapLoader& p_loader)
{
    m_levelLoader = p_loader;
}

void GameManager::SetCamera(CameraController& p_camera)
{
    m_camera = p_camera;
}

void GameManager::SetGauge(MobGauge& p_gauge)
{
    m_gauge = p_gauge;
}

void GameManager::SetResultsWindow(Results& p_results)
{
    m_resultsWindow = p_results;
}

int GameManager::Score() const
{
    // The goal count includes the lead, which earns no score. With four released runners at the
    // goal the score is 4 before the lead arrives (count 4) and still 4 after it (count 5).
    Stickman* lead = m_Stickmen ? m_Stickmen->Lead() : nullptr;
    return lead != nullptr && lead->HasReachedGoal() ? m_GoalReach - 1 : m_GoalReach;
}

int GameManager::CalculateStars(int p_score, int p_oneStar, int p_twoStar, int p_threeStar)
{
    // Meeting a target exactly is enough. With targets 5, 10 and 15, a score of 12 fails the first
    // test, passes the second and gives 2. The targets must rise from one star to three, or a
    // higher rating hides a lower one.
    if (p_score >= p_threeStar)
        return 3;
    if (p_score >= p_twoStar)
        return 2;
    if (p_score >= p_oneStar)
        return 1;
    return 0;
}

void GameManager::Awake()
{
    GetEngine().GetSubsystem<engine::SoleInstance<GameManager>>().Replace(*this);
    RegisterOperation("PauseGame", [this](const engine::OperationArgs&) { PauseGame(); });
    RegisterOperation("UnPauseGame", [this](const engine::OperationArgs&) { UnPauseGame(); });
    RegisterOperation("Restart", [this](const engine::OperationArgs&) { Restart(); });
    RegisterOperation("ExitGame", [this](const engine::OperationArgs&) { ExitGame(); });
    RegisterOperation("ActivateOnscreenPods",
                      [this](const engine::OperationArgs&) { ActivateOnscreenPods(); });
}

void GameManager::OnDestroy()
{
    GetEngine().GetSubsystem<engine::SoleInstance<GameManager>>().Release(*this);
}

void GameManager::Start()
{
    Global& global = TheGlobal(GetEngine());
    if (global.LevelFileId() != -1 && !IsCustomLevel())
        AnalyticsWrapper::Instance(GetEngine())
            .LogLevelStartEvent(global.LevelFileId(), global.CurrentCharacter(), global.CurrentLevel());

    engine::Transform& world = m_worldCanvas->GetTransform();
    // Everything below reads from the level, so it has to be built first.
    m_level = m_levelLoader->GenerateLevel(world, m_levelLoader->LoadLevelInfo(global.LevelFileId()));

    if (!IsCustomLevel())
    {
        SaveData& save = SaveData::Instance(GetEngine());
        save.SetStagePlayed(global.CurrentCharacter(), global.CurrentLevel());
        // Written at once, so the stage stays marked as played even when the run is lost or left
        // before its results.
        save.Save();
    }

    m_worldCanvas->SetLevel(m_level.Get());
    // Enabled, but no strokes until the screen change is over and the run begins.
    m_worldCanvas->SetReadsStrokes(false);

    m_gauge->SetTotalMobs(m_level->GetPodCount());
    m_totalPods = m_level->GetPodCount();
    m_gauge->SetTargets(m_level->OneStarTarget, m_level->TwoStarTarget, m_level->ThreeStarTarget);
    m_gauge->SetGoal(0);

    m_GoalReach = 0;

    // The lead is put at the level's start before the camera takes it as its target.
    m_Stickmen->PrepLead(m_level->StartPosition);
    m_Stickmen->Hide();

    m_camera->SetGoalX(m_level->GoalX());
    m_camera->SetTarget(m_Stickmen->Lead());
    m_camera->SetEnabled(true);

    engine::GameObject& background =
        GetEngine().Instantiate("BG/" + std::string(BackgroundName(global.CurrentBackground())), &world);
    m_background = background.GetComponent<Parallax>();
    if (!m_background)
        throw std::runtime_error("background \"" + background.GetName() + "\" has no Parallax on its root");
    // Needs both the camera and the finished level's bounds. The background is activated only
    // after this.
    m_background->SetupLevel(m_camera.Get(), m_level->CalculateBounds());
    background.SetActive(true);
}

void GameManager::Update()
{
    switch (m_State)
    {
    case GameState::GAME_LOADING:
        // StartGame leaves this state, so the run is started once, on the first frame that finds
        // the screen change over.
        if (!TheScreenManager(GetEngine()).IsLoading())
            StartGame();
        break;
    case GameState::GAME_RUNNING:
    case GameState::GAME_END:
        m_gauge->SetGoal(Score());
        m_gauge->SetReleased(m_Stickmen->ReleasedStickmenCount());
        m_gauge->SetActive(m_Stickmen->ActiveStickmenCount());
        // The lost flag keeps this from opening the window again each frame. A lead that is dead
        // but has reached the goal did not lose: its run goes on to the results.
        if (!m_IsLost && m_Stickmen->IsLeadDead() && !LeadAtGoal(m_Stickmen.Get()))
            LoseRun();
        // The last released runner may die away from the goal after the lead has arrived. No
        // further contact would then end the run, so this check does it.
        if (m_Stickmen->IsAllDead() && m_GoalReach >= 1)
            onGoal(nullptr);
        break;
    case GameState::GAME_RESULTS:
        break;
    }
}

void GameManager::StartGame()
{
    m_State = GameState::GAME_RUNNING;
    if (WorldCanvas* canvas = m_worldCanvas.Get())
        canvas->SetReadsStrokes(true);
    m_Stickmen->StartStickmen();
}

void GameManager::onGoal(Stickman* p_stickMan)
{
    if (m_State == GameState::GAME_RESULTS)
        return;
    m_State = GameState::GAME_END;
    // The runner's own flag makes repeated contacts count once. Clearing that flag during a run
    // would let the same runner be counted again.
    if (p_stickMan != nullptr && !p_stickMan->HasReachedGoal())
    {
        p_stickMan->SetHasReachedGoal(true);
        ++m_GoalReach;
    }
    // A lead that died on the way never gets here: its run stays short of the results.
    if (!m_Stickmen->IsAllDead() || !LeadAtGoal(m_Stickmen.Get()))
        return;

    // Set before the rest, so that a later contact or frame check returns at the top and the
    // result is stored and shown once.
    m_State = GameState::GAME_RESULTS;
    EnableFastForward(false);
    m_worldCanvas->ForceEnd();
    m_worldCanvas->SetEnabled(false);
    m_Stickmen->Hide();
    m_camera->SetEnabled(false);

    // The lead is known to be at the goal here, so it is simply taken off: a count of 8 gives a
    // score of 7.
    int score = m_GoalReach - 1;
    int stars =
        CalculateStars(score, m_level->OneStarTarget, m_level->TwoStarTarget, m_level->ThreeStarTarget);
    Global& global = TheGlobal(GetEngine());
    if (IsCustomLevel())
    {
        // A custom run goes to the keeper, if there is one, and returns before the save and the
        // end event.
        if (m_customResultKeeper)
            m_customResultKeeper(score, stars);
        m_resultsWindow->Show(global.CurrentCharacter(), score, m_totalPods, stars);
        return;
    }
    SaveData& save = SaveData::Instance(GetEngine());
    save.SetStageInfo(global.CurrentCharacter(), global.CurrentLevel(), score, stars);
    save.Save();
    AnalyticsWrapper::Instance(GetEngine())
        .LogLevelEndEvent(global.LevelFileId(), global.CurrentCharacter(), global.CurrentLevel(), score,
                          stars);
    m_resultsWindow->Show(global.CurrentCharacter(), score, m_totalPods, stars);
}

Stickman& GameManager::SpawnStickman(engine::Vec2 p_position, engine::Vec2 p_spawnAngle)
{
    engine::GameObject& object = GetEngine().Instantiate(m_stickmanTemplate);
    object.GetTransform().SetPosition({p_position.x, p_position.y, 0.0f});
    Stickman* runner = object.GetComponent<Stickman>();
    if (runner == nullptr)
    {
        // Removes the object just created, so a failed spawn leaves nothing behind in the scene.
        GetEngine().Destroy(object);
        throw std::runtime_error("runner template \"" + m_stickmanTemplate + "\" has no Stickman");
    }
    m_Stickmen->Add(*runner);
    // Must be set before the runner's Start, which enters the spawned state only for a force that
    // is not zero. An exit direction of (0.5, 1) gives a force of (200, 400).
    runner->m_SpawnForce = p_spawnAngle * SPAWN_FORCE;
    runner->SpawnAnim();
    // A runner released during the player's pause has to be frozen like the rest, since it missed
    // the PauseAll that stopped them.
    if (m_IsPaused)
        runner->Pause(true);
    return *runner;
}

void GameManager::ActivateOnscreenPods()
{
    m_level->ActivateOnscreenPods();
}

void GameManager::LoseRun()
{
    // From here on PauseGame, UnPauseGame and UnPauseAll return without doing anything, so the
    // field cannot be woken again.
    m_IsLost = true;
    EnableFastForward(false);
    if (m_IsPaused)
    {
        // The lost window takes the pause window's place.
        m_IsPaused = false;
        if (m_pauseWindow)
            m_pauseWindow->SetActive(false);
        // UnPauseGame no longer runs for a lost run, so the pause's time scale has to be undone
        // here.
        GetEngine().GetTime().SetTimeScale(1.0f);
    }
    m_worldCanvas->ForceEnd();
    m_worldCanvas->SetEnabled(false);
    // An overlay has already frozen the field.
    if (!m_IsOverlayEnabled)
        PauseAll();
    engine::GameObject* window = m_lostWindow ? m_lostWindow.Get() : m_pauseWindow.Get();
    if (window != nullptr)
    {
        // Over the hud and any overlay on its canvas.
        window->GetTransform().SetAsLastSibling();
        window->SetActive(true);
    }
}

void GameManager::PauseAll()
{
    m_Stickmen->Pause(true);
    m_camera->Pause(true);
    m_worldCanvas->Pause(true);
}

void GameManager::UnPauseAll()
{
    // The bomb's overlay ending does not wake a lost run's field.
    if (m_IsLost)
        return;
    m_Stickmen->Pause(false);
    m_camera->Pause(false);
    m_worldCanvas->Pause(false);
}

void GameManager::PauseGame()
{
    if ((m_State != GameState::GAME_RUNNING && m_State != GameState::GAME_END) || m_IsLost)
        return;
    m_IsPaused = true;
    EnableFastForward(false);
    GetEngine().GetTime().SetTimeScale(PAUSED_TIME_SCALE);
    if (m_pauseWindow)
    {
        // Over everything else on its canvas, the bomb's overlay too (added there later).
        m_pauseWindow->GetTransform().SetAsLastSibling();
        m_pauseWindow->SetActive(true);
    }
    // Stickman::Pause(true) stores the runner's velocity and then zeroes it. Freezing again on top
    // of an overlay would store that zero, and the runner would resume at rest.
    if (!m_IsOverlayEnabled)
        PauseAll();
    m_worldCanvas->SetEnabled(false);
}

void GameManager::UnPauseGame()
{
    if (m_IsLost)
        return; // nothing to resume: the way on is a restart or the level select
    m_IsPaused = false;
    if (m_pauseWindow)
        m_pauseWindow->SetActive(false);
    // While an overlay is still up the field stays frozen; the bomb wakes it when its effect ends.
    if (!m_IsOverlayEnabled)
        UnPauseAll();
    m_worldCanvas->SetEnabled(true);
    GetEngine().GetTime().SetTimeScale(1.0f);
    EnableFastForward(true);
}

bool GameManager::IsCustomLevel() const
{
    // A level without an entry counts as a shipped one, so its progress is saved.
    const LevelInfoObject* entry = TheGlobal(GetEngine()).CurrentLevelInfo();
    return entry != nullptr && entry->Custom;
}

void GameManager::SetFastForward(FastForward& p_fastForward)
{
    m_fastForward = p_fastForward;
}

void GameManager::EnableFastForward(bool p_enabled)
{
    // The control is optional: without one this does nothing.
    if (FastForward* fastForward = m_fastForward.Get())
        fastForward->SetEnabled(p_enabled);
}

void GameManager::OnApplicationPause(bool p_paused)
{
    // Coming back to the application does not resume the run; the player has to do that. The test
    // of the pause flag matters because losing focus and being paused can both be reported for one
    // interruption, and a second pause would overwrite the stored velocities.
    if (p_paused && !m_IsPaused)
        PauseGame();
}

void GameManager::OnApplicationFocus(bool p_focused)
{
    if (!p_focused && !m_IsPaused)
        PauseGame();
}

void GameManager::Restart()
{
    Global& global = TheGlobal(GetEngine());
    // Logged before the reload, while the crowd and its counts still exist.
    AnalyticsWrapper::Instance(GetEngine())
        .LogLevelRestartEvent(global.LevelFileId(), global.CurrentCharacter(), global.CurrentLevel(),
                              m_Stickmen->ReleasedStickmenCount(), m_Stickmen->ActiveStickmenCount(),
                              Score());
    TheScreenManager(GetEngine()).ReloadScene();
}

void GameManager::ExitGame()
{
    Global& global = TheGlobal(GetEngine());
    AnalyticsWrapper::Instance(GetEngine())
        .LogLevelQuitEvent(global.LevelFileId(), global.CurrentCharacter(), global.CurrentLevel(),
                           m_Stickmen->ReleasedStickmenCount(), m_Stickmen->ActiveStickmenCount(), Score());
    global.SetCurrentGameInfo(nullptr);
    // The level's entry names the screen to return to; without an entry it is the level select.
    const LevelInfoObject* entry = global.CurrentLevelInfo();
    TheScreenManager(GetEngine())
        .LoadNextLevel(entry != nullptr ? entry->LeaveTo : ScreenId::SCREEN_LEVELSELECT);
}

} // namespace game

/*
 * Builds a Replay from a live engine and writes it to a file. A single-mode scene load sets a
 * flag; the next BeforeFrame closes an unfinished run, then begins one if the new scene has a
 * GameManager. BeforeFrame adds the frame's entry, the input observer fills it while the frame
 * runs, and AfterFrame adds its trace hash. Both calls must therefore wrap each frame in that
 * order. Reaching the results writes a complete run, while a scene change or destruction writes a
 * partial one.
 */
#include "app/ReplayRecorder.h"

#include "app/Command.h"
#include "app/SimTrace.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/context/Global.h"
#include "game/level/Level.h"
#include "game/progress/SaveData.h"
#include "game/progress/SaveDataSerializer.h"
#include "game/screens/ScreenManager.h"

#include <cmath>
#include <string>
#include <tuple>

namespace app
{

ReplayRecorder::ReplayRecorder(engine::Engine& p_engine, std::filesystem::path p_file,
                               std::optional<std::filesystem::path> p_traceFile)
    : m_engine(p_engine), m_file(std::move(p_file)), m_traceFile(std::move(p_traceFile))
{
    // The run starts from the clock of the load: the first frame after it is the first that
    // its components live through (a screen loaded before the loop has no frame before it).
    m_listener = m_engine.AddSceneLoadedListener(
        [this](engine::Scene&, engine::LoadSceneMode p_mode)
        {
            // Scenes added beside the current one leave the run as it is.
            if (p_mode != engine::LoadSceneMode::Single)
                return;
            m_sceneLoaded = true;
            m_loadClock = m_engine.GetTime().GetClock();
            m_application.clear(); // the screen before had those
        });
    m_engine.SetApplicationEventObserver([this](engine::Engine::ApplicationEvent p_kind, bool p_value)
                                         { m_application.emplace_back(p_kind, p_value); });
    m_engine.GetSubsystem<engine::Input>().SetEventObserver(
        [this](const engine::InputEvent& p_event)
        {
            // BeforeFrame has already pushed the current frame, so back() is the frame applying
            // this event. Events outside a run are dropped.
            if (m_run && !m_run->frames.empty())
                m_run->frames.back().events.push_back(p_event);
        });
}

ReplayRecorder::~ReplayRecorder()
{
    // The callbacks capture this, so they are detached first. The engine must outlive the
    // recorder, since Finish also reads from it.
    m_engine.GetSubsystem<engine::Input>().SetEventObserver(nullptr);
    m_engine.SetApplicationEventObserver(nullptr);
    m_engine.RemoveSceneLoadedListener(m_listener);
    if (m_run && !m_wroteComplete)
    {
        // An exception leaving a destructor would end the program, so a failed write is logged
        // instead.
        try
        {
            Finish(false);
        }
        catch (const CommandError& error)
        {
            engine::Log::Write(engine::LogLevel::Error, error.message);
        }
    }
}

void ReplayRecorder::BeforeFrame(double p_seconds)
{
    if (m_sceneLoaded)
    {
        m_sceneLoaded = false;
        // Must come before the reset, as Finish writes from m_run.
        if (m_run && !m_wroteComplete)
            Finish(false);
        m_run.reset();
        if (game::GameManager::Instance(m_engine) != nullptr)
            Begin();
    }
    if (!m_run)
    {
        m_application.clear();
        return;
    }
    // The frames at the start that still belong to the screen change.
    game::ScreenManager* screens = game::ScreenManager::Instance(m_engine);
    bool loading = screens != nullptr && screens->IsLoading();
    // Counts an unbroken stretch from the first frame: loading, loading, done gives 2. The first
    // frame that isn't loading clears m_loading, so a later screen change adds nothing.
    if (m_loading && loading && m_run->loadingFrames == static_cast<long>(m_run->frames.size()))
        ++m_run->loadingFrames;
    else
        m_loading = false;
    m_run->frames.push_back({p_seconds, {}, 0, std::move(m_application), std::nullopt});
    // A moved-from vector has unspecified contents; clearing makes it empty for the next frame.
    m_application.clear();
    if (std::pair<int, int> screen = ScreenSize(); screen != m_screen)
    {
        m_run->frames.back().screen = screen;
        m_screen = screen;
    }
    m_runSeconds += p_seconds;
}

void ReplayRecorder::AfterFrame()
{
    if (!m_run)
        return;
    // A screen opened before the loop reads the tuning and the save in its first frame.
    if (m_run->frames.size() == 1)
    {
        m_run->tuning = Replay::CurrentTuning(m_engine);
        m_run->save = game::SaveDataSerializer::Serialize(game::SaveData::Instance(m_engine).Data());
    }
    // Traced as a replay traces it: the run controller after the frame, which is the next
    // screen's when the frame left this one.
    game::GameManager* manager = game::GameManager::Instance(m_engine);
    // The frame number counts from 1 and the time includes this frame, as in ShowReplay. Without a
    // manager the hash stays 0, which the replay also expects.
    if (manager != nullptr)
        m_run->frames.back().traceHash =
            m_trace->Frame(m_engine, *manager, static_cast<long>(m_run->frames.size()), m_runSeconds);
    if (m_sceneLoaded)
        return; // the frame ended the run by leaving its screen; the next one begins another
    if (manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RESULTS)
    {
        Finish(true);
        m_run.reset();
    }
}

void ReplayRecorder::Begin()
{
    game::Global* global = game::Global::Instance(m_engine);
    // m_run stays empty here, so BeforeFrame records nothing until another scene load.
    if (global == nullptr)
        return;
    Replay run;
    run.level = std::string(game::CharacterName(global->CurrentCharacter())) + ":" +
                std::to_string(global->CurrentLevel());
    // File names count from 1: id 0 gives "Levels/level1".
    run.levelFile = "Levels/level" + std::to_string(global->LevelFileId() + 1);
    run.levelHash = Replay::HashLevel(m_engine.GetResources().TryLoadText(run.levelFile).value_or(""));
    m_screen = ScreenSize();
    std::tie(run.screenWidth, run.screenHeight) = m_screen;
    run.clock = m_loadClock;
    if (game::ScreenManager* screens = game::ScreenManager::Instance(m_engine))
        if (engine::Animator* animator = screens->GetAnimator())
        {
            run.transitionState = animator->CurrentStateName();
            run.transitionTime = animator->CurrentNormalizedTime();
        }
    m_run = std::move(run);
    m_loading = true;
    m_runSeconds = 0.0;
    // Each run gets a fresh trace. Its lines are kept in memory only when Finish will write them
    // out.
    m_trace.emplace(m_traceFile ? SimTrace::Keep::Memory : SimTrace::Keep::Nothing);
}

std::pair<int, int> ReplayRecorder::ScreenSize() const
{
    engine::Vec2 screen = m_engine.GetSubsystem<engine::RenderSystem>().ScreenSize();
    // Rounds to whole pixels, so 1279.6 becomes 1280 and BeforeFrame compares integers.
    return {static_cast<int>(std::lround(screen.x)), static_cast<int>(std::lround(screen.y))};
}

void ReplayRecorder::Finish(bool p_complete)
{
    game::GameManager* manager = game::GameManager::Instance(m_engine);
    // A run cut short keeps the empty result state, meaning no outcome.
    if (p_complete && manager != nullptr)
    {
        m_run->resultState = GameStateName(manager->State());
        m_run->resultScore = manager->Score();
        if (game::Level* level = manager->GetLevel())
            m_run->resultStars = game::GameManager::CalculateStars(
                m_run->resultScore, level->OneStarTarget, level->TwoStarTarget, level->ThreeStarTarget);
    }
    m_run->Save(m_file);
    if (m_trace && m_traceFile)
        m_trace->WriteTo(*m_traceFile);
    engine::Log::Write(engine::LogLevel::Info, "replay of " + m_run->level + " written to " +
                                                   m_file.string() +
                                                   (p_complete ? "" : " (the run did not finish)"));
    // Stays true once set: later partial runs no longer replace the file, but a later complete run
    // does.
    m_wroteComplete = m_wroteComplete || p_complete;
}

} // namespace app

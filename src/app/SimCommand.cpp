// chalkdash sim: one run of a level, headless, at a fixed frame time, with scripted strokes fed
// through the touch input a player uses; prints the run's outcome as one line of JSON.
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/Replay.h"
#include "app/ScratchDataDir.h"
#include "app/SimOptions.h"
#include "app/SimRun.h"
#include "app/SimTrace.h"
#include "app/StrokeFile.h"
#include "app/TouchFeed.h"
#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/FloatChars.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AtomicFileWriter.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RoughPlayer.h"
#include "game/common/GameTypes.h"
#include "game/context/DataAssets.h"
#include "game/context/LevelInfoObject.h"
#include "game/hud/FastForward.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/StageSerializer.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/screens/ScreenManager.h"

#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using app::CommandError;
using app::Json;
using app::SimOptions;

constexpr double FRAME_SECONDS = 1.0 / 60.0;
// Stroke and level files are small; this only keeps a wrong argument (a device, a huge file) out.
constexpr std::size_t MAX_INPUT_BYTES = 16u * 1024u * 1024u;

std::string FloatText(float p_value)
{
    char text[32];
    auto [end, error] = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

std::string ReadFile(const fs::path& p_file)
{
    return app::CommandFiles::Read(p_file, MAX_INPUT_BYTES);
}

// The level text must read as a Level document before the run starts, so that a bad file is
// reported as such and not as a failed start-up.
void CheckLevelText(const std::string& p_text, const std::string& p_source)
{
    try
    {
        game::StageSerializer::CheckPlayable(game::StageSerializer::Deserialize(p_text, p_source), p_source);
    }
    catch (const std::exception& error)
    {
        throw CommandError{error.what()};
    }
}

std::vector<app::SimStroke> ReadStrokes(const fs::path& p_file)
{
    std::vector<app::SimStroke> strokes;
    for (app::StrokeFile::Stroke& stroke : app::StrokeFile::Parse(ReadFile(p_file), p_file.string()))
        strokes.push_back({stroke.t, std::move(stroke.points)});
    return strokes;
}

// What the run has come to, as the outcome line prints it.
Json Observe(const game::GameManager& p_manager)
{
    game::StickmenHandler* crowd = p_manager.Stickmen();
    game::Stickman* lead = crowd != nullptr ? crowd->Lead() : nullptr;
    const game::Level* level = p_manager.GetLevel();
    int score = p_manager.Score();
    int stars = level != nullptr
                    ? game::GameManager::CalculateStars(score, level->OneStarTarget, level->TwoStarTarget,
                                                        level->ThreeStarTarget)
                    : 0;
    return Json{{"state", app::GameStateName(p_manager.State())},
                {"score", score},
                {"stars", stars},
                {"released", crowd != nullptr ? crowd->ReleasedStickmenCount() : 0},
                {"active", crowd != nullptr ? crowd->ActiveStickmenCount() : 0},
                {"goal_reach", p_manager.GoalReach()},
                {"pods", p_manager.TotalPods()},
                {"lead_reached_goal", lead != nullptr && lead->HasReachedGoal()},
                {"lost", p_manager.IsLost()}};
}

} // namespace

namespace app
{

void SimRun::ReadInputs()
{
    app::CheckSimOutputs(m_options);
    if (m_options.strokes)
        m_strokes = ReadStrokes(*m_options.strokes);
    if (m_options.replay)
    {
        m_replay = app::Replay::Load(*m_options.replay);
        m_options.level = m_replay->level;
    }
    if (m_options.levelFile)
    {
        m_levelText = ReadFile(*m_options.levelFile);
        CheckLevelText(m_levelText, m_options.levelFile->string());
    }
    // A replay is always traced: each frame's hash is compared with the recorded one.
    if (m_options.trace)
        m_trace.emplace(*m_options.trace);
    else if (m_replay)
        m_trace.emplace(app::SimTrace::Keep::Nothing);
}

void SimRun::StartEngine(engine::Engine& p_engine)
{
    // A fault in the game ends the sim with its message rather than a run that limps on.
    p_engine.SetRethrowCallbackErrors(true);
    // Nobody hears a sim: no device, so no mixer thread decoding music beside the run.
    p_engine.GetSubsystem<engine::AudioSystem>().RunSilent();
    // Without a target the screen has the screenshots' size too, so that a run with screenshots
    // sees the same screen positions as one without.
    auto& render = p_engine.GetSubsystem<engine::RenderSystem>();
    m_screenWidth = m_replay ? m_replay->screenWidth : m_options.width;
    m_screenHeight = m_replay ? m_replay->screenHeight : m_options.height;
    render.SetVirtualScreenSize(m_screenWidth, m_screenHeight);
    content::RegisterAll(p_engine);
}

// The entry of the run: a registered one, or one made for the given file.
void SimRun::FindEntry(engine::Engine& p_engine, game::LevelInfoObject& p_fileEntry)
{
    if (m_options.level)
    {
        try
        {
            m_entry = &content::FindLevelEntry(p_engine, *m_options.level);
        }
        catch (const std::invalid_argument& error)
        {
            throw CommandError{error.what()};
        }
        std::string resource = "Levels/level" + std::to_string(m_entry->LevelFileId + 1);
        std::optional<std::string> text = p_engine.GetResources().TryLoadText(resource);
        if (!text)
            throw CommandError{"level \"" + *m_options.level + "\": its level file " + resource +
                               " does not exist"};
        CheckLevelText(*text, resource);
        if (m_replay)
            m_replay->CheckLevel(*text);
        m_label = *m_options.level;
        return;
    }
    auto character = game::ParseCharacter(*m_options.character);
    if (!character || *character == game::CharacterId::None)
        throw CommandError{"no character \"" + *m_options.character + "\""};
    // The character's first entry lends its background and landmarks.
    if (const game::LevelInfoObject* first = game::DataAssets::FindLevel(p_engine, *character, 0))
        p_fileEntry = *first;
    p_fileEntry.Name = "LevelInfo/" + m_options.levelFile->stem().string();
    p_fileEntry.Character = *character;
    p_fileEntry.LevelId = 0;
    p_fileEntry.LevelFileId = 0;
    p_fileEntry.Unlocks.clear();
    m_entry = &p_fileEntry;
    m_label = m_options.levelFile->string();
}

void SimRun::OpenLevel(engine::Engine& p_engine)
{
    content::PrepareActionLevel(p_engine, *m_entry);
    p_engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    p_engine.ProcessSceneChanges();
    if (m_options.levelFile)
    {
        auto loaders = p_engine.FindObjectsOfType<game::LevelMapLoader>();
        if (loaders.empty())
            throw CommandError{"the action screen has no level loader"};
        loaders.front()->SetXmlLevels({{m_options.levelFile->stem().string(), m_levelText}});
    }
    if (m_options.rough)
        m_autoPlayer = std::make_unique<game::RoughPlayer>(m_options.seed.value_or(1));
    else if (m_options.autoplay)
        m_autoPlayer = std::make_unique<game::AutoPlayer>();
    if (m_replay)
    {
        // The run starts from the recorded clock, inside the recorded screen change.
        p_engine.GetTime().SetClock(m_replay->clock);
        m_replay->StartScreenChange(p_engine);
    }
    m_shotTaken.assign(m_options.screenshotsAt.size(), false);
    m_shotStem = m_label;
    for (char& c : m_shotStem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
}

void SimRun::FeedAutoPlayer(engine::Engine& p_engine, engine::Input& p_input)
{
    std::vector<game::TouchAction> touches =
        m_autoPlayer->Update(p_engine, game::GameManager::Instance(p_engine), m_now);
    for (const game::TouchAction& touch : touches)
        if (touch.phase == game::TouchAction::Phase::Down)
            m_written.push_back(
                {{"t", std::max(m_now - FRAME_SECONDS * 0.5, 0.0)}, {"points", Json::array()}});
    for (const game::TouchAction& touch : touches)
        if (touch.phase != game::TouchAction::Phase::Up && !m_written.empty())
            m_written.back()["points"].push_back({FloatText(touch.world.x), FloatText(touch.world.y)});
    app::InjectTouches(p_input, touches);
}

// Screen positions through the camera the player sees this frame.
void SimRun::FeedStrokes(engine::Camera& p_camera, engine::Input& p_input)
{
    for (size_t s = 0; s < m_strokes.size(); ++s)
    {
        SimStroke& stroke = m_strokes[s];
        if (stroke.done || m_now + 1e-9 < stroke.t)
            continue;
        auto finger = static_cast<std::int64_t>(s + 1);
        if (stroke.next >= stroke.points.size())
        {
            engine::Vec3 at =
                p_camera.WorldToScreenPoint({stroke.points.back().x, stroke.points.back().y, 0.0f});
            p_input.InjectFingerUp(finger, at.XY());
            stroke.done = true;
            continue;
        }
        engine::Vec2 point = stroke.points[stroke.next];
        engine::Vec2 screen = p_camera.WorldToScreenPoint({point.x, point.y, 0.0f}).XY();
        if (stroke.next == 0)
            p_input.InjectFingerDown(finger, screen);
        else
            p_input.InjectFingerMove(finger, screen);
        ++stroke.next;
    }
}

bool SimRun::RequestScreenshots(engine::RenderSystem& p_render, bool& p_pending)
{
    bool shotNow = false;
    p_pending = false;
    for (size_t i = 0; i < m_options.screenshotsAt.size(); ++i)
    {
        if (m_shotTaken[i])
            continue;
        if (m_now + 1e-9 >= m_options.screenshotsAt[i])
        {
            // Drawing in software is slow: the target exists only for the frames shown.
            if (!p_render.HasTarget())
                p_render.CreateOffscreenTarget(m_screenWidth, m_screenHeight);
            p_render.RequestScreenshot(*m_options.out /
                                       (m_shotStem + "_" + Shortest(m_options.screenshotsAt[i]) + "s.png"));
            m_shotTaken[i] = true;
            shotNow = true;
        }
        else
            p_pending = true;
    }
    return shotNow;
}

namespace
{
// The run's own fast-forward control, pressed until it shows p_speed.
void PressFastForward(engine::Engine& p_engine, int p_speed)
{
    std::vector<game::FastForward*> controls = p_engine.FindObjectsOfType<game::FastForward>();
    if (controls.empty())
        throw CommandError{"the action screen has no fast-forward"};
    for (int press = 0; press < engine::Time::MAXIMUM_SPEED && controls.front()->Speed() != p_speed; ++press)
        controls.front()->Cycle();
    if (controls.front()->Speed() != p_speed)
        throw CommandError{"the run's fast-forward did not reach " + std::to_string(p_speed) + "x"};
}
} // namespace

bool SimRun::AfterFrame(engine::Engine& p_engine, bool p_shotPending, bool& p_skip)
{
    p_skip = false;
    m_manager = game::GameManager::Instance(p_engine);
    // A recorded run may end by leaving its screen (a restart, the level select).
    if (m_manager == nullptr && !m_replay)
        throw CommandError{"the action screen has no run controller"};
    if (m_over)
    {
        p_skip = true;
        return m_manager == nullptr || !p_shotPending;
    }
    std::uint64_t hash =
        m_trace && m_manager != nullptr ? m_trace->Frame(p_engine, *m_manager, m_frames, m_now) : 0;
    if (m_replay && m_firstDifference == 0 &&
        hash != m_replay->frames[static_cast<size_t>(m_frames - 1)].traceHash)
        m_firstDifference = m_frames;
    if (m_manager == nullptr)
    {
        m_leftScreen = true; // the frame that left is the recording's last
        m_playedFrames = m_frames;
        m_playedSeconds = m_now;
        return true;
    }
    if (!m_pressedSpeed && m_options.speed != 1 &&
        m_manager->State() == game::GameManager::GameState::GAME_RUNNING)
    {
        m_pressedSpeed = true;
        PressFastForward(p_engine, m_options.speed);
    }
    m_outcome = Observe(*m_manager);
    m_playedFrames = m_frames;
    m_playedSeconds = m_now;
    bool results = m_manager->State() == game::GameManager::GameState::GAME_RESULTS;
    m_over = m_replay && (results || m_frames == m_recordedFrames);
    // A lost run never reaches the results; without a player to press Restart it is over.
    return (results || (m_manager->IsLost() && !m_replay)) && !p_shotPending;
}

void SimRun::PlayFrames(engine::Engine& p_engine)
{
    auto& input = p_engine.GetSubsystem<engine::Input>();
    auto& render = p_engine.GetSubsystem<engine::RenderSystem>();
    // A replay plays its recorded frames, no more; only a screenshot asked for later runs it on,
    // without input, outside the outcome and the comparison.
    m_recordedFrames = m_replay ? static_cast<long>(m_replay->frames.size()) : 0;
    const long runFrames = static_cast<long>(std::ceil(m_options.maxSeconds / FRAME_SECONDS - 1e-9));
    const long maxFrames =
        m_replay ? m_recordedFrames + (m_options.screenshotsAt.empty() ? 0 : runFrames) : runFrames;
    // Uneven frames are longer than steady ones: the clock bounds their run.
    while (m_frames < maxFrames && (m_options.frameTimes.Steady() || m_now < m_options.maxSeconds))
    {
        double frameSeconds = m_options.frameTimes.Next();
        if (m_replay && m_frames < static_cast<long>(m_replay->frames.size()))
        {
            const app::ReplayFrame& frame = m_replay->frames[static_cast<size_t>(m_frames)];
            frameSeconds = frame.seconds;
            if (m_frames == m_replay->loadingFrames && game::ScreenManager::Instance(p_engine) != nullptr)
                game::ScreenManager::Instance(p_engine)->EndLoadLevel();
            frame.Apply(p_engine);
        }
        if (m_autoPlayer)
            FeedAutoPlayer(p_engine, input);
        if (engine::Camera* camera = render.MainCamera())
            FeedStrokes(*camera, input);
        bool shotPending = false;
        bool shotNow = RequestScreenshots(render, shotPending);
        // As the window runs them: only the last frame of each fast-forward group is drawn.
        m_shownIn = m_shownIn % p_engine.GetTime().Speed() + 1;
        p_engine.Tick(frameSeconds, m_shownIn == p_engine.GetTime().Speed() || shotNow);
        m_now += frameSeconds;
        ++m_frames;
        if (shotNow)
            render.DetachTarget();
        bool skip = false;
        bool done = AfterFrame(p_engine, shotPending, skip);
        if (done)
            break;
        if (skip)
            continue;
    }
}

int SimRun::Run()
{
    ReadInputs();
    app::ScratchDataDir dataDir(m_dirs, false);
    auto wallStart = std::chrono::steady_clock::now();
    // Declared before the engine: the game context points at it until the engine is gone.
    game::LevelInfoObject fileEntry;
    engine::Engine engine;
    engine.GetSubsystem<engine::Storage>().SetDirSettings(dataDir.Settings());
    if (m_replay)
        m_replay->ApplySettings(engine.GetSubsystem<engine::Storage>());
    StartEngine(engine);
    FindEntry(engine, fileEntry);
    OpenLevel(engine);
    PlayFrames(engine);
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    for (size_t i = 0; i < m_options.screenshotsAt.size(); ++i)
        if (!m_shotTaken[i])
            std::cerr << "no screenshot at " << Shortest(m_options.screenshotsAt[i])
                      << " s: the run ended at " << Shortest(Milliseconds(m_now)) << " s" << std::endl;
    if (!m_outcome)
        throw CommandError{"the run did not start"};
    Json result = Result(wallSeconds);
    if (m_options.writeStrokes)
        WriteStrokes();
    if (m_replay)
        return ReportReplay(result);
    std::cout << result.dump() << std::endl;
    return 0;
}

} // namespace app

namespace
{

int RunSim(const app::CommandLine& p_command)
{
    app::SimRun run(app::ParseSimOptions(p_command.args), p_command.dirs);
    return run.Run();
}

app::CommandRegistration s_registration{
    {"sim",
     "sim (--level C:S | --level-file PATH --character NAME | --replay FILE) [--strokes FILE | --autoplay "
     "[rough [--seed N]] "
     "[--write-strokes FILE]] "
     "[--frame-times steady|jitter[:SEED]] [--speed 1|2|3] [--max-seconds S] [--size WxH] "
     "[--screenshot-at S]... [--out DIR] [--trace FILE]",
     "run a level headless at 60 frames a second (or uneven frame times) with scripted strokes, the "
     "automatic player or a replay, "
     "print the outcome as JSON",
     RunSim}};

} // namespace

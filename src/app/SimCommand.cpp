// chalkdash sim: one run of a level, headless, at a fixed frame time, with scripted strokes fed
// through the touch input a player uses; prints the run's outcome as one line of JSON.
#include "app/Command.h"
#include "app/CommandFiles.h"
#include "app/FrameTimes.h"
#include "app/NumberOption.h"
#include "app/Replay.h"
#include "app/ScratchDataDir.h"
#include "app/SimTrace.h"
#include "app/StrokeFile.h"
#include "app/TouchFeed.h"
#include "engine/core/FloatChars.h"

#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Storage.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AtomicFileWriter.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/autoplay/RoughPlayer.h"
#include "game/common/GameTypes.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/StageSerializer.h"
#include "game/context/DataAssets.h"
#include "game/hud/FastForward.h"
#include "game/run/GameManager.h"
#include "game/context/LevelInfoObject.h"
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
using Json = nlohmann::ordered_json;
using app::CommandError;

constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr double DEFAULT_MAX_SECONDS = 180.0;
// A replay that does not play back as it was recorded (levels prove uses 2 for a level short
// of three stars; 1 is a command that could not run).
constexpr int REPLAY_MISMATCH_EXIT = 3;
constexpr int SCREENSHOT_WIDTH = 1280;
constexpr int SCREENSHOT_HEIGHT = 720;
// Stroke and level files are small; this only keeps a wrong argument (a device, a huge file) out.
constexpr std::size_t MAX_INPUT_BYTES = 16u * 1024u * 1024u;

const char* USAGE = "usage: chalkdash sim (--level CHARACTER:STAGE | --level-file PATH --character NAME) "
                    "[--strokes FILE | --autoplay [rough [--seed N]] [--write-strokes FILE] | --replay FILE] [--frame-times steady|jitter[:SEED]] [--speed 1|2|3] [--max-seconds S] [--size WxH] [--screenshot-at S]... [--out DIR] [--trace FILE]";

struct SimOptions
{
    std::optional<std::string> level;
    std::optional<fs::path> levelFile;
    std::optional<std::string> character;
    std::optional<fs::path> strokes;
    bool autoplay = false;
    /// The first-attempt player instead of the automatic player, and its seed.
    bool rough = false;
    std::optional<std::uint32_t> seed;
    std::optional<fs::path> replay;
    double maxSeconds = DEFAULT_MAX_SECONDS;
    std::vector<double> screenshotsAt;
    std::optional<fs::path> out;
    std::optional<fs::path> trace;
    std::optional<fs::path> writeStrokes;
    // Steady 60 frames a second, or a loaded machine's uneven times.
    app::FrameTimes frameTimes;
    // The screen the run is seen on (screenshots, the automatic player's view).
    int width = SCREENSHOT_WIDTH;
    int height = SCREENSHOT_HEIGHT;
    bool sized = false;
    /// The run's fast-forward, pressed as soon as the run starts: frames run that many at a
    /// time between the frames that are drawn.
    int speed = 1;
};

std::string FloatText(float p_value)
{
    char text[32];
    auto [end, error] = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    return error == std::errc{} ? std::string(text, end) : std::string("0");
}

// A day of play bounds every run, so frame counts stay far inside a long.
double ParseSeconds(const std::string& p_option, const std::string& p_text)
{
    return app::NumberOption::Real(p_option, p_text, 0.0, 86400.0, "seconds");
}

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

SimOptions ParseOptions(const std::vector<std::string>& p_args)
{
    SimOptions options;
    for (size_t i = 0; i < p_args.size(); ++i)
    {
        const std::string& arg = p_args[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= p_args.size())
                throw CommandError{"option " + arg + " needs a value\n" + USAGE};
            return p_args[++i];
        };
        if (arg == "--level")
            options.level = value();
        else if (arg == "--level-file")
            options.levelFile = value();
        else if (arg == "--character")
            options.character = value();
        else if (arg == "--strokes")
            options.strokes = value();
        else if (arg == "--autoplay")
        {
            options.autoplay = true;
            if (i + 1 < p_args.size() && p_args[i + 1] == "rough")
            {
                options.rough = true;
                ++i;
            }
        }
        else if (arg == "--seed")
            options.seed = static_cast<std::uint32_t>(app::NumberOption::Integer(arg, value(), 0, 4294967295L));
        else if (arg == "--replay")
            options.replay = value();
        else if (arg == "--speed")
            options.speed = static_cast<int>(app::NumberOption::Integer(arg, value(), 1, engine::Time::MAXIMUM_SPEED));
        else if (arg == "--max-seconds")
            options.maxSeconds = ParseSeconds(arg, value());
        else if (arg == "--screenshot-at")
            options.screenshotsAt.push_back(ParseSeconds(arg, value()));
        else if (arg == "--out")
            options.out = value();
        else if (arg == "--trace")
            options.trace = value();
        else if (arg == "--write-strokes")
            options.writeStrokes = value();
        else if (arg == "--frame-times")
            options.frameTimes = app::FrameTimes::Parse(value());
        else if (arg == "--size")
        {
            std::tie(options.width, options.height) = app::NumberOption::Size(arg, value(), 320, 240, 8192);
            options.sized = true;
        }
        else
            throw CommandError{"unknown argument \"" + arg + "\"\n" + USAGE};
    }
    if ((options.strokes ? 1 : 0) + (options.autoplay ? 1 : 0) + (options.replay ? 1 : 0) > 1)
        throw CommandError{"give one of --strokes, --autoplay and --replay"};
    if (options.writeStrokes && !options.autoplay)
        throw CommandError{"--write-strokes goes with --autoplay"};
    // A stroke file moves one point a steady frame, a replay has its own times.
    if (!options.frameTimes.Steady() && (options.writeStrokes || options.replay))
        throw CommandError{"--frame-times goes with neither --write-strokes nor --replay"};
    if (options.seed && !options.rough)
        throw CommandError{"--seed goes with --autoplay rough"};
    if (options.replay && (options.level || options.levelFile))
        throw CommandError{"--replay names its own level"};
    if (options.replay && options.sized)
        throw CommandError{"--replay plays on its recorded screen size; --size goes with --level"};
    if (options.level.has_value() == options.levelFile.has_value() && !options.replay)
        throw CommandError{std::string("give either --level or --level-file\n") + USAGE};
    if (options.levelFile && !options.character)
        throw CommandError{"--level-file needs --character NAME"};
    if (options.level && options.character)
        throw CommandError{"--character goes with --level-file; --level names its character"};
    if (!options.screenshotsAt.empty() && !options.out)
        throw CommandError{"--screenshot-at needs --out DIR"};
    if (options.replay && options.speed != 1)
        throw CommandError{"--replay plays at the speeds it was recorded at; --speed goes with --level"};
    if (options.maxSeconds <= 0.0)
        throw CommandError{"--max-seconds must be more than 0"};
    return options;
}

std::string ReadFile(const fs::path& p_file)
{
    return app::CommandFiles::Read(p_file, MAX_INPUT_BYTES);
}

// Every file the run writes, checked before it starts.
void CheckOutputs(const SimOptions& p_options)
{
    if (p_options.out)
        app::CommandFiles::CheckOutputFolder("--out", *p_options.out);
    if (p_options.trace)
        app::CommandFiles::CheckOutputFile("--trace", *p_options.trace);
    if (p_options.writeStrokes)
        app::CommandFiles::CheckOutputFile("--write-strokes", *p_options.writeStrokes);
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

// One scripted finger: down at the first point at time t, one point further every frame, up
// after the last.
struct Stroke
{
    double t = 0.0;
    std::vector<engine::Vec2> points;
    size_t next = 0; // the next point to send; 0 until the finger is down
    bool done = false;
};

std::vector<Stroke> ReadStrokes(const fs::path& p_file)
{
    std::vector<Stroke> strokes;
    for (app::StrokeFile::Stroke& stroke : app::StrokeFile::Parse(ReadFile(p_file), p_file.string()))
        strokes.push_back({stroke.t, std::move(stroke.points)});
    return strokes;
}

std::string Shortest(double p_value)
{
    char text[32];
    auto result = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    return std::string(text, result.ptr);
}

// The value to milliseconds, as the double whose shortest text has at most three decimals.
double Milliseconds(double p_value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", p_value);
    return std::strtod(text, nullptr);
}

// What the run has come to, as the outcome line prints it.
Json Observe(const game::GameManager& p_manager)
{
    game::StickmenHandler* crowd = p_manager.Stickmen();
    game::Stickman* lead = crowd != nullptr ? crowd->Lead() : nullptr;
    const game::Level* level = p_manager.GetLevel();
    int score = p_manager.Score();
    int stars = level != nullptr ? game::GameManager::CalculateStars(score, level->OneStarTarget, level->TwoStarTarget,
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

int RunSim(const app::CommandLine& p_command)
{
    SimOptions options = ParseOptions(p_command.args);
    CheckOutputs(options);
    std::vector<Stroke> strokes = options.strokes ? ReadStrokes(*options.strokes) : std::vector<Stroke>{};
    std::optional<app::Replay> replay;
    if (options.replay)
    {
        replay = app::Replay::Load(*options.replay);
        options.level = replay->level;
    }
    std::string levelText;
    if (options.levelFile)
    {
        levelText = ReadFile(*options.levelFile);
        CheckLevelText(levelText, options.levelFile->string());
    }

    // A replay is always traced: each frame's hash is compared with the recorded one.
    std::optional<app::SimTrace> trace;
    if (options.trace)
        trace.emplace(*options.trace);
    else if (replay)
        trace.emplace(app::SimTrace::Keep::Nothing);

    app::ScratchDataDir dataDir(p_command.dirs, false);
    auto wallStart = std::chrono::steady_clock::now();
    // Declared before the engine: the game context points at it until the engine is gone.
    game::LevelInfoObject fileEntry;
    engine::Engine engine;
    engine.GetSubsystem<engine::Storage>().SetDirSettings(dataDir.Settings());
    if (replay)
        replay->ApplySettings(engine.GetSubsystem<engine::Storage>());
    // A fault in the game ends the sim with its message rather than a run that limps on.
    engine.SetRethrowCallbackErrors(true);
    // Nobody hears a sim: no device, so no mixer thread decoding music beside the run.
    engine.GetSubsystem<engine::AudioSystem>().RunSilent();
    // Without a target the screen has the screenshots' size too, so that a run with screenshots
    // sees the same screen positions as one without.
    auto& render = engine.GetSubsystem<engine::RenderSystem>();
    const int screenWidth = replay ? replay->screenWidth : options.width;
    const int screenHeight = replay ? replay->screenHeight : options.height;
    render.SetVirtualScreenSize(screenWidth, screenHeight);
    content::RegisterAll(engine);

    // The entry of the run: a registered one, or one made for the given file.
    const game::LevelInfoObject* entry = nullptr;
    std::string label;
    if (options.level)
    {
        try
        {
            entry = &content::FindLevelEntry(engine, *options.level);
        }
        catch (const std::invalid_argument& error)
        {
            throw CommandError{error.what()};
        }
        std::string resource = "Levels/level" + std::to_string(entry->LevelFileId + 1);
        std::optional<std::string> text = engine.GetResources().TryLoadText(resource);
        if (!text)
            throw CommandError{"level \"" + *options.level + "\": its level file " + resource + " does not exist"};
        CheckLevelText(*text, resource);
        if (replay)
            replay->CheckLevel(*text);
        label = *options.level;
    }
    else
    {
        auto character = game::ParseCharacter(*options.character);
        if (!character || *character == game::CharacterId::None)
            throw CommandError{"no character \"" + *options.character + "\""};
        // The character's first entry lends its background and landmarks.
        if (const game::LevelInfoObject* first = game::DataAssets::FindLevel(engine, *character, 0))
            fileEntry = *first;
        fileEntry.Name = "LevelInfo/" + options.levelFile->stem().string();
        fileEntry.Character = *character;
        fileEntry.LevelId = 0;
        fileEntry.LevelFileId = 0;
        fileEntry.Unlocks.clear();
        entry = &fileEntry;
        label = options.levelFile->string();
    }

    content::PrepareActionLevel(engine, *entry);
    engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
    engine.ProcessSceneChanges();
    if (options.levelFile)
    {
        auto loaders = engine.FindObjectsOfType<game::LevelMapLoader>();
        if (loaders.empty())
            throw CommandError{"the action screen has no level loader"};
        loaders.front()->SetXmlLevels({{options.levelFile->stem().string(), levelText}});
    }

    auto& input = engine.GetSubsystem<engine::Input>();
    std::unique_ptr<game::TouchPlayer> autoPlayer;
    if (options.rough)
        autoPlayer = std::make_unique<game::RoughPlayer>(options.seed.value_or(1));
    else if (options.autoplay)
        autoPlayer = std::make_unique<game::AutoPlayer>();
    // The automatic player's strokes in the stroke file form, one point a frame.
    Json written = Json::array();
    if (replay)
    {
        // The run starts from the recorded clock, inside the recorded screen change.
        engine.GetTime().SetClock(replay->clock);
        replay->StartScreenChange(engine);
    }
    std::vector<bool> shotTaken(options.screenshotsAt.size(), false);
    std::string shotStem = label;
    for (char& c : shotStem)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_')
            c = '_';
    // A replay plays its recorded frames, no more; only a screenshot asked for later runs it on,
    // without input, outside the outcome and the comparison.
    const long recordedFrames = replay ? static_cast<long>(replay->frames.size()) : 0;
    const long runFrames = static_cast<long>(std::ceil(options.maxSeconds / FRAME_SECONDS - 1e-9));
    const long maxFrames = replay ? recordedFrames + (options.screenshotsAt.empty() ? 0 : runFrames) : runFrames;
    long frames = 0;
    double now = 0.0;
    long playedFrames = 0; // the frames of the outcome, and their seconds
    double playedSeconds = 0.0;
    bool over = false; // a replay has come to the end of its recording (or the results)
    game::GameManager* manager = nullptr;
    std::optional<Json> outcome;
    long firstDifference = 0; // the first frame whose runners are not where the recording had them
    bool leftScreen = false;
    bool pressedSpeed = options.speed == 1;
    int shownIn = 0; // the frame's place in its fast-forward group
    // Uneven frames are longer than steady ones: the clock bounds their run.
    while (frames < maxFrames && (options.frameTimes.Steady() || now < options.maxSeconds))
    {
        double frameSeconds = options.frameTimes.Next();
        if (replay && frames < static_cast<long>(replay->frames.size()))
        {
            const app::ReplayFrame& frame = replay->frames[static_cast<size_t>(frames)];
            frameSeconds = frame.seconds;
            if (frames == replay->loadingFrames && game::ScreenManager::Instance(engine) != nullptr)
                game::ScreenManager::Instance(engine)->EndLoadLevel();
            frame.Apply(engine);
        }
        if (autoPlayer)
        {
            std::vector<game::TouchAction> touches = autoPlayer->Update(engine, game::GameManager::Instance(engine), now);
            for (const game::TouchAction& touch : touches)
                if (touch.phase == game::TouchAction::Phase::Down)
                    written.push_back({{"t", std::max(now - FRAME_SECONDS * 0.5, 0.0)}, {"points", Json::array()}});
            for (const game::TouchAction& touch : touches)
                if (touch.phase != game::TouchAction::Phase::Up && !written.empty())
                    written.back()["points"].push_back({FloatText(touch.world.x), FloatText(touch.world.y)});
            app::InjectTouches(input, touches);
        }
        // Screen positions through the camera the player sees this frame.
        if (engine::Camera* camera = render.MainCamera())
        {
            for (size_t s = 0; s < strokes.size(); ++s)
            {
                Stroke& stroke = strokes[s];
                if (stroke.done || now + 1e-9 < stroke.t)
                    continue;
                auto finger = static_cast<std::int64_t>(s + 1);
                if (stroke.next >= stroke.points.size())
                {
                    engine::Vec3 at = camera->WorldToScreenPoint({stroke.points.back().x, stroke.points.back().y, 0.0f});
                    input.InjectFingerUp(finger, at.XY());
                    stroke.done = true;
                    continue;
                }
                engine::Vec2 point = stroke.points[stroke.next];
                engine::Vec2 screen = camera->WorldToScreenPoint({point.x, point.y, 0.0f}).XY();
                if (stroke.next == 0)
                    input.InjectFingerDown(finger, screen);
                else
                    input.InjectFingerMove(finger, screen);
                ++stroke.next;
            }
        }
        bool shotPending = false;
        bool shotNow = false;
        for (size_t i = 0; i < options.screenshotsAt.size(); ++i)
        {
            if (shotTaken[i])
                continue;
            if (now + 1e-9 >= options.screenshotsAt[i])
            {
                // Drawing in software is slow: the target exists only for the frames shown.
                if (!render.HasTarget())
                    render.CreateOffscreenTarget(screenWidth, screenHeight);
                render.RequestScreenshot(*options.out / (shotStem + "_" + Shortest(options.screenshotsAt[i]) + "s.png"));
                shotTaken[i] = true;
                shotNow = true;
            }
            else
                shotPending = true;
        }
        // As the window runs them: only the last frame of each fast-forward group is drawn.
        shownIn = shownIn % engine.GetTime().Speed() + 1;
        engine.Tick(frameSeconds, shownIn == engine.GetTime().Speed() || shotNow);
        now += frameSeconds;
        ++frames;
        if (shotNow)
            render.DetachTarget();
        manager = game::GameManager::Instance(engine);
        // A recorded run may end by leaving its screen (a restart, the level select).
        if (manager == nullptr && !replay)
            throw CommandError{"the action screen has no run controller"};
        if (over)
        {
            if (manager == nullptr || !shotPending)
                break;
            continue;
        }
        std::uint64_t hash = trace && manager != nullptr ? trace->Frame(engine, *manager, frames, now) : 0;
        if (replay && firstDifference == 0 && hash != replay->frames[static_cast<size_t>(frames - 1)].traceHash)
            firstDifference = frames;
        if (manager == nullptr)
        {
            leftScreen = true; // the frame that left is the recording's last
            playedFrames = frames;
            playedSeconds = now;
            break;
        }
        if (!pressedSpeed && manager->State() == game::GameManager::GameState::GAME_RUNNING)
        {
            pressedSpeed = true;
            PressFastForward(engine, options.speed);
        }
        outcome = Observe(*manager);
        playedFrames = frames;
        playedSeconds = now;
        bool results = manager->State() == game::GameManager::GameState::GAME_RESULTS;
        over = replay && (results || frames == recordedFrames);
        // A lost run never reaches the results; without a player to press Restart it is over.
        if ((results || (manager->IsLost() && !replay)) && !shotPending)
            break;
    }
    double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    for (size_t i = 0; i < options.screenshotsAt.size(); ++i)
        if (!shotTaken[i])
            std::cerr << "no screenshot at " << Shortest(options.screenshotsAt[i]) << " s: the run ended at "
                      << Shortest(Milliseconds(now)) << " s" << std::endl;
    if (!outcome)
        throw CommandError{"the run did not start"};

    game::Level* level = manager != nullptr ? manager->GetLevel() : nullptr;
    Json result{{"level", label}};
    result.update(*outcome);
    result["simulated_seconds"] = Milliseconds(playedSeconds);
    result["frames"] = playedFrames;
    if (!options.frameTimes.Steady())
        result["frame_times"] = options.frameTimes.Text();
    result["wall_seconds"] = Milliseconds(wallSeconds);
    if (autoPlayer)
    {
        result["strokes"] = autoPlayer->Strokes();
        if (auto* full = dynamic_cast<game::AutoPlayer*>(autoPlayer.get()))
        {
            game::AutoPlayer::Stats stats = full->GetStats();
            result["run_up_seconds"] = Milliseconds(stats.runUpSeconds);
            result["shortest_warning_seconds"] =
                std::isfinite(stats.shortestWarningSeconds) ? Json(Milliseconds(stats.shortestWarningSeconds)) : Json(nullptr);
            // The place's column in the level file (the frame's first child marks column 0), for
            // whoever moves it.
            if (std::isfinite(stats.shortestWarningSeconds) && level != nullptr && level->GetTransform().ChildCount() > 0 &&
                level->GetTransform().GetChild(0).ChildCount() > 0)
            {
                float origin = level->GetTransform().GetChild(0).GetChild(0).Position().x;
                result["shortest_warning_column"] =
                    Milliseconds((stats.shortestWarningPlace.x - origin) / game::LevelMapLoader::m_Size);
            }
            result["busiest_seconds"] = Milliseconds(stats.busiestSeconds);
        }
        else
        {
            result["player"] = "rough";
            result["seed"] = options.seed.value_or(1);
        }
        if (level != nullptr)
            result["targets"] = {level->OneStarTarget, level->TwoStarTarget, level->ThreeStarTarget};
    }
    if (options.writeStrokes)
    {
        std::string text;
        // The points are kept as the shortest text that reads back as the same float.
        for (const Json& stroke : written)
        {
            std::string points;
            for (const Json& point : stroke["points"])
                points += (points.empty() ? "[" : ",[") + point[0].get<std::string>() + "," + point[1].get<std::string>() + "]";
            text += (text.empty() ? "[\n" : ",\n") + std::string("{\"t\":") + Json(stroke["t"]).dump() + ",\"points\":[" + points + "]}";
        }
        text += text.empty() ? "[]\n" : "\n]\n";
        try
        {
            engine::AtomicFileWriter::Write(*options.writeStrokes,
                                            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
        }
        catch (const std::exception& error)
        {
            throw CommandError{options.writeStrokes->string() + ": the strokes cannot be written (" + error.what() + ")"};
        }
    }
    if (replay)
    {
        Json recorded{{"frames", recordedFrames}};
        if (!replay->resultState.empty())
            recorded.update({{"state", replay->resultState}, {"score", replay->resultScore}, {"stars", replay->resultStars}});
        // A run recorded to its results plays to the same results on the same frame; one cut
        // short plays all its frames without reaching them.
        bool sameEnd = replay->resultState.empty()
                           ? result["state"] != app::GameStateName(game::GameManager::GameState::GAME_RESULTS) || leftScreen
                           : result["state"] == replay->resultState && result["score"] == replay->resultScore &&
                                 result["stars"] == replay->resultStars;
        bool matches = playedFrames == recordedFrames && firstDifference == 0 && sameEnd;
        result["recorded"] = recorded;
        result["first_difference"] = firstDifference != 0 ? Json(firstDifference) : Json(nullptr);
        result["matches_recording"] = matches;
        std::cout << result.dump() << std::endl;
        if (!matches)
        {
            std::cerr << "the replay did not play back as recorded: " << playedFrames << " of " << recordedFrames
                      << " recorded frames played";
            if (firstDifference != 0)
                std::cerr << ", the runners part from the recording at frame " << firstDifference;
            if (!sameEnd)
                std::cerr << ", the run ended " << result["state"].get<std::string>() << " with score " << result["score"]
                          << " where the recording ended "
                          << (replay->resultState.empty() ? std::string("before the results")
                                                          : replay->resultState + " with score " +
                                                                std::to_string(replay->resultScore));
            std::cerr << std::endl;
            return REPLAY_MISMATCH_EXIT;
        }
        return 0;
    }
    std::cout << result.dump() << std::endl;
    return 0;
}

app::CommandRegistration s_registration{
    {"sim",
     "sim (--level C:S | --level-file PATH --character NAME | --replay FILE) [--strokes FILE | --autoplay [rough [--seed N]] "
     "[--write-strokes FILE]] "
     "[--frame-times steady|jitter[:SEED]] [--speed 1|2|3] [--max-seconds S] [--size WxH] "
     "[--screenshot-at S]... [--out DIR] [--trace FILE]",
     "run a level headless at 60 frames a second (or uneven frame times) with scripted strokes, the automatic player or a replay, "
     "print the outcome as JSON",
     RunSim}};

} // namespace

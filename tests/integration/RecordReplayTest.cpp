// A run recorded in the game's own window, played with SDL mouse events pushed into SDL's queue
// at frame times that jump about as a real machine's do, paused by a loss of focus and resized on
// the way, plays back headless (the built binary's
// sim --replay) to the same runners on every frame, the same frame for the results, the score the
// results window counted up to and the result the save file holds.
#include "app/ReplayRecorder.h"
#include "app/SimTrace.h"
#include "content/Content.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/hud/Number.h"
#include "game/progress/SaveData.h"
#include "game/run/GameManager.h"
#include "game/screens/Results.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreensTestSupport.h"
#include "support/EngineFixture.h"
#include "support/RunChalkdash.h"
#include "support/WindowInput.h"

#include <SDL.h>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
namespace fs = std::filesystem;
using engine::Vec2;
using Json = nlohmann::json;

// Frame times as a busy machine gives them: mostly near 60 a second, some slow, one over the
// longest frame the engine runs.
constexpr double FRAME_TIMES[] = {1.0 / 60.0, 0.0171, 0.0158, 1.0 / 30.0, 0.0166, 0.0222, 0.0139, 0.0169,
                                  0.0164,     0.0412, 0.0167, 0.0161,     0.0175, 0.0166, 0.1800, 0.0166};

fs::path Scratch()
{
    return testsupport::ScratchDir("recordreplay");
}

class RecordReplay : public ::testing::Test
{
  protected:
    RecordReplay()
    {
        screens_test::InstallScriptedPlatform();
        fs::remove(m_fixture.DataDir() / game::SaveData::SAVE_FILENAME);
        game::SaveData::Instance(engine).ResetData();
        game::SaveData::Instance(engine).Save();
        m_window = std::make_unique<engine::Window>(engine::WindowSettings{});
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.SetRethrowCallbackErrors(true);
        content::RegisterAll(engine);
        engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_LEVELSELECT));
        m_recorder =
            std::make_unique<app::ReplayRecorder>(engine, Scratch() / "run.json", Scratch() / "window.csv");
        engine::WindowedLoopSettings loop;
        loop.fixedFrameSeconds = FRAME_TIMES[0];
        loop.beforeFrame = [this](double)
        {
            double seconds = FRAME_TIMES[m_frame++ % std::size(FRAME_TIMES)];
            m_recorder->BeforeFrame(seconds);
            return seconds;
        };
        loop.afterFrame = [this] { m_recorder->AfterFrame(); };
        m_loop = std::make_unique<engine::WindowedLoop>(engine, *m_window, loop);
    }
    ~RecordReplay() override
    {
        m_loop.reset();
        m_recorder.reset();
        engine::Platform::Reset();
        if (!HasFailure())
            fs::remove_all(Scratch());
    }

    void Frames(long p_count)
    {
        for (long i = 0; i < p_count; ++i)
            ASSERT_TRUE(m_loop->RunFrame());
    }
    bool RunUntil(const std::function<bool()>& p_done, long p_frames)
    {
        for (long i = 0; i < p_frames && !p_done(); ++i)
            if (!m_loop->RunFrame())
                return false;
        return p_done();
    }

    // Mouse events at screen pixels (origin bottom-left), as SDL reports them.
    void Push(Uint32 p_type, Vec2 p_screen)
    {
        ASSERT_TRUE(testsupport::PushMouse(*m_window, p_type, p_screen, m_held)) << SDL_GetError();
    }
    void PressKey(SDL_Keycode p_key, SDL_Scancode p_scancode)
    {
        SDL_Event event{};
        event.key.windowID = SDL_GetWindowID(m_window->Handle());
        event.key.keysym.sym = p_key;
        event.key.keysym.scancode = p_scancode;
        for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
        {
            event.type = type;
            event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
            ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
            Frames(1);
        }
    }
    /// Waits until the UI takes input and p_name is there, then clicks its centre.
    void Click(const std::string& p_name)
    {
        auto centre = [&] { return testsupport::ClickablePoint(engine, p_name); };
        if (!RunUntil([&] { return centre().has_value(); }, 300))
        {
            fs::path shot = Scratch() / "window.png";
            engine.GetSubsystem<engine::RenderSystem>().WriteScreenshot(shot);
            FAIL() << p_name << " never came to be clicked; the window showed " << shot;
        }
        Vec2 at = *centre();
        Push(SDL_MOUSEMOTION, at);
        Frames(1);
        Push(SDL_MOUSEBUTTONDOWN, at);
        Frames(1);
        Push(SDL_MOUSEBUTTONUP, at);
        Frames(1);
    }
    /// A drag through world points, one a frame, through the camera of each frame.
    void Drag(const std::vector<Vec2>& p_points)
    {
        for (size_t i = 0; i <= p_points.size(); ++i)
        {
            engine::Camera* camera = engine::Camera::Main(engine);
            ASSERT_NE(camera, nullptr);
            Vec2 point = p_points[std::min(i, p_points.size() - 1)];
            Vec2 screen = camera->WorldToScreenPoint({point.x, point.y, 0.0f}).XY();
            Push(i == 0                 ? SDL_MOUSEBUTTONDOWN
                 : i == p_points.size() ? SDL_MOUSEBUTTONUP
                                        : SDL_MOUSEMOTION,
                 screen);
            Frames(1);
        }
    }

    /// From the level select, through the screen change, into Tovia's first level (p_impatient:
    /// dragging on the way).
    void StartFirstLevel(bool p_impatient = false)
    {
        ASSERT_NO_FATAL_FAILURE(Frames(60)); // the map settles
        ASSERT_NO_FATAL_FAILURE(Click("Level_Tovia_1"));
        ASSERT_NO_FATAL_FAILURE(Click("Level_Tovia_1"));
        ASSERT_NO_FATAL_FAILURE(Click("Start"));
        if (p_impatient)
        {
            // A drag across the screen while the cover still slides off it: where it lies, it
            // takes the drag.
            ASSERT_TRUE(RunUntil([this] { return game::GameManager::Instance(engine) != nullptr; }, 120));
            ASSERT_TRUE(game::ScreenManager::Instance(engine)->IsLoading());
            Push(SDL_MOUSEMOTION, {200.0f, 300.0f});
            Frames(1);
            Push(SDL_MOUSEBUTTONDOWN, {200.0f, 300.0f});
            for (float x = 260.0f; x < 1200.0f && game::ScreenManager::Instance(engine)->IsLoading();
                 x += 60.0f)
            {
                Frames(1);
                Push(SDL_MOUSEMOTION, {x, 300.0f});
            }
            Frames(1);
            Push(SDL_MOUSEBUTTONUP, {1200.0f, 300.0f});
        }
        ASSERT_TRUE(RunUntil(
            [this]
            {
                auto* manager = game::GameManager::Instance(engine);
                return manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RUNNING;
            },
            300));
    }

    // The first level played in the window through SDL events: the stroke file's floors dragged
    // under the runners, a pause from a focus change resumed by a click, and a narrower window
    // from then on; p_shown is the number the results window counts up to.
    void PlayTheFirstLevel(int& p_shown)
    {
        ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
        const double runStart = engine.GetTime().TimeSinceStart();

        // Two floors dragged under the runners, in world units (as the stroke file of the level has them).
        std::ifstream in(std::string(CHALKDASH_FIXTURES) + "/strokes/tovia0.json");
        Json strokes = Json::parse(in);
        bool first = true;
        for (const Json& stroke : strokes)
        {
            std::vector<Vec2> points;
            for (const Json& point : stroke["points"])
                points.push_back({point[0].get<float>(), point[1].get<float>()});
            while (engine.GetTime().TimeSinceStart() - runStart < stroke["t"].get<double>())
                ASSERT_NO_FATAL_FAILURE(Frames(1));
            ASSERT_NO_FATAL_FAILURE(Drag(points));
            if (!std::exchange(first, false))
                continue;
            // The player looks away: the window loses its focus, which pauses the run, and comes
            // back to resume it.
            for (Uint8 change : {SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED})
            {
                SDL_Event event{};
                event.type = SDL_WINDOWEVENT;
                event.window.windowID = SDL_GetWindowID(m_window->Handle());
                event.window.event = change;
                ASSERT_EQ(SDL_PushEvent(&event), 1);
                ASSERT_NO_FATAL_FAILURE(Frames(20));
            }
            ASSERT_TRUE(game::GameManager::Instance(engine)->IsPaused());
            ASSERT_NO_FATAL_FAILURE(Click("Resume"));
            ASSERT_FALSE(game::GameManager::Instance(engine)->IsPaused());
            // And makes the window narrower: the camera sees less from then on.
            SDL_SetWindowSize(m_window->Handle(), 1024, 720);
            ASSERT_TRUE(RunUntil(
                [&] { return engine.GetSubsystem<engine::RenderSystem>().ScreenSize().x == 1024.0f; }, 10));
        }
        ASSERT_TRUE(RunUntil(
            [this]
            {
                auto* manager = game::GameManager::Instance(engine);
                return manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RESULTS;
            },
            60 * 60));
        // The number the results window counts up to, once it has counted.
        auto windows = engine.FindObjectsOfType<game::Results>();
        ASSERT_EQ(windows.size(), 1u);
        game::Results& results = *windows.front();
        ASSERT_TRUE(RunUntil([&] { return results.GetState() >= game::Results::STATE_BANNER; }, 60 * 10));
        p_shown = -1;
        for (game::Number* number : engine.FindObjectsOfType<game::Number>())
            if (number->GetGameObject().GetName() == "GoalNum" &&
                number->GetGameObject().GetComponentInParent<game::Results>())
                p_shown = number->Value;
        EXPECT_EQ(p_shown, results.TargetCount());
        EXPECT_GE(p_shown, 1) << "the floors carried runners to the goal";
    }

    // The save the window wrote holds the score shown, and the replay's save (from a fresh start,
    // as the window's was) holds the same.
    void ExpectTheSavesHold(int p_shown, const Json& p_outcome, const fs::path& p_replayData)
    {
        std::vector<Json> saves;
        for (const fs::path& file : {m_fixture.DataDir() / game::SaveData::SAVE_FILENAME,
                                     p_replayData / game::SaveData::SAVE_FILENAME})
        {
            auto dump = testsupport::RunChalkdash("save dump '" + file.string() + "'");
            ASSERT_EQ(dump.exitCode, 0) << file << ": " << dump.err;
            saves.push_back(Json::parse(dump.out));
            const Json& stage = saves.back()["CharacterSets"][0]["Stages"][0];
            EXPECT_EQ(stage["Goal"], p_shown) << file;
            EXPECT_EQ(stage["Stars"], p_outcome["stars"]) << file;
        }
        EXPECT_EQ(saves[0], saves[1]);
    }

    std::unique_ptr<engine::Window> m_window; // outlives the engine, whose textures it holds
    testsupport::EngineFixture m_fixture{"chalkdash-record-replay"};
    engine::Engine& engine = m_fixture.Engine();
    std::unique_ptr<app::ReplayRecorder> m_recorder;
    std::unique_ptr<engine::WindowedLoop> m_loop;
    long m_frame = 0;
    bool m_held = false;
};

/// The first line where two traces part, for the failure message.
std::string FirstDifference(const std::string& p_a, const std::string& p_b)
{
    std::istringstream a(p_a), b(p_b);
    std::string lineA, lineB;
    for (int line = 1;; ++line)
    {
        bool moreA = static_cast<bool>(std::getline(a, lineA));
        bool moreB = static_cast<bool>(std::getline(b, lineB));
        if (!moreA && !moreB)
            return "none";
        if (lineA != lineB || moreA != moreB)
            return "line " + std::to_string(line) + ":\n  window: " + (moreA ? lineA : "(end)") +
                   "\n  replay: " + (moreB ? lineB : "(end)");
    }
}

// The window's replay writes the recorded save into the data directory its command line names
// before the run starts (its first frame is enough to see it), and without one leaves the
// player's own data directory alone.
void ExpectTheWindowReplayWritesOnlyTheNamedDataDir(const Json& p_replay)
{
    fs::path windowData = Scratch() / "window-replay-data";
    auto shownOnce = testsupport::RunChalkdash("--data-dir '" + windowData.string() + "' --replay '" +
                                               (Scratch() / "run.json").string() + "' --frames 1");
    ASSERT_EQ(shownOnce.exitCode, 0) << shownOnce.err;
    std::string written = testsupport::ReadFile(windowData / game::SaveData::SAVE_FILENAME);
    std::string hex;
    for (unsigned char byte : written)
    {
        const char* digits = "0123456789abcdef";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    EXPECT_FALSE(written.empty());
    EXPECT_EQ(hex, p_replay["save"].get<std::string>());
    fs::path playerData = Scratch() / "player-data";
    fs::create_directories(playerData);
    auto withoutDir =
        testsupport::RunChalkdash("--replay '" + (Scratch() / "run.json").string() + "' --frames 1", "",
                                  "CHALKDASH_DATA_DIR='" + playerData.string() + "'");
    ASSERT_EQ(withoutDir.exitCode, 0) << withoutDir.err;
    EXPECT_FALSE(fs::exists(playerData / game::SaveData::SAVE_FILENAME))
        << "the player's save is not written over";
}

TEST_F(RecordReplay, ARunRecordedInTheWindowReplaysHeadlessFrameForFrame)
{
    int shown = -1;
    ASSERT_NO_FATAL_FAILURE(PlayTheFirstLevel(shown));
    m_loop.reset();
    m_recorder.reset();

    Json replay = Json::parse(testsupport::ReadFile(Scratch() / "run.json"));
    EXPECT_GT(replay["loading_frames"].get<int>(), 0) << "recorded from inside the screen change";
    fs::path played = Scratch() / "replay.csv";
    fs::path replayData = Scratch() / "replay-data";
    auto result =
        testsupport::RunChalkdash("--data-dir '" + replayData.string() + "' sim --replay '" +
                                  (Scratch() / "run.json").string() + "' --trace '" + played.string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    Json outcome = Json::parse(result.out);
    EXPECT_EQ(outcome["matches_recording"], true) << outcome.dump();
    EXPECT_EQ(outcome["frames"], replay["frames"].size());
    EXPECT_EQ(outcome["recorded"]["frames"], replay["frames"].size());
    EXPECT_EQ(outcome["state"], "GAME_RESULTS");
    EXPECT_EQ(outcome["score"], shown);

    std::string window = testsupport::ReadFile(Scratch() / "window.csv");
    std::string headless = testsupport::ReadFile(played);
    EXPECT_GT(std::count(window.begin(), window.end(), '\n'), 400);
    EXPECT_TRUE(window == headless) << "the traces part at " << FirstDifference(window, headless);

    ASSERT_NO_FATAL_FAILURE(ExpectTheSavesHold(shown, outcome, replayData));
    ExpectTheWindowReplayWritesOnlyTheNamedDataDir(replay);
}

} // namespace

namespace
{
TEST_F(RecordReplay, ARunLeftFromThePauseWindowReplaysToTheFrameThatLeft)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel(true));
    ASSERT_NO_FATAL_FAILURE(Frames(40));
    ASSERT_NO_FATAL_FAILURE(Click("PauseButton"));
    ASSERT_NO_FATAL_FAILURE(Click("Levels"));
    ASSERT_TRUE(RunUntil([this] { return game::GameManager::Instance(engine) == nullptr; }, 300));
    ASSERT_NO_FATAL_FAILURE(Frames(2)); // the level select's first frame ends the recording
    m_loop.reset();
    m_recorder.reset();

    Json replay = Json::parse(testsupport::ReadFile(Scratch() / "run.json"));
    EXPECT_TRUE(replay["result"].is_null()) << "the run did not finish";
    auto result = testsupport::RunChalkdash("sim --replay '" + (Scratch() / "run.json").string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    Json outcome = Json::parse(result.out);
    EXPECT_EQ(outcome["frames"], replay["frames"].size());
    EXPECT_EQ(outcome["matches_recording"], true) << outcome.dump();
}
} // namespace

namespace
{
// Fast-forward runs more frames for each one shown, never longer ones: a run sped up with the
// button and the F key (and set back to 1x by the pause window and by the results) replays
// headless, at the speeds it was recorded at, to the same runners on every frame.
TEST_F(RecordReplay, ARunAtFastForwardReplaysFrameForFrameAndPauseAndResultsSetItBack)
{
    ASSERT_NO_FATAL_FAILURE(StartFirstLevel());
    engine::Time& time = engine.GetTime();
    const double runStart = time.TimeSinceStart();
    ASSERT_EQ(time.Speed(), 1);
    ASSERT_NO_FATAL_FAILURE(Click("FastForwardButton"));
    EXPECT_EQ(time.Speed(), 2);
    long shownBefore = m_loop->Frames();
    long ranBefore = time.FrameCount();
    ASSERT_NO_FATAL_FAILURE(PressKey(SDLK_f, SDL_SCANCODE_F));
    EXPECT_EQ(time.Speed(), 3);
    ASSERT_NO_FATAL_FAILURE(Frames(10));
    // The frame that took the key ran on to the new speed.
    EXPECT_EQ(time.FrameCount() - ranBefore, 3 + 3 + 3 * 10);
    EXPECT_EQ(m_loop->Frames() - shownBefore, 12);

    // The pause window sets it back; while paused the key does nothing.
    ASSERT_NO_FATAL_FAILURE(Click("PauseButton"));
    EXPECT_EQ(time.Speed(), 1);
    ASSERT_NO_FATAL_FAILURE(PressKey(SDLK_f, SDL_SCANCODE_F));
    EXPECT_EQ(time.Speed(), 1);
    ASSERT_NO_FATAL_FAILURE(Click("Resume"));
    for (int press = 0; press < 3; ++press)
        ASSERT_NO_FATAL_FAILURE(PressKey(SDLK_f, SDL_SCANCODE_F));
    EXPECT_EQ(time.Speed(), 1) << "3x goes round to 1x";

    // The floor drawn at 1x, and the rest of the run at 2x.
    std::ifstream in(std::string(CHALKDASH_FIXTURES) + "/strokes/tovia0.json");
    for (const Json& stroke : Json::parse(in))
    {
        std::vector<Vec2> points;
        for (const Json& point : stroke["points"])
            points.push_back({point[0].get<float>(), point[1].get<float>()});
        ASSERT_LT(time.TimeSinceStart() - runStart, stroke["t"].get<double>())
            << "the stroke's moment has passed";
        while (time.TimeSinceStart() - runStart < stroke["t"].get<double>())
            ASSERT_NO_FATAL_FAILURE(Frames(1));
        ASSERT_NO_FATAL_FAILURE(Drag(points));
    }
    ASSERT_NO_FATAL_FAILURE(PressKey(SDLK_f, SDL_SCANCODE_F));
    ASSERT_EQ(time.Speed(), 2);
    ASSERT_TRUE(RunUntil(
        [&]
        {
            auto* manager = game::GameManager::Instance(engine);
            return manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RESULTS;
        },
        60 * 60));
    EXPECT_EQ(time.Speed(), 1) << "the results run at 1x";
    int score = game::GameManager::Instance(engine)->Score();
    m_loop.reset();
    m_recorder.reset();

    fs::path played = Scratch() / "replay.csv";
    auto result =
        testsupport::RunChalkdash("--data-dir '" + (Scratch() / "replay-data").string() + "' sim --replay '" +
                                  (Scratch() / "run.json").string() + "' --trace '" + played.string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err << result.out;
    Json outcome = Json::parse(result.out);
    EXPECT_EQ(outcome["matches_recording"], true) << outcome.dump();
    EXPECT_EQ(outcome["state"], "GAME_RESULTS");
    EXPECT_EQ(outcome["score"], score);
    std::string window = testsupport::ReadFile(Scratch() / "window.csv");
    std::string headless = testsupport::ReadFile(played);
    EXPECT_TRUE(window == headless) << "the traces part at " << FirstDifference(window, headless);
}
} // namespace

// The game played the way a player plays it: SDL mouse or touch events pushed into SDL's own
// queue at the on-screen rectangles of named UI objects, the windowed frame loop, every scene
// and template of the game. Each step checks the screen it reaches; at the end the save file on
// disk holds what the player did.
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
#include "game/context/Global.h"
#include "game/progress/SaveData.h"
#include "game/run/GameManager.h"
#include "game/screens/Collection.h"
#include "game/screens/LevelSelect.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreensTestSupport.h"
#include "game/screens/Splash.h"
#include "game/screens/Title.h"
#include "game/screens/Tutorial.h"
#include "support/EngineFixture.h"
#include "support/Step.h"
#include "support/WindowInput.h"

#include <SDL.h>
#include <cmath>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace
{

using engine::Vec2;
using game::CharacterId;
using game::ScreenId;

constexpr double FRAME = 1.0 / 60.0;
constexpr int PICTURE = 0; // the gallery picture the save starts with, Tovia's first

struct Variant
{
    const char* name;
    int width;
    int height;
    bool touch;
};

void PrintTo(const Variant& p_variant, std::ostream* p_out)
{
    *p_out << p_variant.name;
}

struct Stroke
{
    double t;
    std::vector<Vec2> points;
};

std::vector<Stroke> ReadStrokes(const std::string& p_file)
{
    std::ifstream in(std::string(CHALKDASH_FIXTURES) + "/strokes/" + p_file);
    nlohmann::json json = nlohmann::json::parse(in);
    std::vector<Stroke> strokes;
    for (const auto& entry : json)
    {
        Stroke stroke{entry["t"].get<double>(), {}};
        for (const auto& point : entry["points"])
            stroke.points.push_back({point[0].get<float>(), point[1].get<float>()});
        strokes.push_back(std::move(stroke));
    }
    return strokes;
}

class PlayThrough : public ::testing::TestWithParam<Variant>
{
  protected:
    PlayThrough()
    {
        screens_test::InstallScriptedPlatform();

        // A fresh install, except for one picture already earned so the gallery has one to open.
        std::filesystem::remove(m_fixture.DataDir() / game::SaveData::SAVE_FILENAME);
        game::SaveData& save = game::SaveData::Instance(engine);
        save.ResetData();
        save.SetCgUnlocked(PICTURE);
        save.Save();

        engine::WindowSettings settings;
        settings.width = GetParam().width;
        settings.height = GetParam().height;
        m_window = std::make_unique<engine::Window>(settings);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.SetRethrowCallbackErrors(true);
        content::RegisterAll(engine);
        engine.LoadScene(static_cast<int>(ScreenId::SCREEN_SPLASH));
        engine::WindowedLoopSettings loop;
        loop.fixedFrameSeconds = FRAME;
        m_loop = std::make_unique<engine::WindowedLoop>(engine, *m_window, loop);
    }
    ~PlayThrough() override { engine::Platform::Reset(); }

    // --- Running the real loop
    void Frames(long p_count)
    {
        for (long i = 0; i < p_count; ++i)
            ASSERT_TRUE(m_loop->RunFrame());
    }
    /// The next frame as a PNG in the temporary directory, for a failure message; its path.
    std::string Shot()
    {
        std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("chalkdash-playthrough-" + std::string(GetParam().name) + ".png");
        if (m_loop->RunFrame())
            engine.GetSubsystem<engine::RenderSystem>().WriteScreenshot(file);
        return file.string();
    }
    /// Runs frames until p_done holds; false after p_seconds of game time without it.
    bool RunUntil(const std::function<bool()>& p_done, double p_seconds)
    {
        for (int i = 0; i < static_cast<int>(p_seconds / FRAME); ++i)
        {
            if (p_done())
                return true;
            Frames(1);
        }
        return p_done();
    }

    // --- Where things are on the window
    engine::ui::RectTransform* Rect(const std::string& p_name) const
    {
        engine::GameObject* object = engine.Find(p_name);
        return object != nullptr ? object->GetComponent<engine::ui::RectTransform>() : nullptr;
    }
    /// Screen pixels (origin bottom-left) of the centre of p_name's rectangle.
    Vec2 ScreenCentre(const std::string& p_name) const
    {
        engine::ui::RectTransform* rect = Rect(p_name);
        auto* canvas =
            rect != nullptr ? rect->GetGameObject().GetComponentInParent<engine::ui::Canvas>() : nullptr;
        if (canvas == nullptr)
            return {-1.0f, -1.0f};
        engine::Rect box = canvas->RootCanvas().ScreenRectOf(*rect);
        return {box.x + 0.5f * box.width, box.y + 0.5f * box.height};
    }
    /// Whether a tap at p_name's centre would reach it: the UI takes input (no click animation
    /// is playing), p_name is there, on the window, and the topmost UI under that point is it or
    /// one of its children.
    bool Reachable(const std::string& p_name)
    {
        engine::ui::RectTransform* rect = Rect(p_name);
        if (!UiTakesInput() || rect == nullptr)
            return false;
        Vec2 at = ScreenCentre(p_name);
        int width = 0, height = 0;
        m_window->GetPixelSize(width, height);
        if (at.x < 0.0f || at.y < 0.0f || at.x >= static_cast<float>(width) ||
            at.y >= static_cast<float>(height))
            return false;
        auto& ui = engine.GetSubsystem<engine::ui::UiSystem>();
        for (engine::GameObject* hit = ui.Raycast(at); hit != nullptr;
             hit = hit->GetTransform().Parent() != nullptr ? &hit->GetTransform().Parent()->GetGameObject()
                                                           : nullptr)
            if (hit == &rect->GetGameObject())
                return true;
        return false;
    }

    // --- Pushing SDL events
    /// A finger's place for screen pixels p_screen: normalised to the window, origin top-left.
    Vec2 ToFinger(Vec2 p_screen) const
    {
        int pixelWidth = 0, pixelHeight = 0;
        m_window->GetPixelSize(pixelWidth, pixelHeight);
        return {p_screen.x / static_cast<float>(pixelWidth),
                (static_cast<float>(pixelHeight) - p_screen.y) / static_cast<float>(pixelHeight)};
    }
    void Push(Uint32 p_type, Vec2 p_screen)
    {
        if (!GetParam().touch)
        {
            ASSERT_TRUE(testsupport::PushMouse(*m_window, p_type, p_screen, m_buttonHeld)) << SDL_GetError();
            return;
        }
        Vec2 at = ToFinger(p_screen);
        SDL_Event event{};
        event.type = p_type == SDL_MOUSEBUTTONDOWN ? SDL_FINGERDOWN
                     : p_type == SDL_MOUSEBUTTONUP ? SDL_FINGERUP
                                                   : SDL_FINGERMOTION;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 1;
        event.tfinger.x = at.x;
        event.tfinger.y = at.y;
        event.tfinger.pressure = p_type == SDL_MOUSEBUTTONUP ? 0.0f : 1.0f;
        event.tfinger.windowID = SDL_GetWindowID(m_window->Handle());
        ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError();
    }
    void TapAt(Vec2 p_screen)
    {
        if (!GetParam().touch)
        {
            Push(SDL_MOUSEMOTION, p_screen);
            Frames(1);
        }
        Push(SDL_MOUSEBUTTONDOWN, p_screen);
        Frames(1);
        Push(SDL_MOUSEBUTTONUP, p_screen);
        Frames(1);
    }
    /// Waits (a few seconds at most) until p_name can be tapped, then taps its centre.
    void Tap(const std::string& p_name)
    {
        if (!RunUntil([&] { return Reachable(p_name); }, 5.0))
            FAIL() << p_name << " never became tappable; the window showed " << Shot();
        TapAt(ScreenCentre(p_name));
    }
    void PressBackKey()
    {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.windowID = SDL_GetWindowID(m_window->Handle());
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = SDLK_ESCAPE;
        event.key.keysym.scancode = SDL_SCANCODE_ESCAPE;
        SDL_PushEvent(&event);
        Frames(1);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        SDL_PushEvent(&event);
        Frames(1);
    }
    /// Draws the strokes of a stroke file as one finger (or the held mouse) would, each at its
    /// time from now, one point a frame, through the camera of each frame.
    void Draw(const std::vector<Stroke>& p_strokes)
    {
        long frame = 0;
        for (const Stroke& stroke : p_strokes)
        {
            while (static_cast<double>(frame) * FRAME + 1e-9 < stroke.t)
            {
                Frames(1);
                ++frame;
            }
            for (size_t i = 0; i <= stroke.points.size(); ++i)
            {
                engine::Camera* camera = engine::Camera::Main(engine);
                ASSERT_NE(camera, nullptr);
                Vec2 point = stroke.points[std::min(i, stroke.points.size() - 1)];
                Vec2 screen = camera->WorldToScreenPoint({point.x, point.y, 0.0f}).XY();
                Push(i == 0                      ? SDL_MOUSEBUTTONDOWN
                     : i == stroke.points.size() ? SDL_MOUSEBUTTONUP
                                                 : SDL_MOUSEMOTION,
                     screen);
                Frames(1);
                ++frame;
            }
        }
    }

    // --- The screen reached
    /// The screen once its change has finished: the manager, the active scene and the screen's
    /// own component agree.
    void ExpectScreen(ScreenId p_screen)
    {
        auto settled = [&]
        {
            game::ScreenManager* screens = game::ScreenManager::Instance(engine);
            return screens != nullptr && !screens->IsLoading() && screens->CurrentScreen() == p_screen &&
                   engine.ActiveScene().Index() == static_cast<int>(p_screen);
        };
        if (!RunUntil(settled, 4.0))
            FAIL() << "screen " << static_cast<int>(p_screen) << " not reached; the window showed " << Shot();
        bool hasComponent = false;
        switch (p_screen)
        {
        case ScreenId::SCREEN_SPLASH:
            hasComponent = !engine.FindObjectsOfType<game::Splash>().empty();
            break;
        case ScreenId::SCREEN_TITLE:
            hasComponent = !engine.FindObjectsOfType<game::Title>().empty();
            break;
        case ScreenId::SCREEN_TUTORIAL:
            hasComponent = !engine.FindObjectsOfType<game::Tutorial>().empty();
            break;
        case ScreenId::SCREEN_LEVELSELECT:
            hasComponent = !engine.FindObjectsOfType<game::LevelSelect>().empty();
            break;
        case ScreenId::SCREEN_ACTION:
            hasComponent = game::GameManager::Instance(engine) != nullptr;
            break;
        case ScreenId::SCREEN_COLLECTION:
            hasComponent = !engine.FindObjectsOfType<game::Collection>().empty();
            break;
        default:
            break;
        }
        EXPECT_TRUE(hasComponent);
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current(engine);
        ASSERT_NE(events, nullptr) << "no UI event dispatcher";
        EXPECT_TRUE(events->IsActiveAndEnabled());
    }
    bool Showing(const std::string& p_name) const { return engine.Find(p_name) != nullptr; }
    /// No click animation holds the UI: the dispatcher is on.
    bool UiTakesInput()
    {
        engine::ui::EventSystem* events = engine::ui::EventSystem::Current(engine);
        return events != nullptr && events->IsActiveAndEnabled();
    }

    /// Chooses a level on the map (a first tap highlights, a second opens the card), starts
    /// it from the card and waits for the run to begin. p_impatient: the back key is pressed
    /// while START plays its click and again during the transition.
    void StartLevel(const std::string& p_level, bool p_impatient = false)
    {
        Tap("Level_" + p_level);
        Tap("Level_" + p_level);
        Tap("Start");
        if (p_impatient)
        {
            PressBackKey();
            Frames(20);
            PressBackKey();
        }
        ExpectScreen(ScreenId::SCREEN_ACTION);
        ASSERT_NE(game::Global::Instance(engine)->CurrentLevelInfo(), nullptr);
        EXPECT_EQ(game::Global::Instance(engine)->CurrentLevelInfo()->Name, p_level);
    }

    // The play-through, part by part (each ends on the screen the next begins on).
    void SplashToTheLevelSelect();
    void FirstLevelToItsResults();
    void CardClosedByTheBackKey();
    void NextLevelLeftFromThePause();
    void GalleryPictureAndBack();
    void LaterTutorialVisit();
    void ExpectTheSave();

    // The window outlives the engine, whose textures it holds.
    std::unique_ptr<engine::Window> m_window;
    testsupport::EngineFixture m_fixture{"chalkdash-play-through"};
    engine::Engine& engine = m_fixture.Engine();
    std::unique_ptr<engine::WindowedLoop> m_loop; // the frame loop a player's window runs

  private:
    bool m_buttonHeld = false;
};

// From the splash to the title, and on a first visit through the tutorial to the map.
void PlayThrough::SplashToTheLevelSelect()
{
    STEP(Frames(1));
    STEP(ExpectScreen(ScreenId::SCREEN_SPLASH));
    STEP(Frames(30));
    STEP(TapAt(ScreenCentre("Logo")));
    STEP(ExpectScreen(ScreenId::SCREEN_TITLE));

    // First visit of the launch: a tap starts the title, then Play leads through the tutorial.
    STEP(TapAt(ScreenCentre("Logo")));
    STEP(Tap("Play"));
    STEP(ExpectScreen(ScreenId::SCREEN_TUTORIAL));
    // The first visit cannot be left before its last page: the back key does nothing.
    STEP(PressBackKey());
    STEP(Frames(40));
    STEP(ExpectScreen(ScreenId::SCREEN_TUTORIAL));
    EXPECT_FALSE(Showing("Back"));
    // Page by page to the last, where the way on appears; there the back key leads on.
    for (int page = 0; page < 10 && Showing("Next"); ++page)
    {
        STEP(Tap("Next"));
        ASSERT_TRUE(RunUntil([&] { return UiTakesInput(); }, 2.0)) << "the page button's click never ended";
    }
    EXPECT_TRUE(Showing("Back"));
    EXPECT_TRUE(Showing("LevelSelect"));
    STEP(PressBackKey());
    STEP(ExpectScreen(ScreenId::SCREEN_LEVELSELECT));
}

// The starting level, with two strokes drawn by dragging, ended by its own results.
void PlayThrough::FirstLevelToItsResults()
{
    STEP(StartLevel("Tovia_1"));
    STEP(Draw(ReadStrokes("tovia0.json")));
    ASSERT_TRUE(RunUntil(
        [&]
        {
            // Popups the results chain opens on the way (new levels) are closed as a player would.
            if (Reachable("OkButton"))
                TapAt(ScreenCentre("OkButton"));
            return Reachable("ExitButton");
        },
        40.0))
        << "the results never offered the way back";
    STEP(Tap("ExitButton"));
    STEP(ExpectScreen(ScreenId::SCREEN_LEVELSELECT));
}

// The back key closes the card and the map stays; the next press would leave.
void PlayThrough::CardClosedByTheBackKey()
{
    STEP(Tap("Level_Tovia_2"));
    STEP(Tap("Level_Tovia_2"));
    ASSERT_TRUE(RunUntil([&] { return Reachable("Start"); }, 2.0)) << "the card never opened";
    STEP(PressBackKey());
    ASSERT_TRUE(RunUntil([&] { return !Showing("Start"); }, 2.0)) << "the back key left the card open";
    STEP(Frames(40));
    STEP(ExpectScreen(ScreenId::SCREEN_LEVELSELECT));
}

// The next level, started with the back key pressed on the way, left from the pause window.
void PlayThrough::NextLevelLeftFromThePause()
{
    STEP(StartLevel("Tovia_2", true));
    STEP(Tap("PauseButton"));
    STEP(Tap("Levels"));
    STEP(ExpectScreen(ScreenId::SCREEN_LEVELSELECT));
    STEP(Tap("Back"));
    STEP(ExpectScreen(ScreenId::SCREEN_TITLE));
}

// The gallery: the earned picture full screen, closed, and back to the title.
void PlayThrough::GalleryPictureAndBack()
{
    STEP(Tap("Gallery"));
    STEP(ExpectScreen(ScreenId::SCREEN_COLLECTION));
    STEP(Tap("Thumbnail" + std::to_string(PICTURE)));
    ASSERT_TRUE(RunUntil([&] { return Showing("FullScreen"); }, 2.0));
    STEP(Tap("Close"));
    ASSERT_TRUE(RunUntil([&] { return !Showing("FullScreen"); }, 2.0));
    // Opened again and closed by the back key, which leaves the screen only when pressed again.
    STEP(Tap("Thumbnail" + std::to_string(PICTURE)));
    ASSERT_TRUE(RunUntil([&] { return Showing("FullScreen"); }, 2.0));
    STEP(PressBackKey());
    ASSERT_TRUE(RunUntil([&] { return !Showing("FullScreen"); }, 2.0));
    STEP(Frames(40));
    STEP(ExpectScreen(ScreenId::SCREEN_COLLECTION));
    STEP(PressBackKey());
    STEP(ExpectScreen(ScreenId::SCREEN_TITLE));
}

// A later tutorial visit is left to the title by its back button, from any page.
void PlayThrough::LaterTutorialVisit()
{
    STEP(Tap("Tutorial"));
    STEP(ExpectScreen(ScreenId::SCREEN_TUTORIAL));
    STEP(Tap("Next"));
    STEP(Tap("Back"));
    STEP(ExpectScreen(ScreenId::SCREEN_TITLE));
}

// What the play left in the save file.
void PlayThrough::ExpectTheSave()
{
    game::SaveData onDisk(m_fixture.DataDir() / game::SaveData::SAVE_FILENAME);
    onDisk.Load();
    EXPECT_TRUE(onDisk.HasSeenTutorial());
    game::SaveData::StageInfo first = onDisk.GetStageState(CharacterId::Tovia, 0);
    game::SaveData::StageInfo second = onDisk.GetStageState(CharacterId::Tovia, 1);
    EXPECT_FALSE(first.IsNew) << "played";
    EXPECT_GE(first.Stars, 1) << "the strokes carried runners to the goal";
    EXPECT_GT(first.Goal, 0);
    EXPECT_TRUE(second.IsUnlocked);
    EXPECT_FALSE(second.IsNew) << "started, then left from the pause window";
    EXPECT_EQ(second.Stars, 0);
    EXPECT_TRUE(onDisk.IsCgViewed(PICTURE));
}

TEST_P(PlayThrough, FromTheSplashThroughARunAndTheGalleryBackToTheTitle)
{
    STEP(SplashToTheLevelSelect());
    STEP(FirstLevelToItsResults());
    STEP(CardClosedByTheBackKey());
    STEP(NextLevelLeftFromThePause());
    STEP(GalleryPictureAndBack());
    STEP(LaterTutorialVisit());
    EXPECT_EQ(engine.CallbackErrorCount(), 0);
    ExpectTheSave();
}

INSTANTIATE_TEST_SUITE_P(
    Windows, PlayThrough,
    ::testing::Values(Variant{"Mouse1280x720", 1280, 720, false}, Variant{"Touch1280x720", 1280, 720, true},
                      Variant{"Mouse1024x768", 1024, 768, false}, Variant{"Touch1024x768", 1024, 768, true}),
    [](const ::testing::TestParamInfo<Variant>& p_info) { return std::string(p_info.param.name); });

} // namespace

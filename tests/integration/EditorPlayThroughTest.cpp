// A level made in the editor the way a player makes one: SDL mouse events pushed into SDL's own
// queue at the on-screen places of the editor's buttons and of the level's cells, the windowed
// frame loop and every scene of the game. The level is built, changed and taken back, saved
// (proven by the automatic player, in the built binary's sim or in a second engine), found on
// "My levels" and played there, through the same run as the shipped levels, to its results,
// whose stars are kept.
#include "app/InProcessProof.h"
#include "app/LevelProof.h"
#include "content/Content.h"
#include "engine/core/AppDirs.h"
#include "engine/core/Engine.h"
#include "engine/input/Clipboard.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"
#include "engine/render/WindowedLoop.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/editor/CustomLevels.h"
#include "game/editor/EditorSession.h"
#include "game/editor/LevelCode.h"
#include "game/editor/LevelEditor.h"
#include "game/editor/LevelProver.h"
#include "game/editor/MyLevels.h"
#include "game/progress/SaveData.h"
#include "game/run/GameManager.h"
#include "game/screens/ScreenManager.h"
#include "game/screens/ScreensTestSupport.h"
#include "support/EngineFixture.h"
#include "support/RunChalkdash.h"
#include "support/Step.h"
#include "support/WindowInput.h"

#include <SDL.h>
#include <cmath>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace
{
namespace fs = std::filesystem;
using engine::Vec2;
using game::ScreenId;

constexpr double FRAME = 1.0 / 60.0;

class EditorPlayThrough : public ::testing::Test
{
  protected:
    EditorPlayThrough()
    {
        screens_test::InstallScriptedPlatform();
        fs::remove_all(m_fixture.DataDir() / game::CustomLevels::FOLDER);
        fs::remove(m_fixture.DataDir() / game::SaveData::SAVE_FILENAME);
        game::SaveData::Instance(engine).ResetData();
        game::SaveData::Instance(engine).Save();
        m_save = testsupport::ReadFile(m_fixture.DataDir() / game::SaveData::SAVE_FILENAME);
        m_window = std::make_unique<engine::Window>(engine::WindowSettings{});
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        engine.SetRethrowCallbackErrors(true);
        content::RegisterAll(engine);
        // The proof as the desktop game runs it: the built binary's sim in a process of its own.
        engine.GetSubsystem<game::LevelProver>().SetProve(
            app::LevelFileProver(CHALKDASH_BINARY, testsupport::ScratchDir("editorproof")));
        engine.LoadScene(static_cast<int>(ScreenId::SCREEN_TITLE));
        engine::WindowedLoopSettings loop;
        loop.fixedFrameSeconds = FRAME;
        m_loop = std::make_unique<engine::WindowedLoop>(engine, *m_window, loop);
    }
    ~EditorPlayThrough() override
    {
        m_loop.reset();
        engine::Platform::Reset();
        fs::remove_all(testsupport::ScratchDir("editorproof"));
    }

    void Frames(long p_count)
    {
        for (long i = 0; i < p_count; ++i)
            ASSERT_TRUE(m_loop->RunFrame());
    }
    bool RunUntil(const std::function<bool()>& p_done, double p_seconds)
    {
        for (int i = 0; i < static_cast<int>(p_seconds / FRAME) && !p_done(); ++i)
            if (!m_loop->RunFrame())
                return false;
        return p_done();
    }
    std::optional<Vec2> Clickable(const std::string& p_name)
    {
        return testsupport::ClickablePoint(engine, p_name);
    }
    void Push(Uint32 p_type, Vec2 p_screen)
    {
        ASSERT_TRUE(testsupport::PushMouse(*m_window, p_type, p_screen, m_held)) << SDL_GetError();
    }
    void ClickAt(Vec2 p_screen)
    {
        Push(SDL_MOUSEMOTION, p_screen);
        Frames(1);
        Push(SDL_MOUSEBUTTONDOWN, p_screen);
        Frames(1);
        Push(SDL_MOUSEBUTTONUP, p_screen);
        Frames(1);
    }
    void Click(const std::string& p_name)
    {
        if (!RunUntil([&] { return Clickable(p_name).has_value(); }, 5.0))
        {
            fs::path shot = testsupport::ScratchDir("editorproof") / "window.png";
            engine.GetSubsystem<engine::RenderSystem>().WriteScreenshot(shot);
            FAIL() << p_name << " never came to be clicked; the window showed " << shot;
        }
        ClickAt(*Clickable(p_name));
        // The button's click animation ends before the next one takes a click.
        RunUntil([&] { return Clickable(p_name).has_value() || engine.Find(p_name) == nullptr; }, 2.0);
    }
    void ExpectScreen(ScreenId p_screen)
    {
        auto settled = [&]
        {
            game::ScreenManager* screens = game::ScreenManager::Instance(engine);
            return screens != nullptr && !screens->IsLoading() && screens->CurrentScreen() == p_screen;
        };
        ASSERT_TRUE(RunUntil(settled, 5.0)) << "screen " << static_cast<int>(p_screen) << " not reached";
    }
    game::LevelEditor& Editor()
    {
        auto editors = engine.FindObjectsOfType<game::LevelEditor>();
        EXPECT_EQ(editors.size(), 1u);
        return *editors.front();
    }
    /// The screen pixel over the level's cell p_grid, as the editor's camera shows it.
    Vec2 Cell(Vec2 p_grid)
    {
        Vec2 world = Editor().GridToWorld(p_grid);
        return engine::Camera::Main(engine)->WorldToScreenPoint({world.x, world.y, 0.0f}).XY();
    }
    void Drag(Vec2 p_from, Vec2 p_to)
    {
        Push(SDL_MOUSEMOTION, p_from);
        Frames(1);
        Push(SDL_MOUSEBUTTONDOWN, p_from);
        Frames(1);
        for (int step = 1; step <= 8; ++step)
        {
            float t = static_cast<float>(step) / 8.0f;
            Push(SDL_MOUSEMOTION, {p_from.x + (p_to.x - p_from.x) * t, p_from.y + (p_to.y - p_from.y) * t});
            Frames(1);
        }
        Push(SDL_MOUSEBUTTONUP, p_to);
        Frames(1);
    }
    const game::LevelDraft& Draft() { return engine.GetSubsystem<game::EditorSession>().Draft(); }

    // The steps of the play-through, in order; each ends the play at its first fatal failure.
    void MakeLevel()
    {
        STEP(ExpectScreen(ScreenId::SCREEN_TITLE));
        // The first tap of a launch starts the title.
        STEP(Frames(30));
        STEP(ClickAt({640.0f, 400.0f}));
        STEP(Click("Editor"));
        STEP(ExpectScreen(ScreenId::SCREEN_EDITOR));
        ASSERT_EQ(Draft().Count("start"), 1) << "a new level has its start";

        // Three pods along the floor, a fourth taken back and put again, then taken back for good.
        STEP(Click("Tool_pod"));
        for (float column : {14.0f, 18.0f, 22.0f, 26.0f})
            STEP(ClickAt(Cell({column, 1.0f})));
        ASSERT_EQ(Draft().Count("pod"), 4);
        STEP(Click("Undo"));
        EXPECT_EQ(Draft().Count("pod"), 3);
        STEP(Click("Redo"));
        EXPECT_EQ(Draft().Count("pod"), 4);
        STEP(Click("Undo"));
        ASSERT_EQ(Draft().Count("pod"), 3);

        // A bomb placed and erased; the last pod moved a little by a drag.
        STEP(Click("Tool_bomb"));
        STEP(ClickAt(Cell({30.0f, 4.0f})));
        EXPECT_EQ(Draft().Count("bomb"), 1);
        STEP(Click("Tool_erase"));
        STEP(ClickAt(Cell({30.0f, 4.0f})));
        EXPECT_EQ(Draft().Count("bomb"), 0);
        STEP(Click("Tool_move"));
        STEP(Drag(Cell({22.0f, 1.0f}), Cell({23.0f, 1.0f})));
        int moved = Draft().Find({23.0f, 1.0f}, 0.3f);
        ASSERT_GE(moved, 0) << "the drag carried the pod one cell on";

        // The level made a little longer, and back.
        STEP(Click("WidthMore"));
        EXPECT_FLOAT_EQ(Draft().GetStage().width, 44.0f);
        STEP(Click("WidthLess"));
        EXPECT_FLOAT_EQ(Draft().GetStage().width, 40.0f);
    }
    /// p_kept: the file as the editor kept it.
    void SaveProven(game::CustomLevel& p_kept)
    {
        // Saved: the automatic player proves it first, and only then is it kept.
        STEP(Click("Save"));
        ASSERT_TRUE(RunUntil(
            [&]
            { return Editor().Status().starts_with("Kept as") || Editor().Status().starts_with("Not kept"); },
            30.0))
            << Editor().Status();
        ASSERT_TRUE(Editor().Status().starts_with("Kept as my-level-1")) << Editor().Status();
        ASSERT_TRUE(Editor().Proof().has_value());
        const game::ProofOutcome proof = *Editor().Proof();
        EXPECT_TRUE(proof.reachedResults);
        EXPECT_EQ(proof.pods, 3);
        EXPECT_GE(proof.score, 1);
        // It offers targets its run supports; taking them keeps the file with those.
        if (Clickable("UseTargets") || RunUntil([&] { return Clickable("UseTargets").has_value(); }, 1.0))
        {
            STEP(Click("UseTargets"));
            EXPECT_EQ(Draft().GetStage().threeStar, proof.score);
        }
        p_kept = game::CustomLevels::Read(Folder() / "my-level-1.xml");
        ASSERT_TRUE(p_kept.stage.has_value()) << p_kept.error;
        EXPECT_EQ(p_kept.stage->getTotalObjects("pod"), 3);
        EXPECT_EQ(p_kept.stage->threeStar, Draft().GetStage().threeStar);
    }
    void PlayOnMyLevels(const game::CustomLevel& p_kept)
    {
        // On "My levels", and played there through the run, with the automatic player's finger
        // pushed as mouse events.
        STEP(Click("MyLevels"));
        STEP(ExpectScreen(ScreenId::SCREEN_CUSTOMLEVELSELECT));
        STEP(Click("Play_my-level-1"));
        STEP(ExpectScreen(ScreenId::SCREEN_ACTION));
        game::AutoPlayer player;
        ASSERT_TRUE(RunUntil(
            [&]
            {
                game::GameManager* manager = game::GameManager::Instance(engine);
                if (manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RESULTS)
                    return true;
                for (const game::TouchAction& touch :
                     player.Update(engine, manager, engine.GetTime().UnscaledTime()))
                    Push(touch.phase == game::TouchAction::Phase::Down ? SDL_MOUSEBUTTONDOWN
                         : touch.phase == game::TouchAction::Phase::Up ? SDL_MOUSEBUTTONUP
                                                                       : SDL_MOUSEMOTION,
                         touch.screen);
                return false;
            },
            60.0));
        int stars = game::GameManager::CalculateStars(game::GameManager::Instance(engine)->Score(),
                                                      p_kept.stage->oneStar, p_kept.stage->twoStar,
                                                      p_kept.stage->threeStar);
        EXPECT_GE(stars, 1);
        STEP(Click("ExitButton"));
        STEP(ExpectScreen(ScreenId::SCREEN_CUSTOMLEVELSELECT));
        EXPECT_EQ(game::CustomLevels::BestStars(Folder(), "my-level-1"), stars);
        EXPECT_NE(engine.Find("Star" + std::to_string(stars - 1)), nullptr);
        // The shipped levels' records are as they were.
        EXPECT_EQ(testsupport::ReadFile(m_fixture.DataDir() / game::SaveData::SAVE_FILENAME), m_save);
    }
    void ShareAndPasteBack(const game::CustomLevel& p_kept)
    {
        // Shared as a code, and pasted back in as a second level; a code with a character changed
        // is refused and adds nothing.
        STEP(Click("Share_my-level-1"));
        std::optional<std::string> code = engine::Clipboard::GetText();
        ASSERT_TRUE(code.has_value());
        EXPECT_EQ(game::LevelCode::Decode(*code), p_kept.text);
        std::string changed = *code;
        changed[changed.size() / 2] = changed[changed.size() / 2] == 'A' ? 'B' : 'A';
        ASSERT_TRUE(engine::Clipboard::SetText(changed));
        STEP(Click("Paste"));
        auto& page = *engine.FindObjectsOfType<game::MyLevels>().front();
        EXPECT_TRUE(page.Status().starts_with("Nothing imported")) << page.Status();
        EXPECT_EQ(game::CustomLevels::List(Folder()).size(), 1u);
        ASSERT_TRUE(engine::Clipboard::SetText(*code));
        STEP(Click("Paste"));
        // Proven first, as a saved level is.
        ASSERT_TRUE(RunUntil(
            [&] { return page.Status().starts_with("Imported") || page.Status().starts_with("Nothing"); },
            30.0));
        EXPECT_EQ(page.Status(), "Imported as my-level-2.");
        EXPECT_EQ(game::CustomLevels::Read(Folder() / "my-level-2.xml").text, p_kept.text);
        EXPECT_NE(engine.Find("Row_my-level-2"), nullptr);
    }
    fs::path Folder() { return m_fixture.DataDir() / game::CustomLevels::FOLDER; }

    std::unique_ptr<engine::Window> m_window; // outlives the engine, whose textures it holds
    testsupport::EngineFixture m_fixture{"chalkdash-editor-playthrough"};
    engine::Engine& engine = m_fixture.Engine();
    std::unique_ptr<engine::WindowedLoop> m_loop;
    std::string m_save;
    bool m_held = false;
};

// The proof as the desktop game runs it (the binary's sim in a process of its own) and as the web
// build does (a second engine in this process, a slice at the end of each frame).
class EditorPlayThroughEachProof : public EditorPlayThrough, public ::testing::WithParamInterface<bool>
{
  protected:
    EditorPlayThroughEachProof()
    {
        if (GetParam())
            engine.GetSubsystem<game::LevelProver>().SetStepped(app::StartInProcessProof);
    }
};

TEST_P(EditorPlayThroughEachProof, ALevelMadeByMouseIsProvenSavedShownOnMyLevelsAndPlayedToItsResults)
{
    STEP(MakeLevel());
    game::CustomLevel kept;
    STEP(SaveProven(kept));
    STEP(PlayOnMyLevels(kept));
    STEP(ShareAndPasteBack(kept));
}

INSTANTIATE_TEST_SUITE_P(Proofs, EditorPlayThroughEachProof, ::testing::Bool(),
                         [](const auto& p_info)
                         { return std::string(p_info.param ? "InProcess" : "SeparateProcess"); });
} // namespace

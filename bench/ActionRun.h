#pragma once
// The game's own action screen, headless, with a crowd: the level built from its file, runners
// from the character's template on the game's layers, and chalk lines drawn through touch input
// under the crowd. Benchmarks time what the game runs on it.
#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameTypes.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"
#include "game/scenery/Parallax.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace bench
{

/// Drivers, data directory and content for a headless engine of the game.
inline void PrepareGame(engine::Engine& p_engine)
{
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Saves and settings of the benchmark's own, never the player's.
    static const std::string s_dataDir =
        (std::filesystem::temp_directory_path() / "chalkdash-bench").string();
    setenv("CHALKDASH_DATA_DIR", s_dataDir.c_str(), 0);
    static const bool s_installed = (engine::Platform::Install(engine::Platform::Desktop()), true);
    (void)s_installed;
    p_engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1280, 720);
    content::RegisterAll(p_engine);
}

/// Scripted services while it lives (a screen that opens no page, shares nothing and logs no
/// events), the desktop ones again afterwards.
class ScratchServices
{
  public:
    void Install() { engine::Platform::Install(engine::Platform::Scripted()); }
    ~ScratchServices() { engine::Platform::Install(engine::Platform::Desktop()); }
};

class ActionRun
{
  public:
    static constexpr double FRAME = 1.0 / 60.0;

    /// p_runners runners around the lead once the run has begun; p_lines strokes drawn under them.
    ActionRun(const std::string& p_level, int p_runners, int p_lines)
    {
        PrepareGame(m_engine);
        content::PrepareActionLevel(m_engine, content::FindLevelEntry(m_engine, p_level));
        m_engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
        m_engine.ProcessSceneChanges();
        for (int frame = 0; frame < 600 && !Running(); ++frame)
            m_engine.Tick(FRAME);
        if (!Running())
            throw std::runtime_error("the run of " + p_level + " did not begin");
        for (int line = 0; line < p_lines; ++line)
            DrawLine(line);
        engine::Vec3 lead = Manager().Stickmen()->Lead()->GetTransform().Position();
        // Released runners die on the floor; the crowd stands on the lines.
        int lines = std::max(p_lines, 1);
        for (int i = 0; i < p_runners; ++i)
        {
            int line = i % lines, slot = i / lines;
            engine::Vec2 start = LineStart(line);
            Manager().SpawnStickman({lead.x + start.x + 0.1f * static_cast<float>(slot % 90),
                                     lead.y + start.y + 1.0f + 0.8f * static_cast<float>(slot / 90)},
                                    {0.0f, 0.0f});
        }
        // Landed on the lines before anything is timed.
        for (int frame = 0; frame < SETTLE_FRAMES; ++frame)
            m_engine.Tick(FRAME);
    }

    engine::Engine& Engine() { return m_engine; }
    game::GameManager& Manager() const
    {
        game::GameManager* manager = game::GameManager::Instance(m_engine);
        if (manager == nullptr)
            throw std::runtime_error("no run controller");
        return *manager;
    }
    bool Running() const
    {
        game::GameManager* manager = game::GameManager::Instance(m_engine);
        return manager != nullptr && manager->State() == game::GameManager::GameState::GAME_RUNNING;
    }
    int Alive() const { return Manager().Stickmen()->AliveStickmenCount(); }

    /// Leaves only the background (the parallax layers and what they hold) to draw, or (false)
    /// everything again.
    void SetBackgroundOnly(bool p_only)
    {
        if (!m_foregroundKnown)
        {
            m_foregroundKnown = true;
            for (game::Parallax* parallax : m_engine.FindObjectsOfType<game::Parallax>())
                parallax->GetGameObject().SetTag("BenchKeep");
            for (engine::Renderer* renderer : m_engine.GetSubsystem<engine::RenderSystem>().Renderers())
            {
                bool keep = !renderer->IsEnabled();
                for (engine::Transform* t = &renderer->GetTransform(); t != nullptr; t = t->Parent())
                    keep = keep || t->GetGameObject().CompareTag("BenchKeep");
                if (!keep)
                    m_foreground.push_back(renderer);
            }
        }
        for (engine::Renderer* renderer : m_foreground)
            renderer->SetEnabled(!p_only);
        if (engine::GameObject* canvas = m_engine.Find("Canvas"))
            canvas->SetActive(!p_only);
    }

  private:
    static constexpr int SETTLE_FRAMES = 45;
    // Lines in rows of three across the view, the first ahead of the lead and over the floor.
    static engine::Vec2 LineStart(int p_index)
    {
        return {1.0f + 12.0f * static_cast<float>(p_index % 3),
                1.5f + 5.0f * static_cast<float>(p_index / 3)};
    }

    // A long, nearly flat stroke ahead of the lead, drawn one point a frame.
    void DrawLine(int p_index)
    {
        auto& input = m_engine.GetSubsystem<engine::Input>();
        engine::Camera* camera = m_engine.GetSubsystem<engine::RenderSystem>().MainCamera();
        engine::Vec3 lead = Manager().Stickmen()->Lead()->GetTransform().Position();
        std::int64_t finger = 1;
        for (int i = 0; i <= 30; ++i)
        {
            engine::Vec2 start = LineStart(p_index);
            engine::Vec3 world{lead.x + start.x - 0.5f + 0.4f * static_cast<float>(i),
                               lead.y + start.y - 0.01f * static_cast<float>(i), 0.0f};
            engine::Vec2 screen = camera->WorldToScreenPoint(world).XY();
            if (i == 0)
                input.InjectFingerDown(finger, screen);
            else if (i == 30)
                input.InjectFingerUp(finger, screen);
            else
                input.InjectFingerMove(finger, screen);
            m_engine.Tick(FRAME);
        }
    }

    engine::Engine m_engine;
    bool m_foregroundKnown = false;
    std::vector<engine::Renderer*> m_foreground; // what SetBackgroundOnly turns off
};

} // namespace bench

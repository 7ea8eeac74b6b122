#pragma once
// A player's fingers on a small level: the action screen with the camera following the runners
// on a 1280x720 screen, played out by a touch player until the results (or a time limit), with
// every stroke the player drew kept in world units.
#include "content/runners/ActionScreen.h"
#include "engine/render/RenderSystem.h"
#include "game/autoplay/TouchPlayer.h"
#include "game/runners/StickmenHandler.h"

#include <string>
#include <vector>

namespace runtest
{

struct PlayedRun
{
    GameManager::GameState state = GameManager::GameState::GAME_RUNNING;
    int score = 0;
    int released = 0; // runners the pods let out
    std::vector<std::vector<engine::Vec2>> strokes;

    /// The height at p_x of the first stroke that passes over it, if one does.
    std::optional<float> StrokeHeightAt(float p_x) const
    {
        for (const auto& stroke : strokes)
            for (size_t i = 1; i < stroke.size(); ++i)
                if (stroke[i - 1].x <= p_x && stroke[i].x >= p_x)
                {
                    float t = stroke[i].x > stroke[i - 1].x
                                  ? (p_x - stroke[i - 1].x) / (stroke[i].x - stroke[i - 1].x)
                                  : 0.0f;
                    return stroke[i - 1].y + (stroke[i].y - stroke[i - 1].y) * t;
                }
        return std::nullopt;
    }
};

/// The screen as a player sees it: the game's screen size, the camera following the runners.
inline void ShowAsPlayed(Screen& p_screen)
{
    p_screen.Engine().GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(1280, 720);
    p_screen.rig.cameraController->SetEnabled(true);
    p_screen.rig.Frames();
}

/// Plays the run out with p_player's fingers (none for a null player), at most p_seconds.
inline PlayedRun PlayOut(Screen& p_screen, game::TouchPlayer* p_player, double p_seconds = 60.0)
{
    engine::Engine& engine = p_screen.Engine();
    engine::Input& input = engine.GetSubsystem<engine::Input>();
    PlayedRun run;
    for (int frame = 0; frame < static_cast<int>(p_seconds / 0.02) &&
                        p_screen.Manager().State() != GameManager::GameState::GAME_RESULTS;
         ++frame)
    {
        if (p_player != nullptr)
            for (const game::TouchAction& action :
                 p_player->Update(engine, &p_screen.Manager(), frame * 0.02))
            {
                Touch(input, action);
                if (action.phase == game::TouchAction::Phase::Down)
                    run.strokes.emplace_back();
                if (action.phase != game::TouchAction::Phase::Up && !run.strokes.empty())
                    run.strokes.back().push_back(action.world);
            }
        p_screen.rig.Frames();
    }
    run.state = p_screen.Manager().State();
    run.score = p_screen.Manager().Score();
    run.released = p_screen.Crowd().ReleasedStickmenCount();
    return run;
}

} // namespace runtest

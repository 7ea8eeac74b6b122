#include "app/Command.h"
#include "app/SimRun.h"
#include "engine/core/FloatChars.h"
#include "engine/serial/AtomicFileWriter.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/run/GameManager.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <span>

// The outcome line of a sim run: what the run came to, the player's figures, the stroke file it
// drew, and whether a replay played back as recorded.

namespace app
{

namespace
{
// A replay that does not play back as it was recorded (levels prove uses 2 for a level short
// of three stars; 1 is a command that could not run).
constexpr int REPLAY_MISMATCH_EXIT = 3;
} // namespace

std::string SimRun::Shortest(double p_value)
{
    char text[32];
    auto result = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    return std::string(text, result.ptr);
}

double SimRun::Milliseconds(double p_value)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3f", p_value);
    return std::strtod(text, nullptr);
}

Json SimRun::Result(double p_wallSeconds) const
{
    Json result{{"level", m_label}};
    result.update(*m_outcome);
    result["simulated_seconds"] = Milliseconds(m_playedSeconds);
    result["frames"] = m_playedFrames;
    if (!m_options.frameTimes.Steady())
        result["frame_times"] = m_options.frameTimes.Text();
    result["wall_seconds"] = Milliseconds(p_wallSeconds);
    if (m_autoPlayer)
        AddPlayerFields(result);
    return result;
}

void SimRun::AddPlayerFields(Json& p_result) const
{
    game::Level* level = m_manager != nullptr ? m_manager->GetLevel() : nullptr;
    p_result["strokes"] = m_autoPlayer->Strokes();
    if (auto* full = dynamic_cast<game::AutoPlayer*>(m_autoPlayer.get()))
    {
        game::AutoPlayer::Stats stats = full->GetStats();
        p_result["run_up_seconds"] = Milliseconds(stats.runUpSeconds);
        p_result["shortest_warning_seconds"] = std::isfinite(stats.shortestWarningSeconds)
                                                   ? Json(Milliseconds(stats.shortestWarningSeconds))
                                                   : Json(nullptr);
        // The place's column in the level file (the frame's first child marks column 0), for
        // whoever moves it.
        if (std::isfinite(stats.shortestWarningSeconds) && level != nullptr &&
            level->GetTransform().ChildCount() > 0 && level->GetTransform().GetChild(0).ChildCount() > 0)
        {
            float origin = level->GetTransform().GetChild(0).GetChild(0).Position().x;
            p_result["shortest_warning_column"] =
                Milliseconds((stats.shortestWarningPlace.x - origin) / game::LevelMapLoader::m_Size);
        }
        p_result["busiest_seconds"] = Milliseconds(stats.busiestSeconds);
    }
    else
    {
        p_result["player"] = "rough";
        p_result["seed"] = m_options.seed.value_or(1);
    }
    if (level != nullptr)
        p_result["targets"] = {level->OneStarTarget, level->TwoStarTarget, level->ThreeStarTarget};
}

void SimRun::WriteStrokes() const
{
    std::string text;
    // The points are kept as the shortest text that reads back as the same float.
    for (const Json& stroke : m_written)
    {
        std::string points;
        for (const Json& point : stroke["points"])
            points += (points.empty() ? "[" : ",[") + point[0].get<std::string>() + "," +
                      point[1].get<std::string>() + "]";
        text += (text.empty() ? "[\n" : ",\n") + std::string("{\"t\":") + Json(stroke["t"]).dump() +
                ",\"points\":[" + points + "]}";
    }
    text += text.empty() ? "[]\n" : "\n]\n";
    try
    {
        engine::AtomicFileWriter::Write(
            *m_options.writeStrokes,
            std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
    }
    catch (const std::exception& error)
    {
        throw CommandError{m_options.writeStrokes->string() + ": the strokes cannot be written (" +
                           error.what() + ")"};
    }
}

// Prints the outcome with what the recording had, and tells whether the run played back as recorded.
int SimRun::ReportReplay(Json& p_result) const
{
    Json recorded{{"frames", m_recordedFrames}};
    if (!m_replay->resultState.empty())
        recorded.update({{"state", m_replay->resultState},
                         {"score", m_replay->resultScore},
                         {"stars", m_replay->resultStars}});
    // A run recorded to its results plays to the same results on the same frame; one cut
    // short plays all its frames without reaching them.
    bool sameEnd =
        m_replay->resultState.empty()
            ? p_result["state"] != app::GameStateName(game::GameManager::GameState::GAME_RESULTS) ||
                  m_leftScreen
            : p_result["state"] == m_replay->resultState && p_result["score"] == m_replay->resultScore &&
                  p_result["stars"] == m_replay->resultStars;
    bool matches = m_playedFrames == m_recordedFrames && m_firstDifference == 0 && sameEnd;
    p_result["recorded"] = recorded;
    p_result["first_difference"] = m_firstDifference != 0 ? Json(m_firstDifference) : Json(nullptr);
    p_result["matches_recording"] = matches;
    std::cout << p_result.dump() << std::endl;
    if (matches)
        return 0;
    std::cerr << "the replay did not play back as recorded: " << m_playedFrames << " of " << m_recordedFrames
              << " recorded frames played";
    if (m_firstDifference != 0)
        std::cerr << ", the runners part from the recording at frame " << m_firstDifference;
    if (!sameEnd)
        std::cerr << ", the run ended " << p_result["state"].get<std::string>() << " with score "
                  << p_result["score"] << " where the recording ended "
                  << (m_replay->resultState.empty()
                          ? std::string("before the results")
                          : m_replay->resultState + " with score " + std::to_string(m_replay->resultScore));
    std::cerr << std::endl;
    return REPLAY_MISMATCH_EXIT;
}

} // namespace app

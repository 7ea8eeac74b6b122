#pragma once
// The per-frame trace of a simulated run: one CSV line per runner per frame, with its physics
// pose, its drawn pose, its velocity, its movement state and its ground flags. Runner 0 is the
// lead; released runners are numbered in the order they are released.
#include "engine/core/Object.h"
#include "game/run/GameManager.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Engine;
}

namespace game
{
class Stickman;
} // namespace game

namespace app
{

/// The game state's name as the design writes it ("GAME_RUNNING").
const char* GameStateName(game::GameManager::GameState p_state);

class SimTrace
{
  public:
    static constexpr const char* HEADER =
        "frame,time,state,camera_x,runner,x,y,drawn_x,drawn_y,vx,vy,runner_state,grounded,floored";

    enum class Keep
    {
        Nothing, // only the hash of each frame, for comparing a replay with its recording
        Memory,  // the text too (Text, WriteTo), for a run that is written only if it is kept
    };

    /// Opens p_file and writes the header; throws CommandError when it cannot be written.
    explicit SimTrace(const std::filesystem::path& p_file);
    explicit SimTrace(Keep p_keep);
    SimTrace(const SimTrace&) = delete;
    SimTrace& operator=(const SimTrace&) = delete;

    /// Writes the lines of the frame just run; returns their hash (64-bit FNV-1a), which is the
    /// same for the same lines wherever the run was played.
    std::uint64_t Frame(engine::Engine& p_engine, const game::GameManager& p_manager, long p_frame,
                        double p_time);
    /// The trace so far, when kept in memory.
    const std::string& Text() const { return m_memory; }
    /// Writes the trace kept in memory to p_file; throws CommandError when it cannot be written.
    void WriteTo(const std::filesystem::path& p_file) const;

  private:
    std::optional<std::filesystem::path> m_file;
    std::ofstream m_fileOut;
    Keep m_keep = Keep::Nothing;
    std::string m_memory;
    std::string m_lines;                                 // the frame being written
    std::vector<engine::Ref<game::Stickman>> m_numbered; // index + 1 is the runner's number
};

} // namespace app

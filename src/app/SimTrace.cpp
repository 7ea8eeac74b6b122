/*
 * Turns each simulated frame into CSV lines, one per runner, and returns a hash of that text so
 * two runs can be compared frame by frame. The constructor decides where the text goes: to a file
 * as the run goes on, into memory for WriteTo to save later, or nowhere but the hash. Frame
 * rebuilds m_lines on each call, while m_numbered carries the runner numbers from one call to the
 * next. One trace therefore belongs to one run, fed in frame order.
 */
#include "app/SimTrace.h"

#include "app/Command.h"
#include "app/Replay.h"
#include "engine/core/Engine.h"
#include "engine/core/FloatChars.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/serial/AtomicFileWriter.h"
#include "game/run/GameManager.h"
#include "game/runners/Stickman.h"
#include "game/runners/StickmenHandler.h"

#include <algorithm>
#include <charconv>
#include <cstdio>

namespace app
{

// The name is written into the trace lines, so changing a string here changes the hash of the
// frames that carry it.
const char* GameStateName(game::GameManager::GameState p_state)
{
    using State = game::GameManager::GameState;
    switch (p_state)
    {
    case State::GAME_LOADING:
        return "GAME_LOADING";
    case State::GAME_RUNNING:
        return "GAME_RUNNING";
    case State::GAME_END:
        return "GAME_END";
    case State::GAME_RESULTS:
        return "GAME_RESULTS";
    }
    return "UNKNOWN";
}

namespace
{

const char* RunnerStateName(game::Stickman::State p_state)
{
    using State = game::Stickman::State;
    switch (p_state)
    {
    case State::Stopped:
        return "Stopped";
    case State::Idle:
        return "Idle";
    case State::Spawned:
        return "Spawned";
    case State::Freefall:
        return "Freefall";
    case State::RunningForward:
        return "RunningForward";
    case State::Bumping:
        return "Bumping";
    case State::Landing:
        return "Landing";
    case State::Ramping:
        return "Ramping";
    case State::Distracted:
        return "Distracted";
    }
    return "Unknown";
}

// Shortest text that reads back as the same float.
void Put(std::string& p_out, float p_value)
{
    // The append stops at result.ptr, so the text needs no terminator.
    char text[32];
    auto result = engine::FloatChars::ToChars(text, text + sizeof(text), p_value);
    p_out.append(text, result.ptr);
}
} // namespace

// m_keep stays Nothing here, so Text() is empty for a trace that goes to a file. Binary mode keeps
// each line end a single byte on every platform.
SimTrace::SimTrace(const std::filesystem::path& p_file) : m_file(p_file), m_fileOut(p_file, std::ios::binary)
{
    if (!m_fileOut)
        throw CommandError{p_file.string() + ": cannot be written"};
    m_fileOut << HEADER << '\n';
}

SimTrace::SimTrace(Keep p_keep) : m_keep(p_keep)
{
    if (m_keep == Keep::Memory)
        m_memory = std::string(HEADER) + '\n';
}

// Only a trace made with Keep::Memory has text to write; a failure of the writer is passed on as a
// CommandError naming the file.
void SimTrace::WriteTo(const std::filesystem::path& p_file) const
{
    try
    {
        engine::AtomicFileWriter::Write(
            p_file, std::span<const std::uint8_t>(reinterpret_cast<const std::uint8_t*>(m_memory.data()),
                                                  m_memory.size()));
    }
    catch (const std::exception& error)
    {
        throw CommandError{p_file.string() + ": the trace cannot be written (" + error.what() + ")"};
    }
}

std::uint64_t SimTrace::Frame(engine::Engine& p_engine, const game::GameManager& p_manager, long p_frame,
                              double p_time)
{
    m_lines.clear();
    game::StickmenHandler* crowd = p_manager.Stickmen();
    std::vector<std::pair<int, game::Stickman*>> runners;
    if (game::Stickman* lead = crowd != nullptr ? crowd->Lead() : nullptr)
        runners.emplace_back(0, lead);
    // Without a crowd the list is empty, no line is written, and the hash is that of an empty
    // text.
    for (game::Stickman* runner : crowd != nullptr ? crowd->Stickmen() : std::vector<game::Stickman*>{})
    {
        // Entries are never removed, so a number is not handed out twice: with runners 1, 2 and 3
        // released, losing 2 leaves 3 as it is and the next one becomes 4.
        auto known = std::find_if(m_numbered.begin(), m_numbered.end(),
                                  [runner](const engine::Ref<game::Stickman>& p_ref)
                                  { return p_ref.Get() == runner; });
        if (known == m_numbered.end())
        {
            m_numbered.emplace_back(runner);
            known = m_numbered.end() - 1;
        }
        runners.emplace_back(static_cast<int>(known - m_numbered.begin()) + 1, runner);
    }
    // Orders by number. The pointers, which differ between runs, would only decide between equal
    // numbers, and those don't occur while the crowd lists each runner once.
    std::sort(runners.begin(), runners.end());

    engine::Camera* camera = p_engine.GetSubsystem<engine::RenderSystem>().MainCamera();
    float cameraX = camera != nullptr ? camera->GetTransform().Position().x : 0.0f;
    const char* state = GameStateName(p_manager.State());
    char time[32];
    std::snprintf(time, sizeof(time), "%.4f", p_time);
    for (const auto& [number, runner] : runners)
    {
        auto* body = runner->GetComponent<engine::Rigidbody2D>();
        // Without a body the physics pose falls back to the drawn one and the velocity to zero.
        engine::Vec2 position = body != nullptr ? body->Position() : runner->GetTransform().Position().XY();
        engine::Vec2 velocity = body != nullptr ? body->Velocity() : engine::Vec2{};
        engine::Vec3 drawn = runner->GetTransform().Position();
        m_lines += std::to_string(p_frame);
        m_lines += ',';
        m_lines += time;
        m_lines += ',';
        m_lines += state;
        m_lines += ',';
        Put(m_lines, cameraX);
        m_lines += ',';
        m_lines += std::to_string(number);
        m_lines += ',';
        // The order must match x, y, drawn_x, drawn_y, vx, vy in HEADER.
        for (float value : {position.x, position.y, drawn.x, drawn.y, velocity.x, velocity.y})
        {
            Put(m_lines, value);
            m_lines += ',';
        }
        m_lines += RunnerStateName(runner->GetState());
        m_lines += runner->IsGrounded() ? ",1" : ",0";
        m_lines += runner->IsFloored() ? ",1\n" : ",0\n";
    }
    // The header is not hashed, but the frame number and time are, so equal poses on different
    // frames still differ.
    std::uint64_t hash = Replay::Hash(m_lines);
    if (m_keep == Keep::Memory)
        m_memory += m_lines;
    if (m_file)
    {
        m_fileOut << m_lines;
        if (!m_fileOut)
            throw CommandError{m_file->string() + ": cannot be written"};
    }
    return hash;
}

} // namespace app

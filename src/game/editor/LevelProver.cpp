/*
 * Runs one proof at a time and hands its outcome over once. Start picks the path: a stepped proof
 * that EndFrame advances on the caller's thread, a std::async task, or an immediate error when
 * neither is set. All paths end in m_ready, which Take empties, and failures travel as outcome
 * text rather than as exceptions. Every outcome carries the level text it was played from, so a
 * caller can tell whether it is its own.
 */
#include "game/editor/LevelProver.h"

#include <chrono>

namespace game
{

LevelProver::~LevelProver()
{
    if (m_running.valid())
        m_running.wait();
}

void LevelProver::SetProve(Prove p_prove)
{
    m_prove = std::move(p_prove);
    m_startStepped = nullptr;
}

void LevelProver::SetStepped(StartStepped p_start)
{
    m_startStepped = std::move(p_start);
    m_prove = nullptr;
}

bool LevelProver::Busy() const
{
    if (m_stepped)
        return true;
    // valid() comes first because waiting on an empty future is undefined; the zero wait only
    // polls. A finished proof nobody took does not count as busy.
    return m_running.valid() && m_running.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void LevelProver::Start(std::string p_levelText, std::string p_character)
{
    if (Busy())
        return;
    if (m_running.valid())
        m_running.get();
    m_ready.reset();
    if (m_startStepped)
    {
        try
        {
            // The text is passed by const reference and moved only afterwards, so the catch below
            // still has it when the starter throws.
            m_stepped = m_startStepped(p_levelText, p_character);
            m_steppedText = std::move(p_levelText);
        }
        catch (const std::exception& error)
        {
            ProofOutcome outcome;
            outcome.error = error.what();
            outcome.levelText = std::move(p_levelText);
            m_ready = outcome;
        }
        return;
    }
    if (!m_prove)
    {
        ProofOutcome outcome;
        outcome.error = "the automatic player cannot play here";
        outcome.levelText = std::move(p_levelText);
        m_ready = outcome;
        return;
    }
    // The task gets its own copy, so a later SetProve or SetStepped cannot change the function
    // while the thread is calling it.
    Prove prove = m_prove;
    m_running = std::async(std::launch::async,
                           [prove, text = std::move(p_levelText), character = std::move(p_character)]
                           {
                               ProofOutcome outcome;
                               try
                               {
                                   outcome = prove(text, character);
                               }
                               catch (const std::exception& error)
                               {
                                   outcome.error = error.what();
                               }
                               outcome.levelText = text;
                               return outcome;
                           });
}

void LevelProver::EndFrame()
{
    if (!m_stepped)
        return;
    std::optional<ProofOutcome> outcome;
    try
    {
        outcome = m_stepped->Advance(SLICE_SECONDS);
    }
    catch (const std::exception& error)
    {
        outcome = ProofOutcome{};
        outcome->error = error.what();
    }
    if (!outcome)
        return;
    m_stepped.reset();
    outcome->levelText = std::move(m_steppedText);
    m_ready = std::move(outcome);
}

std::optional<ProofOutcome> LevelProver::Take()
{
    if (m_running.valid() && m_running.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_ready = m_running.get();
    std::optional<ProofOutcome> outcome = std::move(m_ready);
    // Moving from an optional leaves it engaged, so without this reset a second Take would return
    // a hollow outcome.
    m_ready.reset();
    return outcome;
}

} // namespace game

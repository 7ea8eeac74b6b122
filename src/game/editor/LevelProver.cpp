#include "game/editor/LevelProver.h"

#include <chrono>

namespace game
{

LevelProver::~LevelProver()
{
    if (m_running.valid())
        m_running.wait();
}

bool LevelProver::Busy() const
{
    return m_running.valid() && m_running.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void LevelProver::Start(std::string p_levelText, std::string p_character)
{
    if (Busy())
        return;
    if (m_running.valid())
        m_running.get();
    m_ready.reset();
    if (!m_prove)
    {
        ProofOutcome outcome;
        outcome.error = "the automatic player cannot play here";
        outcome.levelText = std::move(p_levelText);
        m_ready = outcome;
        return;
    }
    Prove prove = m_prove;
    m_running = std::async(std::launch::async, [prove, text = std::move(p_levelText), character = std::move(p_character)] {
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

std::optional<ProofOutcome> LevelProver::Take()
{
    if (m_running.valid() && m_running.wait_for(std::chrono::seconds(0)) == std::future_status::ready)
        m_ready = m_running.get();
    std::optional<ProofOutcome> outcome = std::move(m_ready);
    m_ready.reset();
    return outcome;
}

} // namespace game

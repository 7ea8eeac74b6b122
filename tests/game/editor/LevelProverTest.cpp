// The proof beside the frames: its outcome comes once, names the level it played, and one that
// nobody took (its screen was left) never passes for the next level's.
#include "game/editor/LevelProver.h"

#include "engine/core/Engine.h"

#include <chrono>
#include <gtest/gtest.h>
#include <optional>
#include <stdexcept>
#include <thread>

namespace
{
using game::LevelProver;
using game::ProofOutcome;

// Polls up to 500 times with 2 ms sleeps, so a proof gets at least a second before the result is
// nullopt. Callers turn that into a failure with ASSERT_TRUE.
std::optional<ProofOutcome> Await(LevelProver& p_prover)
{
    for (int i = 0; i < 500; ++i)
    {
        if (std::optional<ProofOutcome> outcome = p_prover.Take())
            return outcome;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return std::nullopt;
}

TEST(LevelProverTest, AnOutcomeComesOnceNamesItsLevelAndALeftOneIsDropped)
{
    engine::Engine engine;
    LevelProver& prover = engine.GetSubsystem<LevelProver>();
    // No prove function is set yet, so the outcome must carry an error instead of never arriving.
    prover.Start("<Level/>", "Tovia");
    std::optional<ProofOutcome> none = Await(prover);
    ASSERT_TRUE(none.has_value());
    EXPECT_EQ(none->error, "the automatic player cannot play here");

    prover.SetProve(
        [](const std::string& p_text, const std::string& p_character)
        {
            // The level text doubles as a switch: this one throws, and the message must come back
            // in the outcome's error field.
            if (p_text == "throws")
                throw std::runtime_error("the sim failed");
            ProofOutcome outcome;
            outcome.reachedResults = p_character == "Tovia";
            // The text's length is the score, so "first" must give 5. The level text is not set
            // here, so the later levelText checks show that the prover fills it in.
            outcome.score = static_cast<int>(p_text.size());
            return outcome;
        });
    prover.Start("first", "Tovia");
    std::optional<ProofOutcome> first = Await(prover);
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->score, 5);
    EXPECT_EQ(first->levelText, "first");
    EXPECT_FALSE(prover.Take().has_value()) << "once";

    prover.Start("left behind", "Tovia");
    // Waits without calling Take, so a finished outcome is still lying there when the next Start
    // comes.
    while (prover.Busy())
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    prover.Start("throws", "Tovia");
    std::optional<ProofOutcome> next = Await(prover);
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->levelText, "throws");
    EXPECT_EQ(next->error, "the sim failed");
}
} // namespace

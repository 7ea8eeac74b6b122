#pragma once
// Plays level entries with the automatic player, each in a headless sim of its own (the game
// keeps process-wide state, so one run a process), several at a time.
#include "game/editor/LevelProver.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace app
{

/// A person needs time before the first place that takes a stroke, and time to see each such
/// place before the first runner gets there.
constexpr double MIN_RUN_UP_SECONDS = 3.0;
constexpr double MIN_WARNING_SECONDS = 2.0;

struct LevelProof
{
    std::string level; // "Tovia:0"
    /// The sim's outcome line; null when the sim failed.
    nlohmann::json result;
    std::string error;
    /// The outcome lines of the first attempts (`--autoplay rough`), one a seed; null where a
    /// sim failed.
    std::vector<nlohmann::json> firstAttempts;
    /// The outcome line of a run with no input at all (no stroke drawn); null when not played
    /// or when the sim failed.
    nlohmann::json noInput;

    bool ThreeStars() const;
    /// What keeps a three-star run from proving its level: a run-up or a warning too short for a
    /// person ("warning 1.85 s, under 2 s"). Empty when there is none (or no run to judge).
    std::vector<std::string> TimingFaults() const;
    /// Three stars and time enough to play them.
    bool Proven() const { return ThreeStars() && TimingFaults().empty(); }
    /// Most first attempts reach the results with at least one star (true without attempts).
    bool FirstAttemptsOneStar() const;
    /// Each first attempt's score, "-" for one that never reached the results ("4 - 7").
    std::string FirstAttemptScores() const;
};

/// `p_binary sim --level-file p_file --character p_character --autoplay`, as the editor's proof.
game::ProofOutcome ProveLevelFile(const std::filesystem::path& p_binary, const std::filesystem::path& p_file,
                                  const std::string& p_character);
/// The editor's proof on the desktop: the level written to a private file in p_scratch and
/// played by p_binary's sim in a process of its own.
game::LevelProver::Prove LevelFileProver(std::filesystem::path p_binary, std::filesystem::path p_scratch);

/// Every level entry of the game, in level-list order ("Tovia:0", ...).
std::vector<std::string> ListLevelEntries();

/// Runs `sim --level L --autoplay` for every entry, `sim --level L --autoplay rough --seed S`
/// for every seed of p_firstAttempts and, with p_noInput, `sim --level L` with no input, each
/// with p_extra(L), p_jobs sims at a time; calls p_progress(done, total) as levels finish.
/// Results come in the order of p_levels.
std::vector<LevelProof>
ProveLevels(const std::vector<std::string>& p_levels, int p_jobs,
            const std::function<std::vector<std::string>(const std::string&)>& p_extra,
            const std::function<void(size_t, size_t)>& p_progress,
            const std::vector<std::uint32_t>& p_firstAttempts = {}, bool p_noInput = false);

/// The proof table: one line a level (with its timing faults) and a last line of totals.
std::string ProofTable(const std::vector<LevelProof>& p_proofs);

} // namespace app

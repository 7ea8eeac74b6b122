#pragma once
// The editor's proof without a process of its own: the automatic player plays the level in a
// second headless engine in this process, as `sim --level-file ... --autoplay` plays it, a
// slice of frames at a time on the caller's thread. The web build proves this way.
#include "game/editor/LevelProver.h"

#include <memory>
#include <string>

namespace app
{

/// A proof of p_levelText as p_character (a character's name); throws std::runtime_error for a
/// level that does not read or a character that does not exist.
std::unique_ptr<game::SteppedProof> StartInProcessProof(const std::string& p_levelText,
                                                        const std::string& p_character);

/// Plays a whole proof at once (for the commands and the tests).
game::ProofOutcome ProveInProcess(const std::string& p_levelText, const std::string& p_character);

} // namespace app

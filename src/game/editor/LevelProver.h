#pragma once
// Has the automatic player play a level before it is kept: the platform hands in how (the
// desktop game runs its own headless sim in a process of its own), and the proof runs beside
// the frames so the editor stays live while it plays.
#include "engine/core/Subsystem.h"

#include <functional>
#include <future>
#include <optional>
#include <string>

namespace game
{

struct ProofOutcome
{
    /// Why the proof could not be played (no sim here, a sim that failed); empty when it ran.
    std::string error;
    /// The run reached its results: the lead got to the goal.
    bool reachedResults = false;
    int score = 0;
    int pods = 0;
    /// Against the level's own targets.
    int stars = 0;
    /// The level file played: a screen that was left while its proof ran leaves it behind, and
    /// whoever starts the next one must not take it for theirs.
    std::string levelText;
};

class LevelProver final : public engine::Subsystem
{
  public:
    /// Plays p_levelText (a level file) with the automatic player as p_character.
    using Prove = std::function<ProofOutcome(const std::string& p_levelText, const std::string& p_character)>;

    explicit LevelProver(engine::Engine& p_engine) : Subsystem(p_engine) {}
    /// Waits for a proof still playing.
    ~LevelProver() override;

    void SetProve(Prove p_prove) { m_prove = std::move(p_prove); }
    bool CanProve() const { return static_cast<bool>(m_prove); }
    /// Starts a proof (ignored while one plays; an outcome nobody took is dropped). Without a
    /// way to prove, the outcome says so.
    void Start(std::string p_levelText, std::string p_character);
    /// A proof is playing.
    bool Busy() const;
    /// The finished proof's outcome, once; nothing while it plays or when none was started.
    std::optional<ProofOutcome> Take();

  private:
    Prove m_prove;
    std::future<ProofOutcome> m_running;
    std::optional<ProofOutcome> m_ready;
};

} // namespace game

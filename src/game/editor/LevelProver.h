#pragma once
// Has the automatic player play a level before it is kept: the platform hands in how. Either
// a proof that runs beside the frames on a thread of its own (the desktop game runs its own
// headless sim in a process of its own), or one played a slice at the end of each frame (a
// second headless engine in this process: the web build has neither processes nor threads).
// Either way the editor stays live while it plays.
#include "engine/core/Subsystem.h"

#include <functional>
#include <future>
#include <memory>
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

/// A proof played in slices on the frame loop's own thread.
class SteppedProof
{
  public:
    virtual ~SteppedProof() = default;
    /// Plays on for about p_budgetSeconds of wall time; the outcome once the proof is over.
    virtual std::optional<ProofOutcome> Advance(double p_budgetSeconds) = 0;
};

class LevelProver final : public engine::Subsystem
{
  public:
    /// Plays p_levelText (a level file) with the automatic player as p_character.
    using Prove = std::function<ProofOutcome(const std::string& p_levelText, const std::string& p_character)>;

    /// A proof of p_levelText as p_character, ready to be played a slice a frame.
    using StartStepped = std::function<std::unique_ptr<SteppedProof>(const std::string& p_levelText,
                                                                     const std::string& p_character)>;
    /// Wall time a frame gives a stepped proof: a third of a frame at 60 a second.
    static constexpr double SLICE_SECONDS = 0.006;

    explicit LevelProver(engine::Engine& p_engine) : Subsystem(p_engine) {}
    /// Waits for a proof still playing.
    ~LevelProver() override;

    /// Proofs on a thread of their own (and no stepped ones).
    void SetProve(Prove p_prove);
    /// Proofs a slice at the end of each frame (and none on a thread).
    void SetStepped(StartStepped p_start);
    bool CanProve() const { return m_prove || m_startStepped; }
    /// Starts a proof (ignored while one plays; an outcome nobody took is dropped). Without a
    /// way to prove, the outcome says so.
    void Start(std::string p_levelText, std::string p_character);
    /// A proof is playing.
    bool Busy() const;
    /// The finished proof's outcome, once; nothing while it plays or when none was started.
    std::optional<ProofOutcome> Take();
    /// Plays a slice of a stepped proof.
    void EndFrame() override;

  private:
    Prove m_prove;
    StartStepped m_startStepped;
    std::unique_ptr<SteppedProof> m_stepped;
    std::string m_steppedText;
    std::future<ProofOutcome> m_running;
    std::optional<ProofOutcome> m_ready;
};

} // namespace game

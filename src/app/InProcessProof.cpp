/*
 * Plays one level with the automatic player in an engine built for that run alone. The constructor
 * checks the level text and the character; the first Advance call then builds the engine and opens
 * the action screen with that text. Each call steps fixed frames until its time budget is spent or
 * the run ends, and the engine, frame count and simulated clock stay in the object between calls.
 * ProveInProcess drives the same object in a loop until it yields an outcome.
 */
#include "app/InProcessProof.h"

#include "app/Command.h"
#include "app/ScratchDataDir.h"
#include "app/SimOptions.h"
#include "app/TouchFeed.h"
#include "content/Content.h"
#include "content/action/ActionLevel.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Storage.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "game/autoplay/AutoPlayer.h"
#include "game/common/GameTypes.h"
#include "game/context/DataAssets.h"
#include "game/context/LevelInfoObject.h"
#include "game/level/Level.h"
#include "game/level/LevelMapLoader.h"
#include "game/level/StageSerializer.h"
#include "game/run/GameManager.h"
#include "game/screens/ScreenManager.h"

#include <chrono>
#include <cmath>
#include <stdexcept>

namespace app
{

namespace
{
constexpr double FRAME_SECONDS = 1.0 / 60.0;
constexpr const char* LEVEL_NAME = "proof";

// A data folder of the proof's own: the proof neither reads the player's save nor writes to it.
std::unique_ptr<ScratchDataDir> ScratchDir()
{
    // CommandError is turned into the std::runtime_error that the header promises to callers.
    try
    {
        return std::make_unique<ScratchDataDir>(engine::DirSettings{}, true);
    }
    catch (const CommandError& error)
    {
        throw std::runtime_error(error.message);
    }
}

class InProcessProof final : public game::SteppedProof
{
  public:
    InProcessProof(const std::string& p_levelText, const std::string& p_character)
        : m_levelText(p_levelText), m_dataDir(ScratchDir())
    {
        // The parsed stage is dropped once it has passed: Open() hands the loader the text itself.
        game::StageSerializer::CheckPlayable(game::StageSerializer::Deserialize(m_levelText, "the level"),
                                             "the level");
        auto character = game::ParseCharacter(p_character);
        if (!character || *character == game::CharacterId::None)
            throw std::runtime_error("no character \"" + p_character + "\"");
        m_character = *character;
    }

    std::optional<game::ProofOutcome> Advance(double p_budgetSeconds) override
    {
        auto start = std::chrono::steady_clock::now();
        if (!m_engine)
            Open(); // the first slice loads the level, however long that takes
        // The cap in whole frames, rounded up. The small subtraction keeps a rounding error from
        // adding a frame: 600.0000000001 gives 600, not 601.
        const long maxFrames = static_cast<long>(std::ceil(SIM_DEFAULT_MAX_SECONDS / FRAME_SECONDS - 1e-9));
        auto& input = m_engine->GetSubsystem<engine::Input>();
        // The clock started before Open(), so a slow load can use up the first slice and leave it
        // without a frame. A slice can overrun its budget by the frame in progress.
        while (std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() <
               p_budgetSeconds)
        {
            if (m_frames >= maxFrames)
                return Outcome();
            // The touches go in before the tick, so that the frame they were chosen for sees them;
            // m_now is still the time before that frame.
            InjectTouches(input, m_player.Update(*m_engine, game::GameManager::Instance(*m_engine), m_now));
            m_engine->Tick(FRAME_SECONDS, false);
            m_now += FRAME_SECONDS;
            ++m_frames;
            // Fetched anew after each tick, because the tick may have changed the screen and taken
            // the manager with it.
            const game::GameManager* manager = game::GameManager::Instance(*m_engine);
            if (manager == nullptr)
                throw std::runtime_error("the proof's run left its screen");
            m_reached = manager->State() == game::GameManager::GameState::GAME_RESULTS;
            if (m_reached || manager->IsLost())
                return Outcome();
        }
        return std::nullopt;
    }

  private:
    // As sim opens a level file: the character's first entry lends its background and landmarks.
    void Open()
    {
        m_engine = std::make_unique<engine::Engine>();
        engine::Engine& engine = *m_engine;
        // Set before the content and the scene go in, so that what they load or save uses the
        // proof's folder.
        engine.GetSubsystem<engine::Storage>().SetDirSettings(m_dataDir->Settings());
        engine.SetRethrowCallbackErrors(true);
        engine.GetSubsystem<engine::AudioSystem>().RunSilent();
        engine.GetSubsystem<engine::RenderSystem>().SetVirtualScreenSize(SIM_SCREEN_WIDTH, SIM_SCREEN_HEIGHT);
        content::RegisterAll(engine);
        // A copy, so the changes below leave the shared level list alone. Without a first entry
        // the default one is filled in instead.
        if (const game::LevelInfoObject* first = game::DataAssets::FindLevel(engine, m_character, 0))
            m_entry = *first;
        m_entry.Name = std::string("LevelInfo/") + LEVEL_NAME;
        m_entry.Character = m_character;
        m_entry.LevelId = 0;
        m_entry.LevelFileId = 0;
        m_entry.Unlocks.clear();
        content::PrepareActionLevel(engine, m_entry);
        engine.LoadScene(static_cast<int>(game::ScreenId::SCREEN_ACTION));
        // Carries out the scene change at once, so that the loader can be found below and given
        // its text before the first tick.
        engine.ProcessSceneChanges();
        auto loaders = engine.FindObjectsOfType<game::LevelMapLoader>();
        if (loaders.empty())
            throw std::runtime_error("the action screen has no level loader");
        loaders.front()->SetXmlLevels({{LEVEL_NAME, m_levelText}});
    }

    game::ProofOutcome Outcome() const
    {
        // Advance() throws after a tick that leaves no manager, and no tick comes between that
        // check and this call.
        const game::GameManager* manager = game::GameManager::Instance(*m_engine);
        game::ProofOutcome outcome;
        outcome.reachedResults = m_reached;
        outcome.score = manager->Score();
        outcome.pods = manager->TotalPods();
        // Stars follow from the score alone, so a lost run can have some too; reachedResults tells
        // the two apart.
        if (const game::Level* level = manager->GetLevel())
            outcome.stars = game::GameManager::CalculateStars(outcome.score, level->OneStarTarget,
                                                              level->TwoStarTarget, level->ThreeStarTarget);
        return outcome;
    }

    std::string m_levelText;
    game::CharacterId m_character = game::CharacterId::None;
    std::unique_ptr<ScratchDataDir> m_dataDir;
    // Declared before the engine: the game context points at it until the engine is gone.
    game::LevelInfoObject m_entry;
    // Members are destroyed in reverse order, so the engine also goes before m_dataDir.
    std::unique_ptr<engine::Engine> m_engine;
    game::AutoPlayer m_player;
    long m_frames = 0;
    double m_now = 0.0;
    bool m_reached = false;
};
} // namespace

std::unique_ptr<game::SteppedProof> StartInProcessProof(const std::string& p_levelText,
                                                        const std::string& p_character)
{
    return std::make_unique<InProcessProof>(p_levelText, p_character);
}

game::ProofOutcome ProveInProcess(const std::string& p_levelText, const std::string& p_character)
{
    std::unique_ptr<game::SteppedProof> proof = StartInProcessProof(p_levelText, p_character);
    // The frame cap in Advance() ends the loop even when the run reaches neither results nor a
    // loss.
    for (;;)
        if (std::optional<game::ProofOutcome> outcome = proof->Advance(1.0))
            return *outcome;
}

} // namespace app

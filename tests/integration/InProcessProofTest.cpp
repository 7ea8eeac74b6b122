// The editor's proof in a second engine of the same process (as the web build proves): a real
// level played by the automatic player comes to what the built binary's sim makes of it in a
// process of its own, whether played at once or a slice at the end of each of the editor's
// frames, and a level that does not read says so.
#include "app/InProcessProof.h"

#include "app/LevelProof.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "game/editor/LevelProver.h"
#include "game/screens/ScreensTestSupport.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <sstream>
#include <string>

namespace
{
namespace fs = std::filesystem;

std::string Read(const fs::path& p_file)
{
    std::ifstream in(p_file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct ProofCase
{
    const char* file;
    bool reachesResults;
};

// The platform services a run reaches (analytics, the share sheet), scripted as in the game's
// other tests.
class ScriptedPlatform
{
  public:
    ScriptedPlatform() { screens_test::InstallScriptedPlatform(); }
    ~ScriptedPlatform() { engine::Platform::Reset(); }
};

class InProcessProofTest : public ::testing::TestWithParam<ProofCase>
{
    ScriptedPlatform m_platform;
};

TEST_P(InProcessProofTest, PlaysAsTheSimInAProcessOfItsOwnAtOnceAndASliceAFrame)
{
    fs::path file = fs::path(CHALKDASH_FIXTURES) / "levels" / GetParam().file;
    std::string text = Read(file);
    game::ProofOutcome process = app::ProveLevelFile(CHALKDASH_BINARY, file, "Tovia");
    ASSERT_EQ(process.error, "");
    ASSERT_EQ(process.reachedResults, GetParam().reachesResults);

    game::ProofOutcome atOnce = app::ProveInProcess(text, "Tovia");
    EXPECT_EQ(atOnce.error, "");
    EXPECT_EQ(atOnce.reachedResults, process.reachedResults);
    EXPECT_EQ(atOnce.score, process.score);
    EXPECT_EQ(atOnce.pods, process.pods);
    EXPECT_EQ(atOnce.stars, process.stars);

    // Through the editor's prover, a slice at the end of each of its engine's frames.
    engine::Engine editor;
    game::LevelProver& prover = editor.GetSubsystem<game::LevelProver>();
    prover.SetStepped(app::StartInProcessProof);
    ASSERT_TRUE(prover.CanProve());
    prover.Start(text, "Tovia");
    std::optional<game::ProofOutcome> stepped;
    int frames = 0;
    for (; frames < 100000 && !stepped; ++frames)
    {
        EXPECT_TRUE(prover.Busy());
        editor.Tick(1.0 / 60.0, false);
        stepped = prover.Take();
    }
    ASSERT_TRUE(stepped.has_value());
    EXPECT_FALSE(prover.Busy());
    EXPECT_GT(frames, 1) << "a slice a frame, not the whole proof in one";
    EXPECT_EQ(stepped->error, "");
    EXPECT_EQ(stepped->levelText, text);
    EXPECT_EQ(stepped->reachedResults, process.reachedResults);
    EXPECT_EQ(stepped->score, process.score);
    EXPECT_EQ(stepped->stars, process.stars);
}

INSTANTIATE_TEST_SUITE_P(Levels, InProcessProofTest,
                         ::testing::Values(ProofCase{"one-gap.xml", true}, ProofCase{"lead-lost.xml", false}),
                         [](const auto& p_info)
                         { return std::string(p_info.param.reachesResults ? "Won" : "Lost"); });

TEST(InProcessProofFaults, ALevelThatDoesNotReadOrAMissingCharacterIsAnOutcomeWithItsReason)
{
    ScriptedPlatform platform;
    engine::Engine editor;
    game::LevelProver& prover = editor.GetSubsystem<game::LevelProver>();
    prover.SetStepped(app::StartInProcessProof);
    std::string good = Read(fs::path(CHALKDASH_FIXTURES) / "levels" / "one-gap.xml");
    struct Fault
    {
        std::string text;
        std::string character;
        std::string says;
    };
    for (const Fault& fault :
         {Fault{"<level/>", "Tovia", "the level"},
          Fault{Read(fs::path(CHALKDASH_FIXTURES) / "levels" / "bad-number.xml"), "Tovia", "\"1,5\""},
          Fault{good, "Nobody", "no character \"Nobody\""}})
    {
        prover.Start(fault.text, fault.character);
        std::optional<game::ProofOutcome> outcome = prover.Take();
        ASSERT_TRUE(outcome.has_value()) << fault.text;
        EXPECT_FALSE(prover.Busy());
        EXPECT_NE(outcome->error.find(fault.says), std::string::npos) << outcome->error;
        EXPECT_FALSE(outcome->reachedResults);
        EXPECT_EQ(outcome->levelText, fault.text);
    }
}

} // namespace

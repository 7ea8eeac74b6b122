// Every test process gets its own empty data directory for the game it runs as a player would
// (RunChalkdash), so those runs never meet each other's files (ctest runs them in parallel) or
// the player's. Engines inside the test process get theirs from EngineFixture.
#include "support/IsolatedDataDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace testsupport
{

namespace
{
std::filesystem::path s_dir;

class IsolatedDataDir : public ::testing::Environment
{
  public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "chalkdash-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a test data directory");
        s_dir = pattern;
    }
    void TearDown() override
    {
        std::error_code ignored;
        std::filesystem::remove_all(s_dir, ignored);
    }
};

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new IsolatedDataDir);
} // namespace

const std::filesystem::path& ProcessDataDir()
{
    return s_dir;
}

} // namespace testsupport

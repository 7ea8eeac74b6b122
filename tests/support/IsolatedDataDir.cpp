// Every test process gets its own empty data directory, so tests that save progress, settings
// or analytics never meet each other's files (ctest runs them in parallel) or the player's.
#include "engine/core/AppDirs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace
{
class IsolatedDataDir : public ::testing::Environment
{
public:
    void SetUp() override
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "chalkdash-test-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot create a test data directory");
        m_dir = pattern;
        engine::AppDirs::SetOverride(m_dir);
    }
    void TearDown() override
    {
        engine::AppDirs::SetOverride(std::nullopt);
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }

private:
    std::filesystem::path m_dir;
};

const auto* const s_environment = ::testing::AddGlobalTestEnvironment(new IsolatedDataDir);
} // namespace

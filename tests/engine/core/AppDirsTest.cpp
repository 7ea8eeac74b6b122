/*
 * Checks where the application's data and cache folders land for different values of HOME, and
 * that a folder owned by another user is refused. The fixture drops the folder override and unsets
 * the variables that would redirect the folders, then puts both back. The environment belongs to
 * the whole process, so these tests rely on nothing else changing it while they run.
 */
#include "engine/core/AppDirs.h"

#include "support/IsolatedDataDir.h"
#include "support/ScratchDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::AppDirs;

namespace
{
// Sets (or with nullopt unsets) an environment variable for the scope.
class EnvVar
{
  public:
    EnvVar(const char* p_name, std::optional<std::string> p_value) : m_name(p_name)
    {
        // Copied into a string at once, because the pointer from getenv may stop being valid after
        // the setenv or unsetenv below.
        if (const char* old = std::getenv(p_name))
            m_old = old;
        if (p_value)
            ::setenv(p_name, p_value->c_str(), 1);
        else
            ::unsetenv(p_name);
    }
    ~EnvVar()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

  private:
    // Just the pointer is kept, so the name must outlive this object; the uses here pass string
    // literals.
    const char* m_name;
    std::optional<std::string> m_old;
};

// The default folders, with no override in the way.
class AppDirsTest : public ::testing::Test
{
  protected:
    // Runs after the members below are built, so the variables are already unset when the override
    // goes.
    void SetUp() override { AppDirs::SetOverride(std::nullopt); }
    void TearDown() override { AppDirs::SetOverride(testsupport::ProcessDataDir()); }

    testsupport::ScratchDir m_scratch{"chalkdash-appdirs"};
    EnvVar m_dataDir{"CHALKDASH_DATA_DIR", std::nullopt};
    EnvVar m_xdgData{"XDG_DATA_HOME", std::nullopt};
    EnvVar m_xdgCache{"XDG_CACHE_HOME", std::nullopt};
};
} // namespace

TEST_F(AppDirsTest, WithoutHomeTheFoldersFollowTheAccountNotTheTemporaryFolder)
{
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    // Unset, empty and relative values all count as no home, and each falls back to the account's
    // own entry.
    for (std::optional<std::string> home : {std::optional<std::string>(), std::optional<std::string>(""),
                                            std::optional<std::string>("relative/home")})
    {
        EnvVar unset("HOME", home);
        EXPECT_EQ(AppDirs::Home(), fs::path(account->pw_dir)) << home.value_or("(unset)");
    }
    // With HOME set, the folders sit under it (made on first use).
    EnvVar home("HOME", m_scratch.Path().string());
    EXPECT_EQ(AppDirs::DataDir(), m_scratch.Path() / ".local" / "share" / "chalkdash");
    EXPECT_EQ(AppDirs::CacheDir(), m_scratch.Path() / ".cache" / "chalkdash");
    EXPECT_TRUE(fs::is_directory(m_scratch.Path() / ".cache" / "chalkdash"));
}

TEST_F(AppDirsTest, AFolderOfAnotherUserIsRefused)
{
    fs::path foreign = m_scratch.Path() / "foreign";
    if (::geteuid() == 0)
    {
        fs::create_directories(foreign / "chalkdash");
        ASSERT_EQ(::chown((foreign / "chalkdash").c_str(), 65534, 65534), 0);
    }
    else
        foreign = "/"; // root's; "/chalkdash" cannot be made either, so name "/" itself
    EnvVar xdg("XDG_DATA_HOME", foreign.string());
    fs::path dir = ::geteuid() == 0 ? foreign / "chalkdash" : foreign;
    // Reaching ADD_FAILURE records the failure without throwing. An exception of a type other than
    // runtime_error escapes the handler and fails the test too.
    try
    {
        ::geteuid() == 0 ? AppDirs::DataDir() : AppDirs::Ensure(dir);
        ADD_FAILURE() << "a folder of another user was used";
    }
    catch (const std::runtime_error& error)
    {
        EXPECT_NE(std::string(error.what()).find(dir.string()), std::string::npos) << error.what();
    }
    // The counterpart: a folder of one's own is accepted and its path comes back unchanged.
    EXPECT_EQ(AppDirs::Ensure(m_scratch.Path() / "mine"), m_scratch.Path() / "mine");
}

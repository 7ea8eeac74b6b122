/*
 * Checks how AppDirs picks the data and cache folders, and which folders it agrees to use. Most
 * tests feed it a DirSettings built by hand, so the outcome does not depend on the environment of
 * the machine that runs them. Resolve and its relatives just compute paths, while Ensure deals
 * with the real folder and throws when it belongs to someone else.
 */
#include "engine/core/AppDirs.h"

#include "support/ScratchDir.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <pwd.h>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;
using engine::AppDirs;
using engine::AppFolders;
using engine::DirSettings;

namespace
{
// Holds exactly the variables passed in; nothing is added from the real environment. Leaving out
// p_dataDir stands for a command line without that option.
DirSettings Settings(std::map<std::string, std::string> p_variables,
                     std::optional<fs::path> p_dataDir = std::nullopt)
{
    DirSettings settings;
    settings.variables = std::move(p_variables);
    settings.dataDir = std::move(p_dataDir);
    return settings;
}
} // namespace

TEST(AppDirs, TheFoldersFollowTheCommandLineThenTheEnvironmentThenTheHome)
{
    struct Case
    {
        const char* what;
        DirSettings settings;
        AppFolders expected;
    };
    // Each variable has its own root, so the resolved path shows which of them won.
    const std::map<std::string, std::string> everything = {{"CHALKDASH_DATA_DIR", "/env/data"},
                                                           {"XDG_DATA_HOME", "/xdg/data"},
                                                           {"XDG_CACHE_HOME", "/xdg/cache"},
                                                           {"HOME", "/home/player"}};
    // The expected pair is the data folder, then the cache folder. A folder named directly is used
    // as it is, with the cache inside it: "/asked" gives "/asked/cache". XDG and home locations
    // are shared between programs, so "chalkdash" is appended there.
    const Case cases[] = {
        {"--data-dir wins over everything", Settings(everything, "/asked"), {"/asked", "/asked/cache"}},
        {"then CHALKDASH_DATA_DIR", Settings(everything), {"/env/data", "/env/data/cache"}},
        {"then the XDG folders",
         Settings(
             {{"XDG_DATA_HOME", "/xdg/data"}, {"XDG_CACHE_HOME", "/xdg/cache"}, {"HOME", "/home/player"}}),
         {"/xdg/data/chalkdash", "/xdg/cache/chalkdash"}},
        {"then the home",
         Settings({{"HOME", "/home/player"}}),
         {"/home/player/.local/share/chalkdash", "/home/player/.cache/chalkdash"}},
        {"each XDG folder on its own",
         Settings({{"XDG_CACHE_HOME", "/xdg/cache"}, {"HOME", "/home/player"}}),
         {"/home/player/.local/share/chalkdash", "/xdg/cache/chalkdash"}},
        {"relative XDG folders are ignored",
         Settings({{"XDG_DATA_HOME", "xdg/data"}, {"XDG_CACHE_HOME", "xdg/cache"}, {"HOME", "/home/player"}}),
         {"/home/player/.local/share/chalkdash", "/home/player/.cache/chalkdash"}},
        {"empty variables count as unset",
         Settings({{"CHALKDASH_DATA_DIR", ""}, {"XDG_DATA_HOME", ""}, {"HOME", "/home/player"}}),
         {"/home/player/.local/share/chalkdash", "/home/player/.cache/chalkdash"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(AppDirs::Resolve(c.settings), c.expected) << c.what;
}

TEST(AppDirs, WorkingOutTheFoldersMakesNothing)
{
    // Both calls resolve to places inside this empty folder, so a directory made by either would
    // show up in the final check.
    testsupport::ScratchDir scratch("chalkdash-appdirs-resolve");
    AppDirs::Resolve(Settings({{"HOME", scratch.Path().string()}}));
    AppDirs::Resolve(Settings({}, scratch.Path() / "asked"));
    EXPECT_TRUE(fs::is_empty(scratch.Path()));
}

TEST(AppDirs, WithoutHomeTheFoldersFollowTheAccountNotTheTemporaryFolder)
{
    // The entry belongs to the C library: it must not be freed, and a later getpwuid call may
    // overwrite it. The effective user is asked for, the same one that the ownership test below
    // goes by.
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    // Three forms of an unusable HOME: absent, empty and relative. Each has to lead to the
    // account's own directory.
    for (const DirSettings& settings :
         {Settings({}), Settings({{"HOME", ""}}), Settings({{"HOME", "relative/home"}})})
    {
        EXPECT_EQ(AppDirs::Home(settings), fs::path(account->pw_dir));
        EXPECT_EQ(AppDirs::DataFolder(settings),
                  fs::path(account->pw_dir) / ".local" / "share" / "chalkdash");
    }
}

TEST(AppDirs, TheProcessSettingsAreTheEnvironmentsVariables)
{
    DirSettings process = DirSettings::FromProcess();
    const char* home = std::getenv("HOME");
    // An empty HOME is expected to read as unset, so the test also holds in an environment that
    // exports it blank.
    EXPECT_EQ(process.Variable("HOME"),
              home != nullptr && *home != '\0' ? std::optional<fs::path>(home) : std::nullopt);
    EXPECT_FALSE(process.dataDir) << "the command line's choice is the command line's to give";
}

TEST(AppDirs, AFolderOfAnotherUserIsRefused)
{
    testsupport::ScratchDir scratch("chalkdash-appdirs");
    fs::path foreign = scratch.Path() / "foreign" / "chalkdash";
    // Giving a folder away takes root's rights. A root run therefore makes one and changes its
    // owner, while an ordinary user is pointed at a folder that already belongs to root.
    if (::geteuid() == 0)
    {
        fs::create_directories(foreign);
        ASSERT_EQ(::chown(foreign.c_str(), 65534, 65534), 0);
    }
    else
        foreign = "/"; // root's
    try
    {
        AppDirs::Ensure(foreign);
        ADD_FAILURE() << "a folder of another user was used";
    }
    catch (const std::runtime_error& error)
    {
        // The message has to name the folder, since that is what tells the player which one to
        // look at.
        EXPECT_NE(std::string(error.what()).find(foreign.string()), std::string::npos) << error.what();
    }
    // The counterpart: a path under the user's own scratch folder is accepted and returned
    // unchanged.
    EXPECT_EQ(AppDirs::Ensure(scratch.Path() / "mine"), scratch.Path() / "mine");
}

/*
 * Checks the desktop way of sharing a picture: the kit copies it into the pictures folder, asks a
 * URL opener to show a compose page, and reports the outcome through callbacks. Opening the page
 * proves no post, so handing off is reported apart from success, and a picture saved without a
 * page is a third outcome. The fixture points the pictures folder into a scratch directory and
 * counts the callbacks. A kit must be initialised before it composes, and the opener's results
 * must be delivered before the counts are read.
 */
#include "engine/platform/DesktopSocialClientKit.h"

#include "PlatformTestSupport.h"
#include "engine/platform/DesktopUrlOpener.h"

#include <cstdlib>
#include <gtest/gtest.h>

using namespace engine;
using namespace platformtest;

TEST(DesktopSocialClientKit, ComposeUrlEncodesTextAndJoinsHashtags)
{
    // Reserved characters and spaces are percent-encoded, and the note sign becomes its three
    // UTF-8 bytes, E2 99 AA. Hashtags lose their leading # and are joined by bare commas.
    EXPECT_EQ(DesktopSocialClientKit::ComposeUrl("#Tag a&b=c ♪", {"#Pimbleroo", "#star whistle"}),
              "https://twitter.com/intent/"
              "tweet?text=%23Tag%20a%26b%3Dc%20%E2%99%AA&hashtags=Pimbleroo,star%20whistle");
    // Without hashtags the parameter is left out altogether.
    EXPECT_EQ(DesktopSocialClientKit::ComposeUrl("plain", {}), "https://twitter.com/intent/tweet?text=plain");
    // A lone # is empty once stripped, so it is dropped without leaving a stray comma, while an
    // empty text still keeps its parameter.
    EXPECT_EQ(DesktopSocialClientKit::ComposeUrl("", {"#", "tag"}),
              "https://twitter.com/intent/tweet?text=&hashtags=tag");
}

class DesktopKitTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        const char* old = std::getenv("XDG_PICTURES_DIR");
        // Copied into a string because setenv may invalidate the pointer from getenv. An empty
        // optional records that the variable was unset, so that TearDown removes it instead of
        // setting it to an empty value.
        m_oldPictures = old != nullptr ? std::optional<std::string>(old) : std::nullopt;
        setenv("XDG_PICTURES_DIR", (m_dir.Path() / "Pictures").c_str(), 1);
        m_image = m_dir.Path() / "img638396640000000000.png";
        std::ofstream(m_image, std::ios::binary) << "PNGDATA";
    }
    void TearDown() override
    {
        if (m_oldPictures)
            setenv("XDG_PICTURES_DIR", m_oldPictures->c_str(), 1);
        else
            unsetenv("XDG_PICTURES_DIR");
    }

    struct Outcome
    {
        // Counters instead of flags, so that a callback fired twice shows up.
        int successes = 0, failures = 0, cancels = 0, handedOff = 0, savedOnly = 0;
        std::string savedImage;
    };
    /// Composes and delivers p_opener's results as the frame loop would.
    /// Without p_savedOnly the caller has no use for a picture saved without a compose page.
    Outcome Compose(DesktopSocialClientKit& p_kit, UrlOpener& p_opener, const std::string& p_imageUri,
                    bool p_savedOnly = true)
    {
        Outcome outcome;
        ComposeCallbacks callbacks;
        callbacks.onSuccess = [&](const std::string&) { ++outcome.successes; };
        callbacks.onFailure = [&](const SocialError&) { ++outcome.failures; };
        callbacks.onCancel = [&] { ++outcome.cancels; };
        callbacks.onHandedOff = [&](const std::string& p_saved)
        {
            ++outcome.handedOff;
            outcome.savedImage = p_saved;
        };
        // Leaving this callback empty is how a caller says it cannot use a picture that was only
        // saved; the kit then reports a failure.
        if (p_savedOnly)
            callbacks.onSavedOnly = [&](const std::string& p_saved)
            {
                ++outcome.savedOnly;
                outcome.savedImage = p_saved;
            };
        p_kit.ComposeTweet(*p_kit.CurrentSession(), p_imageUri, "hello world", {"#a", "#b"},
                           std::move(callbacks));
        // The callbacks hold the local outcome by reference, so the results must be delivered
        // before it is returned.
        DeliverAll(p_opener);
        return outcome;
    }

    ScratchDir m_dir{"desktop-kit"};
    std::filesystem::path m_image;
    std::optional<std::string> m_oldPictures;
};

TEST_F(DesktopKitTest, ComposeCopiesTheImageAndOpensTheComposePageButClaimsNoPost)
{
    auto opener = std::make_shared<DesktopUrlOpener>(WriteRecordingOpener(m_dir.Path()).string());
    DesktopSocialClientKit kit(opener);
    kit.Initialize();
    ASSERT_TRUE(kit.CurrentSession().has_value());
    bool loggedIn = false;
    kit.LogIn([&](const SocialSession&) { loggedIn = true; }, [](const SocialError&) { FAIL(); });
    // Logging in calls back before it returns; nothing is delivered in between.
    EXPECT_TRUE(loggedIn);

    Outcome outcome = Compose(kit, *opener, "file://" + m_image.string());
    EXPECT_EQ(outcome.handedOff, 1);
    EXPECT_EQ(outcome.successes + outcome.failures + outcome.cancels, 0) << "nobody has seen a post";
    // The copy goes into a subfolder of the pictures folder and keeps its file name.
    std::filesystem::path copy = m_dir.Path() / "Pictures" / "Chalkdash" / m_image.filename();
    EXPECT_EQ(outcome.savedImage, copy.string());
    EXPECT_EQ(kit.PicturesDir(), m_dir.Path() / "Pictures" / "Chalkdash");
    ASSERT_TRUE(std::filesystem::exists(copy));
    std::ifstream in(copy, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "PNGDATA");
    // The URL holds an ampersand and must arrive whole, as a single entry.
    EXPECT_EQ(
        WaitForRecordedOpen(m_dir.Path()),
        (std::vector<std::string>{"1", "https://twitter.com/intent/tweet?text=hello%20world&hashtags=a,b"}));
}

TEST_F(DesktopKitTest, FailuresAreReportedNotSuccess)
{
    LogCapture log;
    auto opener = std::make_shared<DesktopUrlOpener>(WriteRecordingOpener(m_dir.Path()).string());
    DesktopSocialClientKit notInitialised(opener);
    // The picture and its URI are good, so only the skipped Initialize can cause this failure.
    EXPECT_EQ(Compose(notInitialised, *opener, "file://" + m_image.string()).failures, 1);

    DesktopSocialClientKit kit(opener);
    kit.Initialize();
    EXPECT_EQ(Compose(kit, *opener, "file://" + (m_dir.Path() / "missing.png").string()).failures, 1);
    EXPECT_EQ(Compose(kit, *opener, m_image.string()).failures, 1) << "not a file URI";
}

TEST_F(DesktopKitTest, WithoutABrowserThePictureIsStillSavedAndSaysWhere)
{
    // No program exists at this path, so opening the page fails after the picture has been copied.
    auto noOpener = std::make_shared<DesktopUrlOpener>("/nonexistent/opener-program");
    DesktopSocialClientKit noBrowser(noOpener);
    noBrowser.Initialize();
    Outcome outcome = Compose(noBrowser, *noOpener, "file://" + m_image.string());
    std::filesystem::path copy = m_dir.Path() / "Pictures" / "Chalkdash" / m_image.filename();
    EXPECT_EQ(outcome.savedOnly, 1);
    EXPECT_EQ(outcome.savedImage, copy.string());
    EXPECT_TRUE(std::filesystem::exists(copy));
    EXPECT_EQ(outcome.successes + outcome.handedOff + outcome.failures, 0)
        << "neither a post nor a lost picture";

    // A caller that cannot tell the player where the picture went hears a failure.
    outcome = Compose(noBrowser, *noOpener, "file://" + m_image.string(), false);
    // Kit, opener and picture are the same as before, so the missing onSavedOnly alone turns the
    // outcome into a failure.
    EXPECT_EQ(outcome.failures, 1);
    EXPECT_EQ(outcome.successes + outcome.handedOff + outcome.savedOnly, 0);
}

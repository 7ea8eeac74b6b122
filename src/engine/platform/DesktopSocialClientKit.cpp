/*
 * Shares a picture from the desktop by way of a web compose page. Since the page address carries
 * only text and hashtags, ComposeTweet first copies the image into a pictures folder, then opens
 * the page and tells the caller where the copy is, for attaching by hand. Initialize must have set
 * that folder beforehand. Login is a formality: there is always a fixed local session.
 */
#include "engine/platform/DesktopSocialClientKit.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"
#include "engine/platform/Url.h"

#include <cstdlib>

namespace engine
{

namespace
{
constexpr const char* FILE_SCHEME = "file://";

std::filesystem::path EnvPath(const char* p_name)
{
    // getenv returns null for an unset variable, and a path must not be built from null; callers
    // see an empty path instead.
    const char* value = std::getenv(p_name);
    return value != nullptr ? std::filesystem::path(value) : std::filesystem::path();
}
} // namespace

DesktopSocialClientKit::DesktopSocialClientKit(std::shared_ptr<UrlOpener> p_opener)
    : m_opener(std::move(p_opener))
{
}

void DesktopSocialClientKit::Initialize()
{
    std::filesystem::path pictures = EnvPath("XDG_PICTURES_DIR");
    // A relative path would depend on the directory the program was started from, so it is treated
    // like an unset one.
    if (pictures.empty() || pictures.is_relative())
    {
        try
        {
            pictures = AppDirs::Home() / "Pictures";
        }
        catch (const std::runtime_error& error)
        {
            // Sharing then fails with its own message; nothing falls back to a shared folder.
            Log::Warning("no pictures folder for shared images: ", error.what());
            return;
        }
    }
    m_picturesDir = pictures / "Chalkdash";
}

std::optional<SocialSession> DesktopSocialClientKit::CurrentSession() const
{
    return SocialSession{"desktop", 0};
}

void DesktopSocialClientKit::LogIn(LoginSuccess p_onSuccess, LoginFailure)
{
    // Runs before LogIn returns. CurrentSession is never empty here, so it can be dereferenced
    // unchecked, and the failure callback has no use.
    if (p_onSuccess)
        p_onSuccess(*CurrentSession());
}

std::string DesktopSocialClientKit::ComposeUrl(const std::string& p_text,
                                               const std::vector<std::string>& p_hashtags)
{
    std::string url = COMPOSE_URL;
    url += "?text=";
    url += Url::PercentEncode(p_text);
    std::string tags;
    for (const std::string& hashtag : p_hashtags)
    {
        std::string_view tag = hashtag;
        // Drops one leading '#', so "#fun", "" and "run" give "fun,run". The empty test comes
        // first because front() on an empty view is undefined, and it is repeated below for a tag
        // that was only "#".
        if (!tag.empty() && tag.front() == '#')
            tag.remove_prefix(1);
        if (tag.empty())
            continue;
        if (!tags.empty())
            tags += ',';
        // Encoded tag by tag, so the commas between tags stay plain separators.
        tags += Url::PercentEncode(tag);
    }
    if (!tags.empty())
        url += "&hashtags=" + tags;
    return url;
}

void DesktopSocialClientKit::ComposeTweet(const SocialSession&, const std::string& p_imageUri,
                                          const std::string& p_text,
                                          const std::vector<std::string>& p_hashtags,
                                          ComposeCallbacks p_callbacks)
{
    // Holds p_callbacks by reference, so it may only be used before they are moved into the
    // opener's callback at the end.
    auto fail = [&](std::string p_message)
    {
        Log::Error("cannot compose the tweet: ", p_message);
        if (p_callbacks.onFailure)
            p_callbacks.onFailure(SocialError{std::move(p_message)});
    };
    if (m_picturesDir.empty())
        return fail("the client kit was not initialised");
    if (p_imageUri.rfind(FILE_SCHEME, 0) != 0)
        return fail("the image is not a file URI: " + p_imageUri);

    std::filesystem::path image = p_imageUri.substr(std::char_traits<char>::length(FILE_SCHEME));
    std::filesystem::path copy = m_picturesDir / image.filename();
    std::error_code error;
    try
    {
        AppDirs::Ensure(m_picturesDir);
    }
    catch (const std::runtime_error& refused)
    {
        return fail(refused.what());
    }
    std::filesystem::copy_file(image, copy, std::filesystem::copy_options::overwrite_existing, error);
    if (error)
        return fail("cannot copy " + image.string() + " to " + copy.string() + ": " + error.message());

    if (!m_opener)
        return fail("there is no way to open the compose page");
    // The callback owns the caller's callbacks and the saved path, because it may run after this
    // method has returned and its locals are gone.
    m_opener->Open(ComposeUrl(p_text, p_hashtags),
                   [callbacks = std::move(p_callbacks), saved = copy.string()](bool p_opened)
                   {
                       if (!p_opened)
                       {
                           // The copy is there all the same: the player can post it another way.
                           Log::Warning("the compose page could not be opened; the picture is saved as ",
                                        saved);
                           // onFailure is only the fallback for callers without onSavedOnly, so a
                           // caller hears of the unopened page through one callback, not both.
                           if (callbacks.onSavedOnly)
                               callbacks.onSavedOnly(saved);
                           else if (callbacks.onFailure)
                               callbacks.onFailure(SocialError{"the compose page could not be opened"});
                           return;
                       }
                       Log::Info("compose page opened; the image to attach is ", saved);
                       if (callbacks.onHandedOff)
                           callbacks.onHandedOff(saved);
                   });
}

} // namespace engine

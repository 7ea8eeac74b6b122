#pragma once
// The Twitter service's client kit: a login session and the tweet composer.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

struct SocialSession
{
    std::string userName;
    std::int64_t userId = 0;
};

struct SocialError
{
    std::string message;
};

/// The composer's outcome; exactly one of these runs, once.
struct ComposeCallbacks
{
    /// The tweet was posted.
    std::function<void(const std::string& p_tweetId)> onSuccess;
    std::function<void(const SocialError&)> onFailure;
    std::function<void()> onCancel;
    /// The composer belongs to another program (the browser's compose page) and whether a
    /// tweet follows is never known here: the picture was saved at p_savedImage for the
    /// player to attach, and the compose page was opened. Not a post.
    std::function<void(const std::string& p_savedImage)> onHandedOff;
    /// The picture was saved at p_savedImage for the player to post by other means, but the
    /// compose page could not be opened. Not a post. Without it, such a share is a failure.
    std::function<void(const std::string& p_savedImage)> onSavedOnly;
};

class SocialClientKit
{
  public:
    using LoginSuccess = std::function<void(const SocialSession&)>;
    using LoginFailure = std::function<void(const SocialError&)>;

    virtual ~SocialClientKit() = default;
    /// Called once at start-up, before any other call. Credentials, where the kit needs any,
    /// come from the key-value store.
    virtual void Initialize() = 0;
    /// The logged-in session, or nullopt.
    virtual std::optional<SocialSession> CurrentSession() const = 0;
    /// Exactly one of the callbacks runs once, on the main thread (maybe before LogIn returns).
    virtual void LogIn(LoginSuccess p_onSuccess, LoginFailure p_onFailure) = 0;
    /// Opens the composer with an image ("file://" URI), a text and hashtags ("#tag"). The
    /// callbacks run on the main thread, maybe before ComposeTweet returns.
    virtual void ComposeTweet(const SocialSession& p_session, const std::string& p_imageUri,
                              const std::string& p_text, const std::vector<std::string>& p_hashtags,
                              ComposeCallbacks p_callbacks) = 0;
};

} // namespace engine

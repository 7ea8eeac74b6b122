#pragma once
// The client kit on the desktop: the service's web compose page stands in for the native
// composer. There is no login (a session is always present); composing saves the image to
// the user's pictures folder, where the player can pick it to attach, and opens the compose
// page with the text and hashtags in the browser. What the player does there is not seen, so
// the outcome is "handed off", never "posted".
#include "engine/platform/SocialClientKit.h"
#include "engine/platform/UrlOpener.h"

#include <filesystem>
#include <memory>

namespace engine
{

class DesktopSocialClientKit : public SocialClientKit
{
  public:
    static constexpr const char* COMPOSE_URL = "https://twitter.com/intent/tweet";

    /// Opens pages through p_opener (shared: the opener outlives any compose in progress).
    explicit DesktopSocialClientKit(std::shared_ptr<UrlOpener> p_opener);

    /// Resolves the pictures folder: $XDG_PICTURES_DIR/Chalkdash, else ~/Pictures/Chalkdash.
    void Initialize() override;
    std::optional<SocialSession> CurrentSession() const override;
    /// Succeeds at once with the desktop session.
    void LogIn(LoginSuccess p_onSuccess, LoginFailure p_onFailure) override;
    /// Copies the image at once, then opens the compose page without waiting: onHandedOff
    /// (with the copy's path) once the opener has taken the page, onFailure when the image
    /// cannot be copied (at once) or the page cannot be opened (later, on the main thread).
    /// Never reports success or cancel: neither is seen from here.
    void ComposeTweet(const SocialSession& p_session, const std::string& p_imageUri,
                      const std::string& p_text, const std::vector<std::string>& p_hashtags,
                      ComposeCallbacks p_callbacks) override;

    /// The compose page for p_text and p_hashtags (leading '#' dropped, comma separated),
    /// every value percent-encoded.
    static std::string ComposeUrl(const std::string& p_text, const std::vector<std::string>& p_hashtags);
    /// Where composed images are copied; empty before Initialize.
    const std::filesystem::path& PicturesDir() const { return m_picturesDir; }

  private:
    std::shared_ptr<UrlOpener> m_opener;
    std::filesystem::path m_picturesDir;
};

} // namespace engine

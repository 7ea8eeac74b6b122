#pragma once
// Sharing from a browser (the browser build): the Web Share API with the picture as a file where
// the browser has it; elsewhere the picture is downloaded and the compose page opens in a new
// tab, where the player attaches it. Neither way tells whether a post follows, so both end as a
// hand-off, never as a post, as on the desktop.
#include "engine/platform/SocialClientKit.h"

namespace engine
{

class WebSocialClientKit : public SocialClientKit
{
  public:
    /// What the page reports for a share (WebResults codes).
    enum Outcome
    {
        SHARED_TO_APP = 0, ///< the share sheet passed picture and text to an application
        CANCELLED = 1,     ///< the player closed the share sheet
        FAILED = 2,        ///< no share sheet could take it and no tab opened
        DOWNLOADED = 3     ///< the picture was downloaded and the compose page opened
    };

    void Initialize() override {}
    std::optional<SocialSession> CurrentSession() const override;
    void LogIn(LoginSuccess p_onSuccess, LoginFailure p_onFailure) override;
    void ComposeTweet(const SocialSession& p_session, const std::string& p_imageUri,
                      const std::string& p_text, const std::vector<std::string>& p_hashtags,
                      ComposeCallbacks p_callbacks) override;

    /// Runs the callback that p_outcome means (split out so the mapping is tested on any build).
    static void Finish(int p_outcome, const std::string& p_picture, const ComposeCallbacks& p_callbacks);
};

} // namespace engine

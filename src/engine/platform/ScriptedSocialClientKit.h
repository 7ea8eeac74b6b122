#pragma once
// A programmable client kit for tests: the test sets the session, and answers logins and
// composers when it chooses.
#include "engine/platform/SocialClientKit.h"

#include <optional>

namespace engine
{

struct RecordedCompose
{
    SocialSession session;
    std::string imageUri;
    std::string text;
    std::vector<std::string> hashtags;
};

class ScriptedSocialClientKit : public SocialClientKit
{
  public:
    void Initialize() override { ++m_initializeCount; }
    std::optional<SocialSession> CurrentSession() const override { return m_session; }
    /// Keeps the callbacks until SucceedLogin or FailLogin.
    void LogIn(LoginSuccess p_onSuccess, LoginFailure p_onFailure) override;
    /// Records the request and keeps the callbacks until SucceedCompose, FailCompose or CancelCompose.
    void ComposeTweet(const SocialSession& p_session, const std::string& p_imageUri,
                      const std::string& p_text, const std::vector<std::string>& p_hashtags,
                      ComposeCallbacks p_callbacks) override;

    void SetSession(std::optional<SocialSession> p_session) { m_session = std::move(p_session); }
    int InitializeCount() const { return m_initializeCount; }
    int LoginCount() const { return m_loginCount; }
    bool LoginPending() const { return m_loginPending; }
    /// The composer that is open, if any.
    const std::optional<RecordedCompose>& PendingCompose() const { return m_compose; }

    /// The session becomes current and the login's success callback runs.
    void SucceedLogin(SocialSession p_session);
    void FailLogin(const std::string& p_message);
    void SucceedCompose(const std::string& p_tweetId);
    void FailCompose(const std::string& p_message);
    void CancelCompose();

  private:
    ComposeCallbacks TakeCompose();

    std::optional<SocialSession> m_session;
    int m_initializeCount = 0;
    int m_loginCount = 0;
    bool m_loginPending = false;
    LoginSuccess m_loginSuccess;
    LoginFailure m_loginFailure;
    std::optional<RecordedCompose> m_compose;
    ComposeCallbacks m_composeCallbacks;
};

} // namespace engine

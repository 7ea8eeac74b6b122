/*
 * Parks the callbacks of a login or a composer until the test picks an outcome. Each answer clears
 * the pending state before running its callback, so the callback may start the next login or
 * composer at once. Answering when nothing is pending throws std::logic_error.
 */
#include "engine/platform/ScriptedSocialClientKit.h"

#include <stdexcept>

namespace engine
{

void ScriptedSocialClientKit::LogIn(LoginSuccess p_onSuccess, LoginFailure p_onFailure)
{
    ++m_loginCount;
    // A separate flag, since both callbacks may be empty while a login is still waiting. A second
    // LogIn replaces the first one's callbacks, which then never run.
    m_loginPending = true;
    m_loginSuccess = std::move(p_onSuccess);
    m_loginFailure = std::move(p_onFailure);
}

void ScriptedSocialClientKit::ComposeTweet(const SocialSession& p_session, const std::string& p_imageUri,
                                           const std::string& p_text,
                                           const std::vector<std::string>& p_hashtags,
                                           ComposeCallbacks p_callbacks)
{
    m_compose = RecordedCompose{p_session, p_imageUri, p_text, p_hashtags};
    m_composeCallbacks = std::move(p_callbacks);
}

void ScriptedSocialClientKit::SucceedLogin(SocialSession p_session)
{
    if (!m_loginPending)
        throw std::logic_error("no login is waiting");
    m_loginPending = false;
    // Set before the callback runs, so CurrentSession already returns the new session inside it.
    // FailLogin leaves the session as it was.
    m_session = p_session;
    LoginSuccess success = std::move(m_loginSuccess);
    m_loginFailure = nullptr;
    if (success)
        success(p_session);
}

void ScriptedSocialClientKit::FailLogin(const std::string& p_message)
{
    if (!m_loginPending)
        throw std::logic_error("no login is waiting");
    m_loginPending = false;
    LoginFailure failure = std::move(m_loginFailure);
    m_loginSuccess = nullptr;
    if (failure)
        failure(SocialError{p_message});
}

// The shared first step of the three compose answers: closes the composer and passes its callbacks
// to the caller, which runs at most one.
ComposeCallbacks ScriptedSocialClientKit::TakeCompose()
{
    if (!m_compose)
        throw std::logic_error("no composer is open");
    m_compose.reset();
    ComposeCallbacks callbacks = std::move(m_composeCallbacks);
    // A moved-from std::function has an unspecified value, so the members are emptied explicitly.
    m_composeCallbacks = {};
    return callbacks;
}

void ScriptedSocialClientKit::SucceedCompose(const std::string& p_tweetId)
{
    ComposeCallbacks callbacks = TakeCompose();
    if (callbacks.onSuccess)
        callbacks.onSuccess(p_tweetId);
}

void ScriptedSocialClientKit::FailCompose(const std::string& p_message)
{
    ComposeCallbacks callbacks = TakeCompose();
    if (callbacks.onFailure)
        callbacks.onFailure(SocialError{p_message});
}

void ScriptedSocialClientKit::CancelCompose()
{
    ComposeCallbacks callbacks = TakeCompose();
    if (callbacks.onCancel)
        callbacks.onCancel();
}

} // namespace engine

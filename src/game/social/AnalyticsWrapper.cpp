/*
 * Sends game events to an analytics client once that client's start-up check has succeeded. Init
 * stores the client and starts the check; OnDependenciesChecked, on the worker thread, fills
 * m_analyticsApp and then sets m_isReady. The Log methods build their parameters and go through
 * Send, which drops the event while m_isReady is false. AnalyticsLogSummary looks for the level
 * events by the same names, so a name changed here must change there too.
 */
#include "game/social/AnalyticsWrapper.h"

#include "engine/core/Log.h"
#include "engine/core/Owned.h"
#include "engine/core/Storage.h"
#include "engine/platform/Platform.h"

#include <stdexcept>
#include <string>

namespace game
{

AnalyticsWrapper& AnalyticsWrapper::Instance(engine::Engine& p_engine)
{
    return engine::GetOwned<AnalyticsWrapper>(p_engine);
}

AnalyticsWrapper::~AnalyticsWrapper()
{
    // The check's callback holds a bare this, so the wrapper must not go while it can still run.
    // Without an Init there is no client to wait for.
    if (m_client)
        m_client->WaitForCheck();
}

void AnalyticsWrapper::Init()
{
    if (m_engine == nullptr)
        throw std::logic_error("an analytics wrapper of no engine needs a client to Init");
    // Tested here as well as in the other Init, so that a second call does not make a client only
    // to discard it.
    if (m_client)
    {
        engine::Log::Warning("analytics already initialised; ignoring the second Init");
        return;
    }
    Init(engine::Platform::MakeAnalytics(m_engine->GetSubsystem<engine::Storage>().DataPath()));
}

void AnalyticsWrapper::Init(std::shared_ptr<engine::AnalyticsClient> p_client)
{
    if (m_client)
    {
        engine::Log::Warning("analytics already initialised; ignoring the second Init");
        return;
    }
    // Stored before the check starts, because the callback copies m_client. p_client must not be
    // null: the next line uses it at once.
    m_client = std::move(p_client);
    m_client->CheckAndFixDependenciesAsync([this](engine::AnalyticsStatus p_status)
                                           { OnDependenciesChecked(p_status); });
}

void AnalyticsWrapper::OnDependenciesChecked(engine::AnalyticsStatus p_status)
{
    // Runs on the client's worker thread.
    if (p_status != engine::AnalyticsStatus::Available)
    {
        // m_isReady stays false, and as a further Init is ignored, later events are dropped too.
        engine::Log::Error("Could not resolve all analytics dependencies: ",
                           engine::AnalyticsStatusName(p_status));
        return;
    }
    m_analyticsApp = m_client;
    m_isReady.store(true, std::memory_order_release);
    engine::Log::Info("Analytics service initialised");
    m_analyticsApp->LogEvent(engine::AnalyticsClient::EVENT_APP_OPEN, {});
}

std::string AnalyticsWrapper::CharacterParameter(CharacterId p_character)
{
    int value = static_cast<int>(p_character);
    // -1 is let through to CharacterName along with 0 to CHARACTER_COUNT - 1; a value such as -2
    // goes out as "-2".
    if (value < -1 || value >= CHARACTER_COUNT)
        return std::to_string(value);
    return std::string(CharacterName(p_character));
}

void AnalyticsWrapper::Send(const char* p_event, std::vector<engine::AnalyticsParameter> p_parameters)
{
    if (!IsReady())
        return;
    m_analyticsApp->LogEvent(p_event, p_parameters);
}

std::vector<engine::AnalyticsParameter>
AnalyticsWrapper::LevelParameters(int p_levelFile, CharacterId p_character, int p_levelId)
{
    return {{"Stage", std::int64_t{p_levelFile}},
            {"Character", CharacterParameter(p_character)},
            {"Sublevel", std::int64_t{p_levelId}}};
}

void AnalyticsWrapper::LogLevelStartEvent(int p_levelFile, CharacterId p_character, int p_levelId)
{
    Send("level_start", LevelParameters(p_levelFile, p_character, p_levelId));
}

void AnalyticsWrapper::LogLevelRestartEvent(int p_levelFile, CharacterId p_character, int p_levelId,
                                            int p_releasedNum, int p_activeNum, int p_goalNum)
{
    auto parameters = LevelParameters(p_levelFile, p_character, p_levelId);
    parameters.push_back({"Released", std::int64_t{p_releasedNum}});
    parameters.push_back({"Active", std::int64_t{p_activeNum}});
    // The goal count travels under the name "Score", as the end event's score does.
    parameters.push_back({"Score", std::int64_t{p_goalNum}});
    Send("level_restart", std::move(parameters));
}

void AnalyticsWrapper::LogLevelQuitEvent(int p_levelFile, CharacterId p_character, int p_levelId,
                                         int p_releasedNum, int p_activeNum, int p_goalNum)
{
    auto parameters = LevelParameters(p_levelFile, p_character, p_levelId);
    parameters.push_back({"Released", std::int64_t{p_releasedNum}});
    parameters.push_back({"Active", std::int64_t{p_activeNum}});
    parameters.push_back({"Score", std::int64_t{p_goalNum}});
    Send("level_quit", std::move(parameters));
}

void AnalyticsWrapper::LogLevelEndEvent(int p_levelFile, CharacterId p_character, int p_levelId, int p_score,
                                        int p_numStars)
{
    auto parameters = LevelParameters(p_levelFile, p_character, p_levelId);
    parameters.push_back({"Score", std::int64_t{p_score}});
    // Passed on unchecked; AnalyticsLogSummary counts a completion with stars outside 0 to 3 as
    // malformed.
    parameters.push_back({"Stars", std::int64_t{p_numStars}});
    Send("level_complete", std::move(parameters));
}

void AnalyticsWrapper::LogShareEvent(CharacterId p_character, int p_rewardId)
{
    // Carries no level, so AnalyticsLogSummary files it under other events, as it does banner
    // clicks.
    Send("twitter_share",
         {{"Character", CharacterParameter(p_character)}, {"Reward", std::int64_t{p_rewardId}}});
}

void AnalyticsWrapper::LogBannerEvent(int p_id)
{
    Send("banner_clicked", {{"BannerId", std::int64_t{p_id}}});
}

} // namespace game

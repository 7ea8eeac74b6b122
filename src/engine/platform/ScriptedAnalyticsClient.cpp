/*
 * Acts out an asynchronous start-up check under a test's control: the check's callback is parked,
 * then run on a separate thread when Complete is called. One mutex guards the parked callback and
 * the event log.
 */
#include "engine/platform/ScriptedAnalyticsClient.h"

#include <stdexcept>

namespace engine
{

ScriptedAnalyticsClient::~ScriptedAnalyticsClient()
{
    WaitForCheck();
}

void ScriptedAnalyticsClient::CheckAndFixDependenciesAsync(CheckCallback p_done)
{
    std::lock_guard lock(m_mutex);
    m_pending = std::move(p_done);
    m_started = true;
}

bool ScriptedAnalyticsClient::CheckStarted() const
{
    std::lock_guard lock(m_mutex);
    return m_started;
}

void ScriptedAnalyticsClient::Complete(AnalyticsStatus p_status)
{
    CheckCallback done;
    {
        std::lock_guard lock(m_mutex);
        // A finished thread stays joinable until WaitForCheck joins it, and assigning over a
        // joinable std::thread would terminate the program.
        if (!m_started || m_completion.joinable())
            throw std::logic_error("the scripted analytics check is not waiting for completion");
        done = std::move(m_pending);
    }
    // The callback runs without the mutex, so it can call LogEvent or Events without deadlock.
    m_completion = std::thread(
        [done = std::move(done), p_status]
        {
            if (done)
                done(p_status);
        });
}

void ScriptedAnalyticsClient::WaitForCheck()
{
    // A callback may call this from the completion thread, which cannot join itself.
    if (m_completion.joinable() && m_completion.get_id() != std::this_thread::get_id())
        m_completion.join();
}

void ScriptedAnalyticsClient::LogEvent(const std::string& p_name,
                                       const std::vector<AnalyticsParameter>& p_parameters)
{
    std::lock_guard lock(m_mutex);
    m_events.push_back({p_name, p_parameters});
}

std::vector<RecordedAnalyticsEvent> ScriptedAnalyticsClient::Events() const
{
    std::lock_guard lock(m_mutex);
    return m_events;
}

} // namespace engine

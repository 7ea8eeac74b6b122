#pragma once
// A programmable analytics service for tests: the test decides when and how the start-up
// check completes, and reads back every event that was sent.
#include "engine/platform/AnalyticsClient.h"

#include <mutex>
#include <thread>

namespace engine
{

struct RecordedAnalyticsEvent
{
    std::string name;
    std::vector<AnalyticsParameter> parameters;
};

class ScriptedAnalyticsClient : public AnalyticsClient
{
  public:
    /// Joins the completion thread.
    ~ScriptedAnalyticsClient() override;

    /// Keeps p_done until Complete is called.
    void CheckAndFixDependenciesAsync(CheckCallback p_done) override;
    void WaitForCheck() override;
    /// Records every event it receives, ready or not, so a test sees what the caller sent.
    void LogEvent(const std::string& p_name, const std::vector<AnalyticsParameter>& p_parameters) override;

    /// True once CheckAndFixDependenciesAsync has been called.
    bool CheckStarted() const;
    /// Runs the kept callback with p_status on a new thread and returns at once; the callback
    /// may still be running (WaitForCheck waits for it).
    void Complete(AnalyticsStatus p_status);
    /// A copy of the events recorded so far, in the order they were sent.
    std::vector<RecordedAnalyticsEvent> Events() const;

  private:
    mutable std::mutex m_mutex;
    CheckCallback m_pending;
    bool m_started = false;
    std::thread m_completion;
    std::vector<RecordedAnalyticsEvent> m_events;
};

} // namespace engine

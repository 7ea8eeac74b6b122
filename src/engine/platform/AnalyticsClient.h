#pragma once
// The analytics service: a start-up dependency check, then named events with named
// integer or text parameters.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace engine
{

/// Outcome of the start-up check; only Available means events can be sent.
enum class AnalyticsStatus
{
    Available,
    UnavailableDisabled,    // the player's "Analytics" setting is 0
    UnavailableNotWritable, // the event log cannot be written
    UnavailableOther,
};

std::string_view AnalyticsStatusName(AnalyticsStatus p_status);

struct AnalyticsParameter
{
    std::string name;
    std::variant<std::int64_t, std::string> value;
};

class AnalyticsClient
{
  public:
    /// The service's predefined event for the application being opened.
    static constexpr const char* EVENT_APP_OPEN = "app_open";

    using CheckCallback = std::function<void(AnalyticsStatus)>;

    virtual ~AnalyticsClient() = default;
    /// Starts the dependency check on a worker thread and returns at once. p_done runs once,
    /// on that worker thread (not the main thread): it may only touch thread-safe state, and
    /// LogEvent is the one client call it may make.
    virtual void CheckAndFixDependenciesAsync(CheckCallback p_done) = 0;
    /// Blocks until a started check has finished and its callback has returned. Owners call
    /// this before destroying anything the callback uses.
    virtual void WaitForCheck() = 0;
    /// Sends one event; parameters keep their order. Dropped unless the check said Available.
    /// Safe to call from the main thread and from the check's callback at the same time.
    virtual void LogEvent(const std::string& p_name, const std::vector<AnalyticsParameter>& p_parameters) = 0;
};

} // namespace engine

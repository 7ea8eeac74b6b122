#pragma once
// Analytics on the desktop: events are appended to a local event log, one JSON object a line:
// {"time":"2024-05-01T12:34:56.789Z","event":"level_start","params":{"Stage":3,...}}
#include "engine/platform/AnalyticsClient.h"
#include "engine/serial/RegularFile.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>

namespace engine
{

class DesktopAnalyticsClient : public AnalyticsClient
{
  public:
    static constexpr const char* LOG_FILENAME = "analytics.log";
    /// Key-value setting: 0 turns analytics off, 1 (the default) leaves it on.
    static constexpr const char* SETTING_KEY = "Analytics";

    /// Writes to p_logFile; with p_enabled false the check reports UnavailableDisabled.
    DesktopAnalyticsClient(std::filesystem::path p_logFile, bool p_enabled);
    /// The event log in p_dataDir, switched by the "Analytics" setting of the key-value store
    /// there. Both are looked up when the check starts, not here: making the client neither
    /// creates nor reads the data directory.
    static std::unique_ptr<DesktopAnalyticsClient> FromSettings(std::filesystem::path p_dataDir);
    /// Joins the check's worker thread.
    ~DesktopAnalyticsClient() override;

    /// The check opens the log for appending (made private when new); it fails when the file
    /// cannot be written or is not a regular file.
    void CheckAndFixDependenciesAsync(CheckCallback p_done) override;
    void WaitForCheck() override;
    void LogEvent(const std::string& p_name, const std::vector<AnalyticsParameter>& p_parameters) override;

    /// The event log written to; for a client made by FromSettings, known once the check starts.
    const std::filesystem::path& LogFile() const { return m_logFile; }

  private:
    DesktopAnalyticsClient() = default;
    /// FromSettings' client: the log and the switch from its data directory.
    void ResolveFromSettings();

    std::filesystem::path m_logFile;
    bool m_enabled = false;
    bool m_fromSettings = false;
    std::filesystem::path m_dataDir; // FromSettings' folder, until the check resolves it
    std::thread m_worker;
    std::mutex m_mutex; // guards m_out: the app-open event comes from the worker thread
    FileDescriptor m_out;
};

} // namespace engine

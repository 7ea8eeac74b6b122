/*
 * Appends analytics events to a local file, one JSON object per line. The check must run first: it
 * settles the path and the switch, opens the log on a worker thread and reports the status through
 * the callback. LogEvent writes only if that open succeeded. The mutex guards the shared
 * descriptor, since the callback may log from the worker while the main thread logs too.
 */
#include "engine/platform/DesktopAnalyticsClient.h"

#include "engine/core/AppDirs.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine
{

namespace
{
std::string UtcTimestamp()
{
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char text[32];
    // Gives the 19 characters up to the seconds; the milliseconds are padded to three digits, so 7
    // ms ends the text with ".007Z".
    std::size_t length = std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &utc);
    char result[48];
    std::snprintf(result, sizeof result, "%.*s.%03dZ", static_cast<int>(length), text,
                  static_cast<int>(millis));
    return result;
}
} // namespace

DesktopAnalyticsClient::DesktopAnalyticsClient(std::filesystem::path p_logFile, bool p_enabled)
    : m_logFile(std::move(p_logFile)), m_enabled(p_enabled)
{
}

std::unique_ptr<DesktopAnalyticsClient> DesktopAnalyticsClient::FromSettings(std::filesystem::path p_dataDir)
{
    std::unique_ptr<DesktopAnalyticsClient> client(new DesktopAnalyticsClient());
    client->m_fromSettings = true;
    client->m_dataDir = std::move(p_dataDir);
    return client;
}

void DesktopAnalyticsClient::ResolveFromSettings()
{
    const std::filesystem::path dir = AppDirs::Ensure(m_dataDir);
    // With no stored setting the default of 1 applies, so analytics is on.
    m_enabled = KeyValueStore(dir / KeyValueStore::FILENAME).GetInt(SETTING_KEY, 1) != 0;
    m_logFile = dir / LOG_FILENAME;
    m_fromSettings = false;
}

DesktopAnalyticsClient::~DesktopAnalyticsClient()
{
    // The worker uses this object's members, and destroying a joinable std::thread would end the
    // program.
    WaitForCheck();
}

void DesktopAnalyticsClient::CheckAndFixDependenciesAsync(CheckCallback p_done)
{
    // The worker stays joinable until WaitForCheck joins it, so a second start before then throws
    // instead of replacing a running thread.
    if (m_worker.joinable())
        throw std::logic_error("the analytics check was already started");
    if (m_fromSettings)
        ResolveFromSettings(); // here, on the caller's thread, before the worker reads them
    auto check = [this, done = std::move(p_done)]
    {
        AnalyticsStatus status = AnalyticsStatus::UnavailableDisabled;
        if (m_enabled)
        {
            std::lock_guard lock(m_mutex);
            try
            {
                m_out = RegularFile::OpenForAppend(m_logFile);
                status = AnalyticsStatus::Available;
            }
            catch (const std::exception& error)
            {
                Log::Warning("no event log: ", error.what());
                status = AnalyticsStatus::UnavailableNotWritable;
            }
        }
        // Called after the lock's scope has ended: the callback may call LogEvent, which takes the
        // same non-recursive mutex and would otherwise deadlock.
        if (done)
            done(status);
    };
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    check(); // a page without shared memory has no worker threads; the check is one open
#else
    m_worker = std::thread(std::move(check));
#endif
}

void DesktopAnalyticsClient::WaitForCheck()
{
    // A thread cannot join itself, so a call from within the callback returns without waiting.
    if (m_worker.joinable() && m_worker.get_id() != std::this_thread::get_id())
        m_worker.join();
}

void DesktopAnalyticsClient::LogEvent(const std::string& p_name,
                                      const std::vector<AnalyticsParameter>& p_parameters)
{
    nlohmann::ordered_json line;
    line["time"] = UtcTimestamp();
    line["event"] = p_name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    // Each value keeps its type: the integer 3 is written as 3, the text "3" in quotes. A repeated
    // name overwrites the earlier value.
    for (const auto& parameter : p_parameters)
        std::visit([&](const auto& p_value) { params[parameter.name] = p_value; }, parameter.value);
    line["params"] = std::move(params);
    // Invalid UTF-8 in a text parameter is replaced rather than thrown: one bad name must not
    // stop the step that reported it.
    std::string text = line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);

    text += '\n';
    // Held over both the test and the write, so two threads cannot mix their lines.
    std::lock_guard lock(m_mutex);
    if (!m_out.Valid())
        return;
    try
    {
        RegularFile::WriteAll(m_out.Get(), text.data(), text.size(), m_logFile);
    }
    catch (const std::exception&)
    {
        // A failed write loses this event but does not reach the caller, and the warning is not
        // repeated for each one.
        Log::WarningOnce("analytics-write", "cannot append to the event log ", m_logFile.string());
    }
}

} // namespace engine

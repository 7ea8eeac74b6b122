#pragma once
// Opening a web page in the user's browser.
#include <functional>
#include <string>

namespace engine
{

class UrlOpener
{
  public:
    /// True when the page was handed to the system; false when the URL was refused or the
    /// system's opener failed. (The page itself may still fail to load either way.)
    using Result = std::function<void(bool p_handedOff)>;

    virtual ~UrlOpener() = default;
    /// Starts handing p_url to the system and returns at once: it never waits for the helper
    /// program. Only http and https URLs are accepted. A refused URL or a failed hand-off is
    /// logged; p_onResult, when given, learns the outcome once, later, on the main thread
    /// (from DeliverResults, never inside Open). Call from the main thread.
    virtual void Open(const std::string& p_url, Result p_onResult) = 0;
    void Open(const std::string& p_url) { Open(p_url, Result{}); }
    /// Logs and reports the outcomes that have come in since the last call. The engine calls
    /// it once a frame on the main thread (PlatformResults); results may open further URLs.
    virtual void DeliverResults() = 0;
    /// Hand-offs whose outcome has not been delivered yet.
    virtual int PendingCount() const = 0;
};

} // namespace engine

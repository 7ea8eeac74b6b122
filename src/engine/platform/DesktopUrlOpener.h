#pragma once
// Opens URLs with the desktop's opener program (xdg-open), without ever waiting for it.
#include "engine/platform/UrlOpener.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace engine
{

class DesktopUrlOpener : public UrlOpener
{
  public:
    static constexpr const char* DEFAULT_PROGRAM = "xdg-open";

    /// p_program is looked up in PATH unless it contains a '/'. It receives the URL as its
    /// only argument, directly through exec (never a shell), detached from this process.
    explicit DesktopUrlOpener(std::string p_program = DEFAULT_PROGRAM);
    /// Waits for the watchers still running (each gives up within a second).
    ~DesktopUrlOpener() override;
    DesktopUrlOpener(const DesktopUrlOpener&) = delete;
    DesktopUrlOpener& operator=(const DesktopUrlOpener&) = delete;

    /// Starts the opener and returns. A watcher process looks at it for up to a second: an
    /// opener that exits with a failure within that time is reported as false; one that
    /// succeeds or is still running (a browser in the foreground) as true.
    void Open(const std::string& p_url, Result p_onResult) override;
    using UrlOpener::Open;
    void DeliverResults() override;
    int PendingCount() const override { return static_cast<int>(m_pending.size()); }

  private:
    struct Pending
    {
        std::string url;
        Result onResult;
        bool ran = false; // false: refused, or failed before the opener could start
        pid_t watcher = -1;
        int reportPipe = -1;
        std::vector<char> report; // what the watcher wrote so far
    };
    /// Reads what the watcher has written; true once it has finished (end of file).
    static bool Finished(Pending& p_pending);
    /// Logs a failure; true when the page was handed off.
    bool Interpret(const Pending& p_pending) const;

    std::string m_program;
    std::vector<Pending> m_pending;
};

} // namespace engine

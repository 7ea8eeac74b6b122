#pragma once
// A URL opener for tests: keeps the pages it is asked to open instead of starting a browser,
// and reports each one as handed off (or, when told, as failed) at the next DeliverResults,
// as the desktop opener does.
#include "engine/platform/UrlOpener.h"

#include <string>
#include <vector>

namespace engine
{

class ScriptedUrlOpener : public UrlOpener
{
  public:
    void Open(const std::string& p_url, Result p_onResult) override;
    using UrlOpener::Open;
    void DeliverResults() override;
    int PendingCount() const override { return static_cast<int>(m_pending.size()); }

    /// Whether the pages opened from now on are reported as handed off (default) or failed.
    void SetHandsOff(bool p_handsOff) { m_handsOff = p_handsOff; }
    /// Every URL asked for, in order.
    const std::vector<std::string>& Opened() const { return m_opened; }

  private:
    struct Pending
    {
        Result onResult;
        bool handedOff;
    };
    std::vector<std::string> m_opened;
    std::vector<Pending> m_pending;
    bool m_handsOff = true;
};

} // namespace engine

#pragma once
// Opens URLs in a new browser tab (the browser build).
#include "engine/platform/UrlOpener.h"

namespace engine
{

class WebUrlOpener : public UrlOpener
{
  public:
    /// A tab the browser refuses to open (a pop-up blocker) is a failed hand-off.
    void Open(const std::string& p_url, Result p_onResult) override;
    using UrlOpener::Open;
    /// Delivers every outcome the page has reported (WebResults), this opener's and the others.
    void DeliverResults() override;
    int PendingCount() const override;

  private:
    int m_pending = 0;
};

} // namespace engine

#pragma once
// The desktop has no system share sheet and no share targets: every target is reported
// missing, and a share that is started anyway ends at once as not shared.
#include "engine/platform/ShareSheet.h"

namespace engine
{

class DesktopShareSheet : public ShareSheet
{
  public:
    bool HasTarget(const std::string& p_applicationId) const override;
    /// Logs that nothing can be shared here and reports NotShared before returning.
    void Start(ShareRequest p_request) override;
};

} // namespace engine

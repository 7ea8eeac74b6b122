#pragma once
// The system share sheet: hands files and a text to another application.
#include "engine/platform/ShareRequest.h"

#include <string>

namespace engine
{

class ShareSheet
{
  public:
    virtual ~ShareSheet() = default;
    /// Whether an application with that id can receive shares on this device.
    virtual bool HasTarget(const std::string& p_applicationId) const = 0;
    /// Starts the share. The request's callback runs exactly once, on the main thread (maybe
    /// before Start returns); it may start another share.
    virtual void Start(ShareRequest p_request) = 0;
};

} // namespace engine

/*
 * Answers false for every target and reports NotShared with an empty target, so no request is kept
 * for later.
 */
#include "engine/platform/DesktopShareSheet.h"

#include "engine/core/Log.h"

namespace engine
{

bool DesktopShareSheet::HasTarget(const std::string&) const
{
    return false;
}

void DesktopShareSheet::Start(ShareRequest p_request)
{
    Log::Warning("no share sheet on this system; nothing was shared");
    p_request.Report(ShareResult::NotShared, "");
}

} // namespace engine

/*
 * Keeps at most one share request until Respond reports its result. A second Start before that
 * replaces the waiting request, while the start count still includes both.
 */
#include "engine/platform/ScriptedShareSheet.h"

#include <stdexcept>

namespace engine
{

void ScriptedShareSheet::AddInstalledTarget(std::string p_applicationId)
{
    m_targets.insert(std::move(p_applicationId));
}

bool ScriptedShareSheet::HasTarget(const std::string& p_applicationId) const
{
    return m_targets.count(p_applicationId) != 0;
}

void ScriptedShareSheet::Start(ShareRequest p_request)
{
    m_pending = std::move(p_request);
    ++m_startCount;
}

void ScriptedShareSheet::Respond(ShareResult p_result, const std::string& p_target)
{
    if (!m_pending)
        throw std::logic_error("no share is waiting for a result");
    // The slot is emptied before reporting, so a share started from within the report is kept and
    // not wiped by the reset.
    ShareRequest request = std::move(*m_pending);
    m_pending.reset();
    request.Report(p_result, p_target);
}

} // namespace engine

/*
 * Records opened pages and holds their outcomes until DeliverResults.
 */
#include "engine/platform/ScriptedUrlOpener.h"

namespace engine
{

void ScriptedUrlOpener::Open(const std::string& p_url, Result p_onResult)
{
    m_opened.push_back(p_url);
    m_pending.push_back({std::move(p_onResult), m_handsOff});
}

void ScriptedUrlOpener::DeliverResults()
{
    // Taken out before the callbacks run: one may call Open, which would grow the vector being
    // walked.
    std::vector<Pending> due = std::move(m_pending);
    m_pending.clear();
    for (const Pending& pending : due)
        if (pending.onResult)
            pending.onResult(pending.handedOff);
}

} // namespace engine

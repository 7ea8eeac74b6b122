/*
 * Fills a share request through chained setters that return the request itself, and hands the
 * outcome to the stored callback, which is used up by doing so.
 */
#include "engine/platform/ShareRequest.h"

namespace engine
{

std::string_view ShareResultName(ShareResult p_result)
{
    switch (p_result)
    {
    case ShareResult::Shared:
        return "Shared";
    case ShareResult::NotShared:
        return "NotShared";
    // Shares the final return with values outside the enum, so the caller gets a name for those
    // too.
    case ShareResult::Unknown:
        break;
    }
    return "Unknown";
}

ShareRequest& ShareRequest::AddFile(std::filesystem::path p_file)
{
    m_files.push_back(std::move(p_file));
    return *this;
}

ShareRequest& ShareRequest::SetText(std::string p_text)
{
    m_text = std::move(p_text);
    return *this;
}

ShareRequest& ShareRequest::AddTarget(std::string p_applicationId)
{
    m_targets.push_back(std::move(p_applicationId));
    return *this;
}

ShareRequest& ShareRequest::SetResultCallback(ResultCallback p_callback)
{
    m_callback = std::move(p_callback);
    return *this;
}

void ShareRequest::Report(ShareResult p_result, const std::string& p_target)
{
    // Moved out first: the callback may destroy or reuse this request.
    ResultCallback callback = std::move(m_callback);
    // A moved-from std::function may still hold its target, so it is cleared to make a second
    // Report do nothing.
    m_callback = nullptr;
    if (callback)
        callback(p_result, p_target);
}

} // namespace engine

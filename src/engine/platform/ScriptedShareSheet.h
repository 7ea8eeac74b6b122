#pragma once
// A programmable share sheet for tests: installed targets are declared, started requests are
// kept, and the test reports their result.
#include "engine/platform/ShareSheet.h"

#include <optional>
#include <set>

namespace engine
{

class ScriptedShareSheet : public ShareSheet
{
  public:
    void AddInstalledTarget(std::string p_applicationId);

    bool HasTarget(const std::string& p_applicationId) const override;
    /// Keeps the request; nothing is reported until Respond.
    void Start(ShareRequest p_request) override;

    /// The request waiting for its result, if any.
    const ShareRequest* Pending() const { return m_pending ? &*m_pending : nullptr; }
    int StartCount() const { return m_startCount; }
    /// Reports p_result for the waiting request (on the calling thread) and forgets it.
    void Respond(ShareResult p_result, const std::string& p_target);

  private:
    std::set<std::string> m_targets;
    std::optional<ShareRequest> m_pending;
    int m_startCount = 0;
};

} // namespace engine

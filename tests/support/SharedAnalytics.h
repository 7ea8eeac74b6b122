#pragma once
// The one scripted analytics client of a test process.
#include "engine/platform/ScriptedAnalyticsClient.h"

#include <memory>

namespace testsupport
{

/// The process-wide analytics wrapper binds to the client of its first Init and keeps it, so every
/// fixture that installs platform services hands it this same client: which test runs first
/// then never decides where the others' events go.
inline std::shared_ptr<engine::ScriptedAnalyticsClient> SharedAnalytics()
{
    static auto s_client = std::make_shared<engine::ScriptedAnalyticsClient>();
    return s_client;
}

} // namespace testsupport

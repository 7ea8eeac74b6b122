/*
 * Keeps one process-wide set of services and hands them out as shared pointers. Three factories
 * build complete sets without installing them; a getter throws until Install has put its service
 * in place. Analytics differs from the rest: the set holds a maker, called for each request,
 * instead of a finished client.
 */
#include "engine/platform/Platform.h"

#include "engine/platform/DesktopAnalyticsClient.h"
#include "engine/platform/DesktopShareSheet.h"
#include "engine/platform/DesktopSocialClientKit.h"
#include "engine/platform/DesktopUrlOpener.h"
#include "engine/platform/ScriptedAnalyticsClient.h"
#include "engine/platform/ScriptedShareSheet.h"
#include "engine/platform/ScriptedSocialClientKit.h"
#include "engine/platform/ScriptedUrlOpener.h"
#include "engine/platform/WebSocialClientKit.h"
#include "engine/platform/WebUrlOpener.h"

#include <stdexcept>
#include <string>

namespace engine
{

namespace
{
PlatformServices s_services;

// Returns the same pointer it was given, by reference. In MakeAnalytics that is a temporary, which
// is why the getters return by value: the copy is made before the temporary dies.
template <typename T>
const std::shared_ptr<T>& Require(const std::shared_ptr<T>& p_service, const char* p_what)
{
    if (!p_service)
        throw std::logic_error(std::string("no ") + p_what + " is installed (Platform::Install)");
    return p_service;
}
} // namespace

void Platform::Install(PlatformServices p_services)
{
    s_services = std::move(p_services);
}

PlatformServices Platform::Desktop()
{
    PlatformServices services;
    services.urlOpener = std::make_shared<DesktopUrlOpener>();
    services.analytics = [](const std::filesystem::path& p_dataDir) -> std::shared_ptr<AnalyticsClient>
    { return DesktopAnalyticsClient::FromSettings(p_dataDir); };
    services.shareSheet = std::make_shared<DesktopShareSheet>();
    // The kit must share the set's own opener: DeliverResults drives only that one, so compose
    // outcomes waiting on a different opener would never arrive.
    services.socialKit = std::make_shared<DesktopSocialClientKit>(services.urlOpener);
    return services;
}

PlatformServices Platform::Web()
{
    PlatformServices services;
    services.urlOpener = std::make_shared<WebUrlOpener>();
    services.analytics = [](const std::filesystem::path& p_dataDir) -> std::shared_ptr<AnalyticsClient>
    { return DesktopAnalyticsClient::FromSettings(p_dataDir); };
    services.shareSheet = std::make_shared<DesktopShareSheet>();
    services.socialKit = std::make_shared<WebSocialClientKit>();
    return services;
}

PlatformServices Platform::Scripted()
{
    PlatformServices services;
    services.urlOpener = std::make_shared<ScriptedUrlOpener>();
    // Each call makes a new client, so two engines record into separate logs; SameAnalytics gives
    // them a common one.
    services.analytics = [](const std::filesystem::path&) -> std::shared_ptr<AnalyticsClient>
    { return std::make_shared<ScriptedAnalyticsClient>(); };
    services.shareSheet = std::make_shared<ScriptedShareSheet>();
    services.socialKit = std::make_shared<ScriptedSocialClientKit>();
    return services;
}

// Does nothing when no opener is installed, so it may run before Install or after Reset.
void Platform::DeliverResults()
{
    // A copy: a result may install other services.
    if (std::shared_ptr<UrlOpener> opener = s_services.urlOpener)
        opener->DeliverResults();
}

void Platform::Reset()
{
    s_services = {};
}

std::shared_ptr<UrlOpener> Platform::GetUrlOpener()
{
    return Require(s_services.urlOpener, "URL opener");
}

AnalyticsMaker Platform::SameAnalytics(std::shared_ptr<AnalyticsClient> p_client)
{
    return [client = std::move(p_client)](const std::filesystem::path&) { return client; };
}

std::shared_ptr<AnalyticsClient> Platform::MakeAnalytics(const std::filesystem::path& p_dataDir)
{
    // An empty maker would throw std::bad_function_call when called; this check names the real
    // cause. The Require below catches a maker that returns null.
    if (!s_services.analytics)
        throw std::logic_error("no analytics client is installed (Platform::Install)");
    return Require(s_services.analytics(p_dataDir), "analytics client");
}

std::shared_ptr<ShareSheet> Platform::GetShareSheet()
{
    return Require(s_services.shareSheet, "share sheet");
}

std::shared_ptr<SocialClientKit> Platform::GetSocialKit()
{
    return Require(s_services.socialKit, "social client kit");
}

// Unlike the getters this never throws: members may be null, and the reference shows whatever a
// later Install or Reset puts there.
const PlatformServices& Platform::Current()
{
    return s_services;
}

} // namespace engine

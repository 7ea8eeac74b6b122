#pragma once
// The one holder through which game code reaches the system services. The application
// installs the desktop set at start-up; tests install scripted ones.
#include "engine/platform/AnalyticsClient.h"
#include "engine/platform/ShareSheet.h"
#include "engine/platform/SocialClientKit.h"
#include "engine/platform/UrlOpener.h"

#include <filesystem>
#include <functional>
#include <memory>

namespace engine
{

/// Makes the analytics client of one engine, whose event log belongs in that engine's data
/// directory p_dataDir (not made yet: the client makes it when its check starts).
using AnalyticsMaker =
    std::function<std::shared_ptr<AnalyticsClient>(const std::filesystem::path& p_dataDir)>;

struct PlatformServices
{
    std::shared_ptr<UrlOpener> urlOpener;
    AnalyticsMaker analytics;
    std::shared_ptr<ShareSheet> shareSheet;
    std::shared_ptr<SocialClientKit> socialKit;
};

class Platform
{
  public:
    /// Replaces the current services. Holders of the old ones keep them alive (shared
    /// ownership), so swapping while an analytics check runs is safe. Main thread only.
    static void Install(PlatformServices p_services);
    /// The desktop services: xdg-open, the event log in the data directory (switched by the
    /// "Analytics" setting), no share targets, the web compose page.
    static PlatformServices Desktop();
    /// The browser build's services: new tabs, the same event log (kept with the page's
    /// storage), no share targets, the Web Share API or a download and the compose page.
    static PlatformServices Web();
    /// Scripted stand-ins for every service: no page opens, nothing is shared, no event is
    /// logged anywhere (headless pictures, benchmarks).
    static PlatformServices Scripted();
    /// Delivers the outcomes the services have received since the last call (the URL opener's
    /// results); the PlatformResults subsystem calls it once a frame on the main thread.
    static void DeliverResults();
    /// Drops every service (tests use it to leave no state behind).
    static void Reset();

    /// A maker that hands every engine the same client (tests that read one scripted log).
    static AnalyticsMaker SameAnalytics(std::shared_ptr<AnalyticsClient> p_client);

    /// The current services; each throws std::logic_error when none is installed.
    static std::shared_ptr<UrlOpener> GetUrlOpener();
    /// A client for the engine whose data directory is p_dataDir.
    static std::shared_ptr<AnalyticsClient> MakeAnalytics(const std::filesystem::path& p_dataDir);
    static std::shared_ptr<ShareSheet> GetShareSheet();
    static std::shared_ptr<SocialClientKit> GetSocialKit();
    static const PlatformServices& Current();
};

} // namespace engine

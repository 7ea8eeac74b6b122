#pragma once
// The two roads of sharing a reward image, without the UI: the share sheet aimed at the
// Twitter application when it is installed, else the client kit (logging in first when there
// is no session). The reward popup drives it and turns its outcomes into UI changes.
#include "engine/platform/ShareSheet.h"
#include "engine/platform/SocialClientKit.h"
#include "game/common/GameTypes.h"
#include "game/social/TickCount.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
class Engine;
class Storage;
} // namespace engine

namespace game
{

class AnalyticsWrapper;

/// How a share ended, for the popup: SheetFinished (any share-sheet result: buttons back),
/// Posted (result message 0), Cancelled (message 1), Failed (message 2: login, image or
/// composer failure), HandedOff (message 3: the desktop saved the picture and opened the
/// browser's compose page; nothing is known to be posted, so no share event is sent), SavedOnly
/// (message 4: the desktop saved the picture but could not open the compose page). After the
/// last two, SavedImage() says where the picture is.
enum class ShareOutcome
{
    SheetFinished,
    Posted,
    Cancelled,
    Failed,
    HandedOff,
    SavedOnly,
};

/// What to share: the reward's character and type, the character's display name, and the
/// thumbnail encoded as PNG (called once per share; it may throw).
struct RewardShareContent
{
    CharacterId character = CharacterId::None;
    int rewardType = 0;
    std::string displayName;
    std::function<std::vector<std::uint8_t>()> encodePng;
};

class RewardSharer
{
  public:
    static constexpr const char* TWITTER_APPLICATION_ID = "com.twitter.android";
    static constexpr const char* IMG_FILENAME_FORMAT = "img{0}.png";

    struct Listener
    {
        /// The kit road is about to be taken (before any login or composer).
        std::function<void()> onKitRoad;
        /// The share is over; the temporary image is already gone.
        std::function<void(ShareOutcome)> onOutcome;
    };

    /// The platform's current share sheet and kit, with p_engine's analytics wrapper and cache
    /// directory; p_engine must outlive this object.
    explicit RewardSharer(engine::Engine& p_engine);
    /// p_analytics and p_storage (whose cache directory takes the image) must outlive this object.
    RewardSharer(std::shared_ptr<engine::ShareSheet> p_shareSheet,
                 std::shared_ptr<engine::SocialClientKit> p_kit, AnalyticsWrapper& p_analytics,
                 const engine::Storage& p_storage);
    /// Deletes a temporary image still waiting for its outcome; outcomes arriving later are ignored.
    ~RewardSharer();
    RewardSharer(const RewardSharer&) = delete;
    RewardSharer& operator=(const RewardSharer&) = delete;

    void SetListener(Listener p_listener) { m_listener = std::move(p_listener); }
    /// Starts sharing p_content. Platform callbacks arrive on the main thread; the listener's
    /// onOutcome runs once per share and may start the next share.
    void Share(RewardShareContent p_content);
    /// What PrepareImage and PrepareMessage work on until the next Share.
    void SetContent(RewardShareContent p_content) { m_content = std::move(p_content); }

    /// Writes the PNG to the cache directory as "img" + local tick count + ".png" and returns
    /// its full path. The file is made new (private, never through a link); a name already taken
    /// moves on to the next tick. Throws when there is no PNG data or the file cannot be written.
    std::filesystem::path PrepareImage();
    /// Deletes the temporary image, if there is one.
    void DeleteTempImage();
    /// The share message for the current content, without hashtags.
    std::string PrepareMessage() const;
    /// The temporary image's file name in the cache directory; empty when there is none.
    const std::string& TempImageFilename() const { return m_tempImageFilename; }
    /// "img{ticks}.png".
    static std::string ImageFilename(std::int64_t p_ticks);
    /// Where the last share left the picture for the player (HandedOff, SavedOnly); empty after
    /// any other outcome.
    const std::string& SavedImage() const { return m_savedImage; }
    /// Where PrepareImage takes its tick count (the local time unless replaced, by tests).
    void SetClock(std::function<std::int64_t()> p_now) { m_now = std::move(p_now); }

  private:
    void DoShare(const engine::SocialSession& p_session);
    void OnTwitterLoginSuccess(const engine::SocialSession& p_session);
    void OnTwitterShareSuccess(const std::string& p_tweetId);
    void OnTwitterShareFailed(const engine::SocialError& p_error);
    void OnTwitterShareCancelled();
    void OnTwitterShareHandedOff(const std::string& p_savedImage);
    void OnTwitterShareSavedOnly(const std::string& p_savedImage);
    void OnShareSheetResult(engine::ShareResult p_result, const std::string& p_target);
    void Finish(ShareOutcome p_outcome);
    /// Wraps a platform callback so it does nothing once this object is gone.
    template <typename... Args, typename F> std::function<void(Args...)> Guard(F p_call);

    std::shared_ptr<engine::ShareSheet> m_shareSheet;
    std::shared_ptr<engine::SocialClientKit> m_kit;
    AnalyticsWrapper& m_analytics;
    const engine::Storage& m_storage;
    Listener m_listener;
    RewardShareContent m_content;
    std::string m_tempImageFilename;
    std::string m_savedImage;
    std::function<std::int64_t()> m_now = TickCount::Now;
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};

} // namespace game

/*
 * Shares a reward image and its text, through the share sheet when that offers the Twitter target
 * and otherwise through the social kit, after a login if there is no session. Share stores the
 * content, PrepareImage writes a temporary PNG to the cache directory, and the callbacks of either
 * route lead to Finish, which deletes the file and tells the listener. m_content and
 * m_tempImageFilename describe one share at a time. Callbacks pass through Guard, which drops
 * those that arrive after the sharer is destroyed.
 */
#include "game/social/RewardSharer.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Storage.h"
#include "engine/platform/Platform.h"
#include "engine/serial/RegularFile.h"
#include "game/social/AnalyticsWrapper.h"
#include "game/social/ShareMessage.h"
#include "game/social/TickCount.h"

#include <cerrno>
#include <stdexcept>

namespace game
{

namespace
{
// Names tried past a taken one before the share gives up.
constexpr int MAX_NAME_ATTEMPTS = 64;
} // namespace

// Holds m_alive weakly, so a stored callback neither keeps the token alive nor runs once the
// destructor has reset it. The test and the call are separate steps, so callbacks belong on the
// thread that destroys the sharer.
template <typename... Args, typename F> std::function<void(Args...)> RewardSharer::Guard(F p_call)
{
    return [alive = std::weak_ptr<int>(m_alive), call = std::move(p_call)](Args... p_args)
    {
        if (!alive.expired())
            call(p_args...);
    };
}

RewardSharer::RewardSharer(engine::Engine& p_engine)
    : RewardSharer(engine::Platform::GetShareSheet(), engine::Platform::GetSocialKit(),
                   AnalyticsWrapper::Instance(p_engine), p_engine.GetSubsystem<engine::Storage>())
{
}

RewardSharer::RewardSharer(std::shared_ptr<engine::ShareSheet> p_shareSheet,
                           std::shared_ptr<engine::SocialClientKit> p_kit, AnalyticsWrapper& p_analytics,
                           const engine::Storage& p_storage)
    : m_shareSheet(std::move(p_shareSheet)), m_kit(std::move(p_kit)), m_analytics(p_analytics),
      m_storage(p_storage)
{
}

RewardSharer::~RewardSharer()
{
    // Goes first, so that a callback arriving from here on does nothing.
    m_alive.reset();
    try
    {
        DeleteTempImage();
    }
    catch (...)
    {
        // The cache directory vanished: nothing left to delete.
    }
}

std::string RewardSharer::ImageFilename(std::int64_t p_ticks)
{
    return ShareMessage::Format(IMG_FILENAME_FORMAT, std::to_string(p_ticks));
}

void RewardSharer::Share(RewardShareContent p_content)
{
    // A share that never reported (the buttons normally prevent this) must not leak its file.
    DeleteTempImage();
    // Kept in a member because the callbacks may come after Share has returned, and they read it
    // for the share event.
    m_content = std::move(p_content);
    m_savedImage.clear();

    if (m_shareSheet->HasTarget(TWITTER_APPLICATION_ID))
    {
        std::filesystem::path path;
        try
        {
            path = PrepareImage();
        }
        catch (const std::exception& error)
        {
            engine::Log::Error("cannot share the reward image: ", error.what());
            Finish(ShareOutcome::SheetFinished);
            return;
        }
        engine::ShareRequest request;
        // The hashtags go into the text itself here, while DoShare hands them to the kit as a
        // separate list.
        request.AddFile(path)
            .SetText(ShareMessage::AddHashtags(PrepareMessage()))
            .AddTarget(TWITTER_APPLICATION_ID)
            .SetResultCallback(Guard<engine::ShareResult, const std::string&>(
                [this](engine::ShareResult p_result, const std::string& p_target)
                { OnShareSheetResult(p_result, p_target); }));
        m_shareSheet->Start(std::move(request));
        return;
    }

    if (m_listener.onKitRoad)
        m_listener.onKitRoad();
    if (auto session = m_kit->CurrentSession())
    {
        DoShare(*session);
        return;
    }
    // No image exists yet: DoShare writes it only after the login succeeds, so a failed login
    // leaves no file.
    m_kit->LogIn(Guard<const engine::SocialSession&>([this](const engine::SocialSession& p_session)
                                                     { OnTwitterLoginSuccess(p_session); }),
                 Guard<const engine::SocialError&>(
                     [this](const engine::SocialError& p_error)
                     {
                         engine::Log::Warning("Twitter login failed: ", p_error.message);
                         Finish(ShareOutcome::Failed);
                     }));
}

void RewardSharer::OnTwitterLoginSuccess(const engine::SocialSession& p_session)
{
    DoShare(p_session);
}

void RewardSharer::DoShare(const engine::SocialSession& p_session)
{
    std::string text = PrepareMessage();
    std::string imageUri;
    try
    {
        imageUri = "file://" + PrepareImage().string();
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("cannot share the reward image: ", error.what());
        Finish(ShareOutcome::Failed);
        return;
    }
    std::vector<std::string> hashtags(ShareMessage::HASHTAGS.begin(), ShareMessage::HASHTAGS.end());
    // Each of the five ends in Finish, which deletes the image, so the kit must be done with the
    // file by the time it calls one.
    engine::ComposeCallbacks callbacks;
    callbacks.onSuccess =
        Guard<const std::string&>([this](const std::string& p_tweetId) { OnTwitterShareSuccess(p_tweetId); });
    callbacks.onFailure = Guard<const engine::SocialError&>([this](const engine::SocialError& p_error)
                                                            { OnTwitterShareFailed(p_error); });
    callbacks.onCancel = Guard<>([this] { OnTwitterShareCancelled(); });
    callbacks.onHandedOff =
        Guard<const std::string&>([this](const std::string& p_saved) { OnTwitterShareHandedOff(p_saved); });
    callbacks.onSavedOnly =
        Guard<const std::string&>([this](const std::string& p_saved) { OnTwitterShareSavedOnly(p_saved); });
    m_kit->ComposeTweet(p_session, imageUri, text, hashtags, std::move(callbacks));
}

void RewardSharer::OnTwitterShareSuccess(const std::string&)
{
    // Logged before Finish, whose listener may start another share and so replace m_content.
    m_analytics.LogShareEvent(m_content.character, m_content.rewardType);
    Finish(ShareOutcome::Posted);
}

void RewardSharer::OnTwitterShareFailed(const engine::SocialError&)
{
    Finish(ShareOutcome::Failed);
}

void RewardSharer::OnTwitterShareCancelled()
{
    Finish(ShareOutcome::Cancelled);
}

void RewardSharer::OnTwitterShareHandedOff(const std::string& p_savedImage)
{
    // Nobody has confirmed a post: no share event.
    m_savedImage = p_savedImage;
    Finish(ShareOutcome::HandedOff);
}

void RewardSharer::OnTwitterShareSavedOnly(const std::string& p_savedImage)
{
    m_savedImage = p_savedImage;
    Finish(ShareOutcome::SavedOnly);
}

void RewardSharer::OnShareSheetResult(engine::ShareResult p_result, const std::string&)
{
    if (p_result == engine::ShareResult::Shared)
        m_analytics.LogShareEvent(m_content.character, m_content.rewardType);
    Finish(ShareOutcome::SheetFinished);
}

void RewardSharer::Finish(ShareOutcome p_outcome)
{
    try
    {
        // Deleted before the listener is told: if the listener starts a new share, a later delete
        // would remove that share's image instead.
        DeleteTempImage();
    }
    catch (const std::exception& error)
    {
        engine::Log::Error("cannot delete the temporary share image: ", error.what());
    }
    if (m_listener.onOutcome)
        m_listener.onOutcome(p_outcome);
}

std::string RewardSharer::PrepareMessage() const
{
    return ShareMessage::PrepareMessage(m_content.displayName, m_content.rewardType);
}

std::filesystem::path RewardSharer::PrepareImage()
{
    // A missing encoder is treated like one that returns nothing; both throw, and both callers of
    // PrepareImage catch it and call Finish.
    std::vector<std::uint8_t> png = m_content.encodePng ? m_content.encodePng() : std::vector<std::uint8_t>{};
    if (png.empty())
        throw std::runtime_error("no PNG data for the reward image");
    // The name is easy to guess, so the file is made new, never opened through whatever already
    // sits at that name (a planted link above all); a taken name moves on to the next tick.
    const std::filesystem::path folder = m_storage.CacheDir();
    const std::int64_t ticks = m_now();
    std::string filename;
    engine::FileDescriptor out;
    for (int attempt = 0; !out.Valid(); ++attempt)
    {
        // With a tick of 500 the names are built from 500, 501 and so on up to 564: the first name
        // and 64 more.
        filename = ImageFilename(ticks + attempt);
        try
        {
            out = engine::RegularFile::CreateNew(folder / filename);
        }
        catch (const std::system_error& error)
        {
            // Only a taken name is worth another try; other errors, such as a full disk, would
            // meet the next name as well.
            if (error.code().value() != EEXIST || attempt == MAX_NAME_ATTEMPTS)
                throw;
        }
    }
    const std::filesystem::path path = folder / filename;
    try
    {
        engine::RegularFile::WriteAll(out.Get(), png.data(), png.size(), path);
        // A write error may show only when the file is closed, so the result of Close counts too.
        if (out.Close() != 0)
            throw std::runtime_error("cannot write " + path.string());
    }
    catch (...)
    {
        std::error_code ignored;
        // The error_code form reports failure without throwing, so the first error is the one
        // passed on.
        std::filesystem::remove(path, ignored);
        throw;
    }
    // Set only once the file is complete; until then the catch block above does the cleaning up.
    m_tempImageFilename = filename;
    return path;
}

void RewardSharer::DeleteTempImage()
{
    if (m_tempImageFilename.empty())
        return;
    std::filesystem::path path = m_storage.CacheDir() / m_tempImageFilename;
    // Cleared before the removal, so a failed delete is logged once and not tried again. A file
    // already gone is no error to remove().
    m_tempImageFilename.clear();
    std::error_code error;
    std::filesystem::remove(path, error);
    if (error)
        engine::Log::Warning("cannot delete ", path.string(), ": ", error.message());
}

} // namespace game

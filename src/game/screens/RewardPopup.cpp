/*
 * Presents one reward and carries a share from button press to outcome. Show stores the character
 * and reward type, which Content later packs for the sharer together with a function that encodes
 * the image on demand. The sharer answers through two listener calls: OnKitRoad, which must come
 * before any outcome that shows a message, and OnShareOutcome. Outcomes end in OnTweetResultHide,
 * which gives the buttons back, either directly or once the message popup closes. A successful
 * post also closes this popup and passes its hide callback to the message.
 */
#include "game/screens/RewardPopup.h"

#include "engine/core/AppDirs.h"
#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "game/context/CharacterGameInfo.h"
#include "game/context/Global.h"
#include "game/social/ShareMessage.h"

#include <stdexcept>

namespace game
{

namespace
{

// Uses the type as an index into the current character's rewards and returns null when it is out
// of range or there is no game info. The pointer leads into that info's own list, so it is used at
// once and not kept.
const ResultRewardInfo* Reward(const engine::Engine& p_engine, int p_type)
{
    Global* global = Global::Instance(p_engine);
    const CharacterGameInfo* info = global != nullptr ? global->CurrentGameInfo() : nullptr;
    if (info == nullptr || p_type < 0 || static_cast<size_t>(p_type) >= info->ResultRewards.size())
        return nullptr;
    return &info->ResultRewards[static_cast<size_t>(p_type)];
}

} // namespace

RewardPopup::RewardPopup()
{
    RegisterOperation("Share", [this](const engine::OperationArgs&) { Share(); });
}

void RewardPopup::SetSharer(std::unique_ptr<RewardSharer> p_sharer)
{
    // The listener captures this without a guard, which relies on the popup owning the sharer.
    // Passing null drops the current sharer, and Sharer() creates a default one at the next use.
    m_sharer = std::move(p_sharer);
    if (m_sharer)
        m_sharer->SetListener(
            {[this] { OnKitRoad(); }, [this](ShareOutcome p_outcome) { OnShareOutcome(p_outcome); }});
}

RewardSharer& RewardPopup::Sharer()
{
    if (!m_sharer)
        SetSharer(std::make_unique<RewardSharer>(GetEngine()));
    return *m_sharer;
}

void RewardPopup::Show(CharacterId p_character, int p_type)
{
    m_character = p_character;
    m_rewardType = p_type;
    if (const ResultRewardInfo* reward = Reward(GetEngine(), p_type))
    {
        if (engine::ui::Image* title = m_rewardText.Get())
        {
            title->SetSprite(reward->TextSprite);
            title->SetNativeSize();
        }
        if (engine::ui::Image* thumbnail = m_thumbnail.Get())
            thumbnail->SetSprite(reward->ThumbnailSprite);
    }
    else
    {
        // The popup still opens, with its earlier title and thumbnail, so a caller waiting on
        // OnHide is not left hanging.
        engine::Log::Warning("no reward ", p_type, " in the current character's game info");
    }
    Popup::Show();
}

std::string RewardPopup::DisplayName() const
{
    // The message names the game context's current character.
    Global* global = Global::Instance(GetEngine());
    return Global::GetJpName(GetEngine(), global != nullptr ? global->CurrentCharacter() : m_character);
}

RewardShareContent RewardPopup::Content() const
{
    RewardShareContent content;
    content.character = m_character;
    content.rewardType = m_rewardType;
    content.displayName = DisplayName();
    // The thumbnail is looked up when the image is made, from the game info of that moment.
    content.encodePng = [&engine = GetEngine(), type = m_rewardType]
    {
        // The type was copied into the lambda, so a later Show does not change which reward is
        // encoded.
        const ResultRewardInfo* reward = Reward(engine, type);
        if (reward == nullptr || !reward->ThumbnailSprite)
            throw std::runtime_error("the current game info has no thumbnail for reward " +
                                     std::to_string(type));
        return EncodeRewardImage(*reward->ThumbnailSprite);
    };
    return content;
}

void RewardPopup::Share()
{
    RewardSharer& sharer = Sharer();
    // Must precede the share: an outcome may arrive before Share returns, and switching the
    // buttons off afterwards would undo its re-enabling and leave them off.
    SetButtonsEnabled(false);
    sharer.Share(Content());
}

void RewardPopup::OnKitRoad()
{
    // The result message's close hands the buttons back; this replaces any earlier callback.
    if (PopupMultiMessage* result = m_shareResultPopup.Get())
        result->OnHide = [self = engine::Ref<RewardPopup>(this)]
        {
            if (self)
                self->OnTweetResultHide();
        };
}

void RewardPopup::OnShareOutcome(ShareOutcome p_outcome)
{
    switch (p_outcome)
    {
    // Shows no message, so the buttons come back immediately.
    case ShareOutcome::SheetFinished:
        OnTweetResultHide();
        break;
    case ShareOutcome::Posted:
        OnTwitterShareSuccess();
        break;
    case ShareOutcome::Cancelled:
        ShowResult(MESSAGE_CANCELLED);
        break;
    case ShareOutcome::Failed:
        ShowResult(MESSAGE_FAILED);
        break;
    case ShareOutcome::HandedOff:
        // Like a cancel, the reward stays up: the results go on when the player closes it.
        ShowResult(MESSAGE_HANDED_OFF, SavedImageDetail(Sharer().SavedImage()));
        break;
    case ShareOutcome::SavedOnly:
        ShowResult(MESSAGE_SAVED_ONLY, SavedImageDetail(Sharer().SavedImage()));
        break;
    }
}

void RewardPopup::OnTwitterShareSuccess()
{
    PopupMultiMessage* result = m_shareResultPopup.Get();
    if (result == nullptr)
    {
        // No message to wait for: close and let the results go on at once.
        OnTweetResultHide();
        Hide();
        return;
    }
    // The results go on only once the player has closed the message.
    result->OnHide = [first = result->OnHide, chain = OnHide]
    {
        if (first)
            first();
        if (chain)
            chain();
    };
    // Cleared after the copy above and before Hide. Otherwise the results would go on as soon as
    // this popup has closed, which without an animator happens inside Hide itself, and then a
    // second time when the message closes.
    OnHide = nullptr;
    Hide();
    result->Show(MESSAGE_POSTED);
}

std::string RewardPopup::SavedImageDetail(const std::filesystem::path& p_savedImage)
{
    if (p_savedImage.empty())
        return {};
    std::string folder = p_savedImage.parent_path().string();
    try
    {
        std::string home = engine::AppDirs::Home().string();
        // Trailing slashes go so that the boundary test below works; a bare "/" is kept.
        while (home.size() > 1 && home.back() == '/')
            home.pop_back();
        // The prefix must end at a folder boundary. With home "/home/me", "/home/me/Pictures"
        // becomes "~/Pictures", but "/home/mercy" stays because an "r" follows the prefix.
        if (!home.empty() && folder.compare(0, home.size(), home) == 0 &&
            (folder.size() == home.size() || folder[home.size()] == '/'))
            folder = "~" + folder.substr(home.size());
    }
    catch (const std::exception&)
    {
        // No home folder to shorten: the full path says it as well.
    }
    return "In " + folder + " as " + p_savedImage.filename().string();
}

void RewardPopup::ShowResult(int p_messageId, std::string p_detail)
{
    if (PopupMultiMessage* result = m_shareResultPopup.Get())
        result->Show(p_messageId, std::move(p_detail));
    else
        OnTweetResultHide(); // nothing to close, so the buttons must come back now
}

void RewardPopup::OnTweetResultHide()
{
    SetButtonsEnabled(true);
}

void RewardPopup::SetButtonsEnabled(bool p_enabled)
{
    if (AnimButton* share = m_shareButton.Get())
        share->SetEnabled(p_enabled);
    if (AnimButton* ok = m_okButton.Get())
        ok->SetEnabled(p_enabled);
}

void RewardPopup::OnHideAnimEnded()
{
    // Reset before the base call, which runs OnHide: that callback may show this popup again for
    // the next reward, and a later reset would wipe the new character.
    m_character = CharacterId::None;
    Popup::OnHideAnimEnded();
}

std::filesystem::path RewardPopup::PrepareImage()
{
    RewardSharer& sharer = Sharer();
    // The sharer makes the image from the content it holds, so the shown reward is handed over
    // first.
    sharer.SetContent(Content());
    return sharer.PrepareImage();
}

void RewardPopup::DeleteTempImage()
{
    // Tests the member rather than calling Sharer(), which would create a sharer just to delete
    // nothing.
    if (m_sharer)
        m_sharer->DeleteTempImage();
}

std::string RewardPopup::PrepareMessage() const
{
    return ShareMessage::PrepareMessage(DisplayName(), m_rewardType);
}

std::vector<std::uint8_t> RewardPopup::EncodeRewardImage(const engine::Sprite& p_sprite)
{
    // The rect's pixels (whole pixels), written without alpha.
    engine::Image pixels = p_sprite.ReadPixels();
    return engine::EncodeToPNG(pixels, engine::PngFormat::Rgb24);
}

} // namespace game

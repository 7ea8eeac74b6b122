#pragma once
// The popup that presents an unlocked reward image (its title and thumbnail) with an OK and a
// share button. Sharing posts the thumbnail with the fixed message: through the share sheet
// when the Twitter application is installed, else through the client kit, whose outcome is
// reported in a small message popup. Both buttons are off while a share runs.
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/common/GameTypes.h"
#include "game/screens/AnimButton.h"
#include "game/screens/Popup.h"
#include "game/screens/PopupMultiMessage.h"
#include "game/social/RewardSharer.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace game
{

class RewardPopup : public Popup
{
  public:
    /// Messages of the share result popup, by index.
    static constexpr int MESSAGE_POSTED = 0;
    static constexpr int MESSAGE_CANCELLED = 1;
    static constexpr int MESSAGE_FAILED = 2;
    /// The desktop's outcome: the picture saved and the compose page opened in the browser.
    static constexpr int MESSAGE_HANDED_OFF = 3;
    /// The desktop saved the picture but could not open the compose page.
    static constexpr int MESSAGE_SAVED_ONLY = 4;

    /// The result message's detail line for a picture saved at p_savedImage: its folder (the
    /// home folder written "~") and file name.
    static std::string SavedImageDetail(const std::filesystem::path& p_savedImage);

    /// Registers "Share" (the share button's operation) beside the base popup's operations.
    RewardPopup();

    // Content. The result popup must not sit below this popup's object: it stays up after a
    // successful share has closed this one.
    void SetRewardText(engine::ui::Image* p_image) { m_rewardText = p_image; }
    void SetThumbnail(engine::ui::Image* p_image) { m_thumbnail = p_image; }
    void SetShareResultPopup(PopupMultiMessage* p_popup) { m_shareResultPopup = p_popup; }
    void SetShareButton(AnimButton* p_button) { m_shareButton = p_button; }
    void SetOkButton(AnimButton* p_button) { m_okButton = p_button; }
    PopupMultiMessage* ShareResultPopup() const { return m_shareResultPopup.Get(); }

    /// The sharer to use (tests give a scripted one). Without one, the first share takes the
    /// platform's share sheet and kit and the process-wide analytics wrapper.
    void SetSharer(std::unique_ptr<RewardSharer> p_sharer);

    using Popup::Show;
    /// Shows reward p_type (0 normal, 1 special) of p_character with the title and thumbnail
    /// of the current character's game info.
    void Show(CharacterId p_character, int p_type);
    /// Starts sharing the shown reward; the buttons stay off until the share is over. Platform
    /// outcomes arrive on the main thread and may come before Share returns.
    void Share();
    /// The share is over: both buttons work again.
    void OnTweetResultHide();
    /// Forgets the reward, then the base step (deactivate, run OnHide).
    void OnHideAnimEnded() override;

    /// Writes the thumbnail of the shown reward to the cache directory as "img" + tick count +
    /// ".png" and returns its full path; DeleteTempImage removes it. Throws when the thumbnail
    /// cannot be read or the file cannot be written.
    std::filesystem::path PrepareImage();
    void DeleteTempImage();
    /// The message of the shown reward, without hashtags.
    std::string PrepareMessage() const;
    /// File name of the temporary PNG; empty when there is none.
    std::string TempImageFilename() const { return m_sharer ? m_sharer->TempImageFilename() : std::string(); }

    CharacterId GetCharacter() const { return m_character; }
    int RewardType() const { return m_rewardType; }

    /// The sprite's rectangle of its texture as a 24-bit RGB PNG of exactly that size. The
    /// texture must be readable; throws std::logic_error otherwise.
    static std::vector<std::uint8_t> EncodeRewardImage(const engine::Sprite& p_sprite);

  private:
    RewardSharer& Sharer();
    std::string DisplayName() const;
    /// What the sharer needs for the shown reward.
    RewardShareContent Content() const;
    void OnKitRoad();
    void OnShareOutcome(ShareOutcome p_outcome);
    void OnTwitterShareSuccess();
    void ShowResult(int p_messageId, std::string p_detail = {});
    void SetButtonsEnabled(bool p_enabled);

    engine::Ref<engine::ui::Image> m_rewardText;
    engine::Ref<engine::ui::Image> m_thumbnail;
    engine::Ref<PopupMultiMessage> m_shareResultPopup;
    engine::Ref<AnimButton> m_shareButton;
    engine::Ref<AnimButton> m_okButton;
    CharacterId m_character = CharacterId::None;
    std::int32_t m_rewardType = 0;
    std::unique_ptr<RewardSharer> m_sharer;
};

} // namespace game

#include "content/social/SocialContent.h"

#include "content/kit/InnerBorder.h"
#include "content/kit/ScreenAnimators.h"
#include "content/kit/UiKit.h"
#include "engine/anim/Animator.h"
#include "engine/core/Engine.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/screens/AnimButton.h"
#include "game/screens/PopupMultiMessage.h"
#include "game/screens/RewardPopup.h"

#include <stdexcept>

namespace content
{

namespace
{

using engine::GameObject;
using engine::Transform;
using engine::Vec2;
namespace ui = engine::ui;

/// A hidden popup object under p_parent: canvas group, dimmer and the popup animator, which
/// scales the child "Frame".
GameObject& PopupObject(engine::Engine& p_engine, Transform& p_parent, const std::string& p_name)
{
    GameObject& object = AddStretched(p_engine, p_parent, p_name).GetGameObject();
    object.AddComponent<ui::CanvasGroup>();
    AddDimmer(p_engine, object.GetTransform());
    return object;
}

// The frame is 1200 x 900: the title on the ribbon (centre 46 px below the top), the picture
// below it at 4:3, the two buttons side by side under the picture.
constexpr Vec2 THUMBNAIL_SIZE{720.0f, 540.0f};
constexpr float THUMBNAIL_Y = 70.0f;
constexpr float BUTTONS_Y = -290.0f;

game::PopupMultiMessage& BuildShareResultPopup(engine::Engine& p_engine, Transform& p_parent)
{
    GameObject& object = PopupObject(p_engine, p_parent, "ShareResultPopup");
    // The small panel, enlarged so that the longest message (894 wide) keeps as much room
    // inside the dashed border as the line saying where a saved picture went.
    ui::Image& frame = AddImage(p_engine, object.GetTransform(), "Frame", "ui/panel_small", {}, {0.5f, 0.5f},
                                {1200.0f, 640.0f});
    frame.SetRaycastTarget(true);
    frame.GetGameObject().AddComponent<InnerBorder>().Set({700.0f, 460.0f}, PANEL_RIM);
    ui::Image& message =
        AddImage(p_engine, frame.GetTransform(), "Message", "ui/share_msg_posted", {0.0f, 130.0f});
    ui::Text& detail = AddText(p_engine, frame.GetTransform(), "Detail", "", {0.0f, 10.0f}, {900.0f, 90.0f},
                               34.0f, palette::INK);
    detail.GetGameObject().SetActive(false);

    auto& popup = object.AddComponent<game::PopupMultiMessage>();
    popup.SetMessageImage(&message);
    popup.SetDetailText(&detail);
    popup.SetMessageSprites(
        {ArtSprite(p_engine, "ui/share_msg_posted"), ArtSprite(p_engine, "ui/share_msg_cancelled"),
         ArtSprite(p_engine, "ui/share_msg_failed"), ArtSprite(p_engine, "ui/share_msg_saved"),
         ArtSprite(p_engine, "ui/share_msg_saved_only")});
    popup.SetAnimator(&AddUiAnimator(object, POPUP_CONTROLLER));

    game::AnimButton& ok =
        AddAnimButton(p_engine, frame.GetTransform(), "OkButton", "ui/button_wide_ok", {0.0f, -150.0f});
    BindClick(ok, object, "Hide");
    object.SetActive(false);
    return popup;
}

void BuildRewardPopup(GameObject& p_root)
{
    engine::Engine& engine = p_root.GetEngine();
    StretchRoot(p_root);

    GameObject& object = PopupObject(engine, p_root.GetTransform(), "Popup");
    // The popup animator scales "Frame"; the art inside it is smaller and lower than the results
    // window, so that the window's RESULTS ribbon stays clear above this popup's ribbon.
    ui::RectTransform& holder =
        AddRect(engine, object.GetTransform(), "Frame", {0.0f, -50.0f}, {1200.0f, 900.0f});
    ui::Image& frame = AddImage(engine, holder.GetTransform(), "Art", "ui/popup_reward", {});
    frame.SetRaycastTarget(true);
    frame.GetGameObject()
        .AddComponent<InnerBorder>()
        .Set({1200.0f, 900.0f}, PANEL_RIM)
        .AllowOverhang("Title");
    frame.GetTransform().SetLocalScale({0.86f, 0.86f, 1.0f});
    Transform& inside = frame.GetTransform();
    ui::Image& title = AddImage(engine, inside, "Title", "ui/reward_title_normal", {0.0f, 404.0f});
    // The longer title ("Special picture!", 652 wide) stays on the 620-wide ribbon.
    title.GetTransform().SetLocalScale({0.85f, 0.85f, 1.0f});
    ui::Image& thumbnail =
        AddImage(engine, inside, "Thumbnail", "", {0.0f, THUMBNAIL_Y}, {0.5f, 0.5f}, THUMBNAIL_SIZE);
    thumbnail.SetPreserveAspect(true);

    game::AnimButton& share =
        AddAnimButton(engine, inside, "ShareButton", "ui/button_wide_share", {-220.0f, BUTTONS_Y});
    game::AnimButton& ok =
        AddAnimButton(engine, inside, "OkButton", "ui/button_wide_ok", {220.0f, BUTTONS_Y});

    auto& popup = object.AddComponent<game::RewardPopup>();
    popup.SetRewardText(&title);
    popup.SetThumbnail(&thumbnail);
    popup.SetShareButton(&share);
    popup.SetOkButton(&ok);
    popup.SetAnimator(&AddUiAnimator(object, POPUP_CONTROLLER));
    BindClick(share, object, "Share");
    BindClick(ok, object, "Hide");
    object.SetActive(false);

    // A sibling drawn above: it stays up after a successful share has closed the reward popup.
    popup.SetShareResultPopup(&BuildShareResultPopup(engine, p_root.GetTransform()));
}

} // namespace

void RegisterSocialContent(engine::Engine& p_engine)
{
    p_engine.GetResources().RegisterTemplate(SOCIAL_REWARD_POPUP_TEMPLATE, BuildRewardPopup);
}

game::RewardPopup& AddRewardPopup(engine::GameObject& p_parent)
{
    GameObject& root =
        p_parent.GetEngine().Instantiate(SOCIAL_REWARD_POPUP_TEMPLATE, &p_parent.GetTransform(), false);
    auto* popup = root.GetComponentInChildren<game::RewardPopup>(true);
    if (popup == nullptr)
        throw std::logic_error(std::string(SOCIAL_REWARD_POPUP_TEMPLATE) + " has no reward popup");
    return *popup;
}

} // namespace content

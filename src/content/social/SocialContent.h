#pragma once
// The sharing content: the reward popup ("Social/RewardPopup") with its share-result message
// popup, built from the art in assets/art/ui.
namespace engine
{
class Engine;
class GameObject;
} // namespace engine

namespace game
{
class RewardPopup;
} // namespace game

namespace content
{

inline constexpr const char* SOCIAL_REWARD_POPUP_TEMPLATE = "Social/RewardPopup";

/// Registers the sharing templates with the engine's resources.
void RegisterSocialContent(engine::Engine& p_engine);

/// Instantiates "Social/RewardPopup" as the last child of p_parent (a stretched UI object) and
/// returns its popup. The root holds the reward popup and, drawn above it, its result message;
/// both start hidden.
game::RewardPopup& AddRewardPopup(engine::GameObject& p_parent);

} // namespace content

#pragma once
// Hands the automatic player's finger to the game: headless straight into the input queue, in
// the window as the platform's own touch events, so that both go the way a player's finger goes.
#include "game/autoplay/TouchAction.h"

#include <vector>

namespace engine
{
class Input;
class Window;
} // namespace engine

namespace app
{

/// The platform id of the automatic player's finger.
constexpr long long AUTOPLAY_FINGER = 1;

void InjectTouches(engine::Input& p_input, const std::vector<game::TouchAction>& p_actions);
/// Queues SDL finger events for the window's next frame.
void PushTouchEvents(engine::Window& p_window, const std::vector<game::TouchAction>& p_actions);

} // namespace app

/*
 * Translates the automatic player's touch actions into finger input, in list order and under one
 * finger id. One function calls the input subsystem directly; the other queues the same phases on
 * the window.
 */
#include "app/TouchFeed.h"

#include "engine/input/Input.h"
#include "engine/render/Window.h"

namespace app
{

void InjectTouches(engine::Input& p_input, const std::vector<game::TouchAction>& p_actions)
{
    for (const game::TouchAction& action : p_actions)
    {
        switch (action.phase)
        {
        case game::TouchAction::Phase::Down:
            p_input.InjectFingerDown(AUTOPLAY_FINGER, action.screen);
            break;
        case game::TouchAction::Phase::Move:
            p_input.InjectFingerMove(AUTOPLAY_FINGER, action.screen);
            break;
        case game::TouchAction::Phase::Up:
            p_input.InjectFingerUp(AUTOPLAY_FINGER, action.screen);
            break;
        }
    }
}

void PushTouchEvents(engine::Window& p_window, const std::vector<game::TouchAction>& p_actions)
{
    for (const game::TouchAction& action : p_actions)
    {
        // Whatever is neither Down nor Up goes out as Move, whereas the switch in InjectTouches
        // ignores a phase it does not list.
        engine::TouchEventKind kind =
            action.phase == game::TouchAction::Phase::Down ? engine::TouchEventKind::Down
            : action.phase == game::TouchAction::Phase::Up ? engine::TouchEventKind::Up
                                                           : engine::TouchEventKind::Move;
        p_window.QueueTouchEvent(kind, AUTOPLAY_FINGER, action.screen);
    }
}

} // namespace app

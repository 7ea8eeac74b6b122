/*
 * Answers each pointer question from touch 0 while there are touches, and from mouse button 0
 * otherwise. The mouse is not consulted during a touch, so one press is not read from both.
 */
#include "game/screens/PrimaryPointer.h"

#include "engine/input/Input.h"

namespace game
{

bool PrimaryPointer::WentDown(const engine::Input& p_input)
{
    if (p_input.TouchCount() > 0)
        return p_input.GetTouch(0).phase == engine::TouchPhase::Began;
    return p_input.GetMouseButtonDown(0);
}

bool PrimaryPointer::WasReleased(const engine::Input& p_input)
{
    // A cancelled touch does not count as a release, although IsHeld turns false for it too.
    if (p_input.TouchCount() > 0)
        return p_input.GetTouch(0).phase == engine::TouchPhase::Ended;
    return p_input.GetMouseButtonUp(0);
}

bool PrimaryPointer::IsHeld(const engine::Input& p_input)
{
    if (p_input.TouchCount() > 0)
    {
        engine::TouchPhase phase = p_input.GetTouch(0).phase;
        return phase != engine::TouchPhase::Ended && phase != engine::TouchPhase::Canceled;
    }
    return p_input.GetMouseButton(0);
}

engine::Vec2 PrimaryPointer::Position(const engine::Input& p_input)
{
    if (p_input.TouchCount() > 0)
        return p_input.GetTouch(0).position;
    return p_input.MousePosition();
}

} // namespace game

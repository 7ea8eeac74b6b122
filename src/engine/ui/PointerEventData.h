#pragma once
// What the UI event dispatcher tells a handler about the pointer (touch 0 or the mouse).
// Positions are screen pixels, origin at the bottom-left, y up (as the render module and input report them).
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine::ui
{

struct PointerEventData
{
    int pointerId = 0;
    Vec2 position;
    /// Movement since the previous frame.
    Vec2 delta;
    Vec2 pressPosition;
    /// Wheel movement this frame; y > 0 is away from the user (scroll up).
    Vec2 scrollDelta;
    /// The topmost raycast target under the pointer now.
    Ref<GameObject> currentRaycast;
    /// The object whose handlers received the pointer-down (nullptr when none did).
    Ref<GameObject> pointerPress;
    /// The raycast target that was under the pointer when it went down.
    Ref<GameObject> rawPointerPress;
    /// The object that receives drag events for this press.
    Ref<GameObject> pointerDrag;
    /// The deepest object the pointer is over (enter/exit are tracked for its chain).
    Ref<GameObject> pointerEnter;
    bool eligibleForClick = false;
    bool dragging = false;
    bool pressed = false;
};

} // namespace engine::ui

#pragma once
// One raw input event as the platform (or a test, a replay, an automatic player) reports it.
// Events are queued and applied at the start of the next frame.
#include "engine/core/Math.h"
#include "engine/input/KeyCode.h"

#include <cstdint>

namespace engine
{

struct InputEvent
{
    enum class Type
    {
        FingerDown,
        FingerMove,
        FingerUp,
        FingerCancel,
        MouseButtonDown,
        MouseButtonUp,
        MouseMove,
        MouseWheel,
        KeyDown,
        KeyUp,
        /// Focus lost: every touch is canceled, every button and key released.
        CancelAll
    };

    Type type = Type::MouseMove;
    /// Platform finger id (any value; the game sees small fingerIds).
    std::int64_t finger = 0;
    /// Screen pixels, origin bottom-left (fingers and mouse).
    Vec2 position;
    /// 0 left, 1 right, 2 middle.
    int button = 0;
    KeyCode key = KeyCode::None;
    /// Wheel steps, y positive away from the user.
    Vec2 wheel;
    /// Made up by the platform from another device's event (a mouse event SDL made from a touch,
    /// or a touch made from the mouse). Dropped, so nothing is seen twice.
    bool synthesized = false;

    bool operator==(const InputEvent&) const = default;
};

} // namespace engine

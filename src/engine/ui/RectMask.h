#pragma once
// Clips everything below its object to its rectangle, for drawing and for the pointer
// (a scroll view's viewport). The clip is the screen-aligned box around the rectangle.
#include "engine/core/Component.h"

namespace engine::ui
{

class RectMask final : public Component
{
};

} // namespace engine::ui

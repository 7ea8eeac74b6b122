#pragma once
// The action screen's view. The engine camera rides on a child of the camera object that
// follows the lead, ahead of it, so that places needing a line come on screen early enough to
// draw one; its bottom edge stays just under the floor, and a screen narrower than 16:9 sees as
// far ahead as a wide one by seeing more sky.
#include "engine/core/Component.h"

namespace content
{

class ActionView : public engine::Component
{
public:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    /// Sizes the camera on this object for its screen's shape and places it under the parent.
    void Fit();
};

} // namespace content

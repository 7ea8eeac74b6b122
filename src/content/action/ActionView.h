#pragma once
// The action screen's view: sizes the engine camera on the object the follow moves so that
// every screen shape sees the same width of the level (ActionContent.h).
#include "engine/core/Component.h"

namespace content
{

class ActionView : public engine::Component
{
  public:
    void Start() override { Fit(); }
    void LateUpdate() override { Fit(); }

    /// Sizes the camera on this object for its screen's shape.
    void Fit();
};

} // namespace content

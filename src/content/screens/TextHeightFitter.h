#pragma once
// Keeps a text's rectangle as tall as its laid-out lines, so a scroll view knows how far the
// text reaches.
#include "engine/core/Component.h"

namespace content
{

class TextHeightFitter : public engine::Component
{
public:
    void LateUpdate() override;
};

} // namespace content

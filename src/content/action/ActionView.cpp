/*
 * Keeps the visible width steady across screen shapes by deriving the camera's half height from
 * its aspect.
 */
#include "content/action/ActionView.h"

#include "content/action/ActionContent.h"
#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

#include <algorithm>

namespace content
{

void ActionView::Fit()
{
    auto* camera = GetComponent<engine::Camera>();
    if (camera == nullptr)
        return;
    float aspect = camera->Aspect();
    float size = ACTION_VIEW_HALF_WIDTH * 9.0f / 16.0f;
    // At 16:9 this gives about 15.47; beyond an aspect of about 2.68 the lower limit holds.
    if (aspect > 0.0f)
        size = std::clamp(ACTION_VIEW_HALF_WIDTH / aspect, ACTION_VIEW_MIN_HALF_HEIGHT,
                          ACTION_VIEW_MAX_HALF_HEIGHT);
    if (camera->OrthographicSize() != size)
        camera->SetOrthographicSize(size);
}

} // namespace content

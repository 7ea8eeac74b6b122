/*
 * Ties a drawable to its RectTransform and nearest canvas, and by default takes a pointer hit
 * anywhere in the rectangle.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui
{

void Graphic::Awake()
{
    if (GetComponent<RectTransform>() == nullptr)
        GetGameObject().AddComponent<RectTransform>();
}

RectTransform& Graphic::GetRectTransform() const
{
    auto* rect = GetComponent<RectTransform>();
    // Also added on demand, so callers that come before Awake still get a valid reference.
    if (rect == nullptr)
        rect = &GetGameObject().AddComponent<RectTransform>();
    return *rect;
}

Canvas* Graphic::GetCanvas() const
{
    return GetComponentInParent<Canvas>();
}

bool Graphic::HitTest(Vec2 p_localPoint) const
{
    return GetRectTransform().GetRect().Contains(p_localPoint);
}

} // namespace engine::ui

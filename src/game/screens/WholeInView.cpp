#include "game/screens/WholeInView.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

namespace game
{

namespace
{
constexpr float AT_REST_SPEED = 5.0f; // canvas units a second
constexpr float EASE_RATE = 10.0f;    // of the remaining distance, per second

struct Span
{
    float min[2];
    float max[2];
    bool mustShow;
};

// The least shift along p_axis (within p_low..p_high) after which no span is cut by the view.
float BestShift(const std::vector<Span>& p_spans, const Span& p_view, int p_axis, float p_low, float p_high)
{
    const int other = 1 - p_axis;
    std::vector<float> candidates{0.0f};
    for (const Span& s : p_spans)
    {
        float l = p_view.min[p_axis], r = p_view.max[p_axis];
        candidates.insert(candidates.end(), {l - s.min[p_axis], r - s.max[p_axis]});
        if (!s.mustShow)
            candidates.insert(candidates.end(), {l - s.max[p_axis], r - s.min[p_axis]});
    }
    std::sort(candidates.begin(), candidates.end(),
              [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    for (float shift : candidates)
    {
        if (shift < p_low - 0.01f || shift > p_high + 0.01f)
            continue;
        bool sound =
            std::all_of(p_spans.begin(), p_spans.end(),
                        [&](const Span& s)
                        {
                            if (s.max[other] <= p_view.min[other] || s.min[other] >= p_view.max[other])
                                return true; // out of view the other way: nothing of it shows
                            float a = s.min[p_axis] + shift, b = s.max[p_axis] + shift;
                            bool inside = a >= p_view.min[p_axis] - 0.5f && b <= p_view.max[p_axis] + 0.5f;
                            bool outside = b <= p_view.min[p_axis] + 0.5f || a >= p_view.max[p_axis] - 0.5f;
                            return inside || (!s.mustShow && outside);
                        });
        if (sound)
            return shift;
    }
    return 0.0f;
}
} // namespace

void WholeInView::AddItem(engine::ui::RectTransform* p_item, bool p_mustShow, float p_reachUp)
{
    m_items.push_back({p_item, p_mustShow, p_reachUp});
}

void WholeInView::LateUpdate()
{
    engine::ui::ScrollRect* scroll = m_scroll.Get();
    if (scroll == nullptr || !scroll->IsEnabled() || scroll->IsHeld())
        return; // a view held still, or in the player's hand
    engine::ui::RectTransform* viewport = scroll->GetViewport();
    engine::ui::RectTransform* content = scroll->GetContent();
    if (viewport == nullptr || content == nullptr)
        return;
    engine::Vec2 velocity = scroll->GetVelocity();
    if (std::fabs(velocity.x) > AT_REST_SPEED || std::fabs(velocity.y) > AT_REST_SPEED)
        return;

    // Everything in the viewport's own units.
    engine::Rect viewRect = viewport->GetRect();
    Span view{{viewRect.x, viewRect.y}, {viewRect.XMax(), viewRect.YMax()}, false};
    const engine::Transform& viewTransform = viewport->GetTransform();
    std::vector<Span> spans;
    for (const Item& item : m_items)
    {
        engine::ui::RectTransform* rect = item.rect.Get();
        if (rect == nullptr || !rect->GetGameObject().ActiveInHierarchy())
            continue;
        engine::Rect local = rect->GetRect();
        local.height += item.reachUp;
        Span span{{1e9f, 1e9f}, {-1e9f, -1e9f}, item.mustShow};
        for (engine::Vec2 corner : {engine::Vec2{local.x, local.y}, engine::Vec2{local.XMax(), local.YMax()},
                                    engine::Vec2{local.x, local.YMax()}, engine::Vec2{local.XMax(), local.y}})
        {
            engine::Vec3 world = rect->GetTransform().TransformPoint({corner.x, corner.y, 0.0f});
            engine::Vec3 inView = viewTransform.InverseTransformPoint(world);
            span.min[0] = std::min(span.min[0], inView.x);
            span.min[1] = std::min(span.min[1], inView.y);
            span.max[0] = std::max(span.max[0], inView.x);
            span.max[1] = std::max(span.max[1], inView.y);
        }
        spans.push_back(span);
    }
    if (spans.empty())
        return;

    // How far the content may go: it never uncovers the view (a content smaller than the view
    // stays where it is along that axis).
    engine::Vec2 position = content->AnchoredPosition();
    engine::Vec2 spare = content->Size() - viewport->Size();
    const float minX = std::min(0.0f, -spare.x), maxY = std::max(0.0f, spare.y);
    if (position.x > 0.5f || position.x < minX - 0.5f || position.y < -0.5f || position.y > maxY + 0.5f)
        return; // pulled past its end: the view's own spring brings it back first
    float lowX = minX - position.x, highX = -position.x;
    float lowY = -position.y, highY = maxY - position.y;
    if (!scroll->IsHorizontal() || spare.x <= 0.0f)
        lowX = highX = 0.0f;
    if (!scroll->IsVertical() || spare.y <= 0.0f)
        lowY = highY = 0.0f;

    float dy = BestShift(spans, view, 1, lowY, highY);
    for (Span& span : spans)
        span.min[1] += dy, span.max[1] += dy;
    float dx = BestShift(spans, view, 0, lowX, highX);
    if (std::fabs(dx) < 0.25f && std::fabs(dy) < 0.25f)
        return;
    float step = std::min(1.0f, GetEngine().GetTime().UnscaledDeltaTime() * EASE_RATE);
    // The last small step lands exactly, so that the view comes to rest.
    if (std::fabs(dx) < 1.0f && std::fabs(dy) < 1.0f)
        step = 1.0f;
    content->SetAnchoredPosition({position.x + dx * step, position.y + dy * step});
}

} // namespace game

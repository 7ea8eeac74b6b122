/*
 * Keeps the lists of canvases and event systems and runs the per-frame UI work on them. PollInput
 * lays out the root canvases, then hands one pointer sample to the current event system.
 * DrawCanvas lays out a single canvas and draws its graphics. Drawing and Raycast share Collect,
 * which flattens the object tree into items in paint order with their clip boxes; Raycast reads
 * them backwards, so what is painted last is hit first.
 */
#include "engine/ui/UiSystem.h"

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRenderer.h"

#include <algorithm>

namespace engine::ui
{

namespace
{
Rect Intersect(Rect a, Rect b)
{
    // Boxes that do not overlap give a zero size, not a negative one: spans 0..10 and 20..30 give
    // x 20 and width 0. DrawCanvas skips such items.
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}
} // namespace

UiSystem::UiSystem(Engine& p_engine) : Subsystem(p_engine)
{
    // Input must poll before us each frame; subsystems poll in creation order.
    m_engine.GetSubsystem<Input>();
}

PointerInput UiSystem::PointerFromInput() const
{
    const Input& input = m_engine.GetSubsystem<Input>();
    PointerInput pointer;
    pointer.scroll = input.MouseScrollDelta();
    if (input.TouchCount() > 0)
    {
        const Touch& touch = input.GetTouch(0);
        pointer.position = touch.position;
        // A touch that has ended or been cancelled can still be reported, so having a touch does
        // not by itself mean pressed.
        pointer.pressed = touch.phase != TouchPhase::Ended && touch.phase != TouchPhase::Canceled;
        pointer.canceled = touch.phase == TouchPhase::Canceled;
        pointer.began = touch.phase == TouchPhase::Began;
    }
    else
    {
        pointer.position = input.MousePosition();
    }
    return pointer;
}

UiSystem::~UiSystem() = default;

void UiSystem::RegisterCanvas(Canvas& p_canvas)
{
    // Registering twice has no effect; a duplicate entry would make RootCanvases return the canvas
    // twice.
    for (const auto& ref : m_canvases)
        if (ref.Get() == &p_canvas)
            return;
    m_canvases.emplace_back(&p_canvas);
}

void UiSystem::UnregisterCanvas(Canvas& p_canvas)
{
    // Also drops entries whose canvas no longer exists.
    std::erase_if(m_canvases, [&](const Ref<Canvas>& ref) { return ref.Get() == &p_canvas || !ref; });
}

std::vector<Canvas*> UiSystem::RootCanvases() const
{
    std::vector<Canvas*> roots;
    for (const auto& ref : m_canvases)
        if (Canvas* canvas = ref.Get();
            canvas != nullptr && canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
            roots.push_back(canvas);
    // Stable, so canvases with equal order stay in registration order: A, B, C with orders 0, 5, 0
    // come out as A, C, B, and Raycast tries B first.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b)
                     { return a->GetSortingOrder() < b->GetSortingOrder(); });
    return roots;
}

Vec2 UiSystem::ScreenSize() const
{
    if (m_screenSize)
        return *m_screenSize;
    return m_engine.GetSubsystem<RenderSystem>().ScreenSize();
}

Rect UiSystem::PixelRectFor(const Canvas& p_canvas) const
{
    if (p_canvas.GetRenderMode() == CanvasRenderMode::ScreenSpaceCamera)
        if (Camera* camera = p_canvas.GetWorldCamera(); camera != nullptr && camera->IsActiveAndEnabled())
        {
            Rect pixels = camera->PixelRect();
            if (m_screenSize)
            {
                // The camera measures the render target; follow an explicit screen size instead.
                Vec2 target = m_engine.GetSubsystem<RenderSystem>().ScreenSize();
                // Scales the camera's box by the ratio of the two sizes: x 400 and width 400 on a
                // target 800 wide become 800 and 800 for a screen size of 1600.
                pixels = {pixels.x / target.x * m_screenSize->x, pixels.y / target.y * m_screenSize->y,
                          pixels.width / target.x * m_screenSize->x,
                          pixels.height / target.y * m_screenSize->y};
            }
            return pixels;
        }
    Vec2 screen = ScreenSize();
    return {0.0f, 0.0f, screen.x, screen.y};
}

EventSystem* UiSystem::CurrentEventSystem() const
{
    // Searched from the back, where PromoteEventSystem puts its argument, so the one promoted last
    // wins. Those waiting to be destroyed are passed over.
    for (auto it = m_eventSystems.rbegin(); it != m_eventSystems.rend(); ++it)
        if (EventSystem* system = it->Get(); system != nullptr && !system->GetGameObject().IsDestroyPending())
            return system;
    return nullptr;
}

void UiSystem::AddEventSystem(EventSystem& p_system)
{
    for (const auto& ref : m_eventSystems)
        if (ref.Get() == &p_system)
            return;
    // Not yet enabled: behind every enabled one, ahead of none.
    m_eventSystems.emplace(m_eventSystems.begin(), &p_system);
}

void UiSystem::PromoteEventSystem(EventSystem& p_system)
{
    // Removed before being appended, so an event system already listed moves to the back instead
    // of appearing twice.
    std::erase_if(m_eventSystems,
                  [&](const Ref<EventSystem>& ref) { return ref.Get() == &p_system || !ref; });
    m_eventSystems.emplace_back(&p_system);
}

void UiSystem::RemoveEventSystem(EventSystem& p_system)
{
    std::erase_if(m_eventSystems,
                  [&](const Ref<EventSystem>& ref) { return ref.Get() == &p_system || !ref; });
}

bool UiSystem::IsPointerOverUi() const
{
    EventSystem* current = CurrentEventSystem();
    return current != nullptr && current->IsPointerOverGameObject();
}

void UiSystem::UpdateLayout()
{
    for (Canvas* canvas : RootCanvases())
        canvas->UpdateLayout(PixelRectFor(*canvas));
}

void UiSystem::Collect(GameObject& p_object, const Canvas& p_canvas, std::vector<Item>& p_items,
                       bool p_clipped, Rect p_clip) const
{
    if (!p_object.ActiveInHierarchy())
        return;
    // Masks are read before the graphics, so a mask also clips graphics on its own object. The
    // clip is passed by value: it narrows on the way down to the children and does not leak to
    // siblings.
    for (RectMask* mask : p_object.GetComponents<RectMask>())
    {
        auto* rect = p_object.GetComponent<RectTransform>();
        if (mask->IsEnabled() && rect != nullptr)
        {
            Rect box = p_canvas.ScreenRectOf(*rect);
            p_clip = p_clipped ? Intersect(p_clip, box) : box;
            p_clipped = true;
        }
    }
    // A parent's graphics are added before its children's, so children paint over it.
    for (Graphic* graphic : p_object.GetComponents<Graphic>())
        if (graphic->IsEnabled())
            p_items.push_back({graphic, p_clipped, p_clip});
    // A copy: nothing here changes the tree, but drawing code may (texts re-rendering).
    std::vector<Transform*> children = p_object.GetTransform().Children();
    for (Transform* child : children)
        Collect(child->GetGameObject(), p_canvas, p_items, p_clipped, p_clip);
}

GameObject* UiSystem::Raycast(Vec2 p_screen) const
{
    // Uses the rects from the latest layout; nothing is laid out here.
    std::vector<Canvas*> roots = RootCanvases();
    for (auto canvas = roots.rbegin(); canvas != roots.rend(); ++canvas)
    {
        std::vector<Item> items;
        Collect((*canvas)->GetGameObject(), **canvas, items, false, {});
        for (auto item = items.rbegin(); item != items.rend(); ++item)
        {
            Graphic& graphic = *item->graphic;
            if (!graphic.IsRaycastTarget())
                continue;
            // A graphic is not hit where a mask hides it, and the search goes on to what lies
            // beneath.
            if (item->clipped && !item->clip.Contains(p_screen))
                continue;
            if (!CanvasGroup::AllowsRaycasts(graphic.GetGameObject()))
                continue;
            Vec2 local = Canvas::ScreenToLocalPoint(graphic.GetRectTransform(), p_screen);
            if (graphic.HitTest(local))
                return &graphic.GetGameObject();
        }
    }
    return nullptr;
}

void UiSystem::PollInput()
{
    UpdateLayout(); // the pointer is matched against this frame's screen size
    EventSystem* current = CurrentEventSystem();
    if (current == nullptr || !current->IsActiveAndEnabled())
        return;
    // A dispatcher taking over (its predecessor went with its scene, or a newer one came)
    // starts from the pointer as its predecessor left it.
    if (m_hasProcessed && m_lastProcessed.Get() != current)
        current->TakeOver(m_lastPointerPressed);
    // The separate flag is needed because a null reference can mean either that nothing has
    // processed yet or that the predecessor is gone; only the second calls for TakeOver.
    m_lastProcessed = current;
    m_hasProcessed = true;
    PointerInput pointer = m_pointerSource ? m_pointerSource() : PointerFromInput();
    // Updated only after the takeover check, which needs the pressed state from the previous
    // processed sample.
    m_lastPointerPressed = pointer.pressed;
    current->Process(pointer);
}

void UiSystem::DrawCanvas(Canvas& p_canvas, Graphics& p_graphics)
{
    // Laid out again here, so drawing does not depend on the layout PollInput made earlier.
    p_canvas.UpdateLayout(PixelRectFor(p_canvas));
    std::vector<Item> items;
    Collect(p_canvas.GetGameObject(), p_canvas, items, false, {});
    UiRenderer renderer(p_graphics, p_canvas);
    bool clipping = false;
    for (const Item& item : items)
    {
        if (item.clipped && (item.clip.width <= 0.0f || item.clip.height <= 0.0f))
            continue; // masked away entirely
        // The clip persists in the renderer between items. It is set for each clipped item and
        // lifted once when an unclipped one follows; runs of unclipped items make no calls.
        if (item.clipped || clipping)
            renderer.SetClip(item.clipped ? std::optional<Rect>(item.clip) : std::nullopt);
        clipping = item.clipped;
        renderer.SetAlpha(CanvasGroup::EffectiveAlpha(item.graphic->GetGameObject()));
        Graphic* graphic = item.graphic;
        m_engine.Guard("UI draw", [&] { graphic->Draw(renderer); });
    }
    // Lifts a clip left by the last item, which would otherwise still apply to whatever is drawn
    // next through the same Graphics.
    if (clipping)
        renderer.SetClip(std::nullopt);
}

} // namespace engine::ui

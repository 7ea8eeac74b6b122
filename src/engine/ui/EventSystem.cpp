#include "engine/ui/EventSystem.h"

#include "engine/core/Engine.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>

namespace engine::ui
{

namespace
{
// Components of p_object implementing T that may receive events now.
template <typename T> std::vector<Ref<Component>> HandlersOn(GameObject& p_object)
{
    // The handlers are collected before any is called, so a callback that adds or removes
    // components cannot disturb the iteration.
    std::vector<Ref<Component>> handlers;
    if (!p_object.ActiveInHierarchy() || p_object.IsDestroyPending())
        return handlers;
    for (const auto& component : p_object.Components())
        if (dynamic_cast<T*>(component.get()) != nullptr && component->IsEnabled())
            handlers.emplace_back(component.get());
    return handlers;
}

/// The nearest object from p_start upwards with a handler of type T, or nullptr.
template <typename T> GameObject* FindHandler(GameObject* p_start)
{
    for (Transform* t = p_start != nullptr ? &p_start->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        if (!HandlersOn<T>(t->GetGameObject()).empty())
            return &t->GetGameObject();
    return nullptr;
}

/// Calls p_call on every handler of type T on p_object; false when it has none.
template <typename T, typename F> bool Execute(GameObject* p_object, F&& p_call)
{
    if (p_object == nullptr)
        return false;
    std::vector<Ref<Component>> handlers = HandlersOn<T>(*p_object);
    for (const auto& ref : handlers)
    {
        // Checked again for each handler, because an earlier one in the list may have destroyed or
        // disabled this component.
        Component* component = ref.Get();
        if (component == nullptr || !component->IsActiveAndEnabled())
            continue;
        T* handler = dynamic_cast<T*>(component);
        component->GetEngine().Guard("UI event", [&] { p_call(*handler); });
    }
    // Tells whether handlers were found, even if all of them were skipped in the loop.
    return !handlers.empty();
}

/// Sends to the nearest handler above p_start; returns the object that handled it.
template <typename T, typename F> GameObject* ExecuteHierarchy(GameObject* p_start, F&& p_call)
{
    // The search includes p_start itself. Without a handler target is null, Execute does nothing,
    // and the caller gets nullptr.
    GameObject* target = FindHandler<T>(p_start);
    Execute<T>(target, p_call);
    return target;
}
} // namespace

EventSystem* EventSystem::Current(Engine& p_engine)
{
    auto* ui = p_engine.FindSubsystem<UiSystem>();
    return ui != nullptr ? ui->CurrentEventSystem() : nullptr;
}

void EventSystem::Awake()
{
    GetEngine().GetSubsystem<UiSystem>().AddEventSystem(*this);
}

void EventSystem::OnEnable()
{
    GetEngine().GetSubsystem<UiSystem>().PromoteEventSystem(*this);
    // Forgetting the last position makes the first delta after enabling zero instead of a jump
    // from the old place.
    m_hasPosition = false;
}

void EventSystem::OnDestroy()
{
    if (auto* ui = GetEngine().FindSubsystem<UiSystem>())
        ui->RemoveEventSystem(*this);
}

void EventSystem::OnDisable()
{
    // Whatever the pointer does while we are off must not turn into events later.
    m_resetPending = true;
    m_data.currentRaycast.Reset();
}

bool EventSystem::IsPointerOverGameObject() const
{
    return IsActiveAndEnabled() && m_data.currentRaycast.Get() != nullptr;
}

void EventSystem::DropStalePress()
{
    // A press that was under way when we were switched off ends without a click.
    if (GameObject* press = m_data.pointerPress.Get())
        Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
    if (m_data.dragging)
        if (GameObject* drag = m_data.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(m_data); });
    // The press fields are cleared after this, so the up, end-drag and exit handlers still see the
    // press they belong to.
    UpdateHover(nullptr);
    m_data.pointerPress.Reset();
    m_data.rawPointerPress.Reset();
    m_data.pointerDrag.Reset();
    m_data.dragging = false;
    m_data.eligibleForClick = false;
    m_data.pressed = false;
}

void EventSystem::UpdateHover(GameObject* p_target)
{
    if (p_target == m_data.pointerEnter.Get() && (p_target != nullptr || m_hovered.empty()))
        return;
    // Objects that stay hovered (the common ancestors) get neither exit nor enter.
    std::vector<GameObject*> chain;
    for (Transform* t = p_target != nullptr ? &p_target->GetTransform() : nullptr; t != nullptr;
         t = t->Parent())
        chain.push_back(&t->GetGameObject());
    std::vector<Ref<GameObject>> old = m_hovered;
    m_hovered.clear();
    for (const auto& ref : old)
    {
        GameObject* object = ref.Get();
        if (object == nullptr)
            continue;
        if (std::find(chain.begin(), chain.end(), object) != chain.end())
            continue;
        Execute<IPointerExitHandler>(object, [&](IPointerExitHandler& h) { h.OnPointerExit(m_data); });
    }
    m_data.pointerEnter = p_target;
    for (GameObject* object : chain)
    {
        bool wasHovered =
            std::any_of(old.begin(), old.end(), [&](const Ref<GameObject>& r) { return r.Get() == object; });
        if (!wasHovered)
            Execute<IPointerEnterHandler>(object, [&](IPointerEnterHandler& h) { h.OnPointerEnter(m_data); });
        m_hovered.emplace_back(object);
    }
}

void EventSystem::Process(const PointerInput& p_input)
{
    if (m_resetPending)
    {
        m_resetPending = false;
        DropStalePress();
        // A finger already down is not a new press; one that touches down in this very frame is.
        m_wasPressed = !p_input.began && m_takeOverPressed.value_or(p_input.pressed);
        m_takeOverPressed.reset();
        m_hasPosition = false;
    }
    UiSystem& ui = GetEngine().GetSubsystem<UiSystem>();
    GameObject* hit = ui.Raycast(p_input.position);

    m_data.delta = m_hasPosition ? p_input.position - m_lastPosition : Vec2{};
    m_data.position = p_input.position;
    m_data.scrollDelta = p_input.scroll;
    m_data.currentRaycast = hit;
    m_lastPosition = p_input.position;
    m_hasPosition = true;

    bool pressedNow = p_input.pressed && !m_wasPressed;
    bool releasedNow = !p_input.pressed && m_wasPressed;
    m_wasPressed = p_input.pressed;

    if (pressedNow)
        Press(p_input, hit);
    else if (p_input.pressed)
        Hold(p_input, hit);
    else if (releasedNow)
        Release(p_input);

    if (p_input.scroll.SqrLength() > 0.0f)
        ExecuteHierarchy<IScrollHandler>(hit, [&](IScrollHandler& h) { h.OnScroll(m_data); });
}

// The pointer went down this frame: hover, the press and the drag it may start.
void EventSystem::Press(const PointerInput& p_input, GameObject* p_hit)
{
    m_data.pressed = true;
    m_data.pressPosition = p_input.position;
    m_data.delta = {};
    m_data.eligibleForClick = true;
    m_data.dragging = false;
    UpdateHover(p_hit);
    GameObject* press = ExecuteHierarchy<IPointerDownHandler>(p_hit, [&](IPointerDownHandler& h)
                                                              { h.OnPointerDown(m_data); });
    if (press == nullptr)
        press = FindHandler<IPointerClickHandler>(p_hit);
    m_data.pointerPress = press;
    m_data.rawPointerPress = p_hit;
    GameObject* drag = FindHandler<IDragHandler>(p_hit);
    m_data.pointerDrag = drag;
    Execute<IInitializePotentialDragHandler>(drag, [&](IInitializePotentialDragHandler& h)
                                             { h.OnInitializePotentialDrag(m_data); });
}

// The pointer stays down: hover, a drag that begins past the threshold, and the drag's moves.
void EventSystem::Hold(const PointerInput& p_input, GameObject* p_hit)
{
    UpdateHover(p_hit);
    GameObject* drag = m_data.pointerDrag.Get();
    if (drag != nullptr && !m_data.dragging &&
        Vec2::Distance(p_input.position, m_data.pressPosition) >= m_dragThreshold)
    {
        Execute<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(m_data); });
        m_data.dragging = true;
        // A drag taken by another object than the pressed one cancels the press.
        if (GameObject* press = m_data.pointerPress.Get(); press != nullptr && press != drag)
        {
            Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
            m_data.eligibleForClick = false;
            m_data.pointerPress.Reset();
            m_data.rawPointerPress.Reset();
        }
    }
    if (m_data.dragging && m_data.delta.SqrLength() > 0.0f)
        if (GameObject* dragNow = m_data.pointerDrag.Get())
            Execute<IDragHandler>(dragNow, [&](IDragHandler& h) { h.OnDrag(m_data); });
}

// The pointer came up this frame: the press's up and click, the drag's end, no hover.
void EventSystem::Release(const PointerInput& p_input)
{
    m_data.pressed = false;
    GameObject* press = m_data.pointerPress.Get();
    Execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(m_data); });
    GameObject* clickHandler = FindHandler<IPointerClickHandler>(m_data.currentRaycast.Get());
    if (press != nullptr && press == clickHandler && m_data.eligibleForClick && !p_input.canceled &&
        m_data.pointerPress.Get() == press)
        Execute<IPointerClickHandler>(press, [&](IPointerClickHandler& h) { h.OnPointerClick(m_data); });
    if (m_data.dragging)
        if (GameObject* drag = m_data.pointerDrag.Get())
            Execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(m_data); });
    m_data.pointerPress.Reset();
    m_data.rawPointerPress.Reset();
    m_data.pointerDrag.Reset();
    m_data.dragging = false;
    m_data.eligibleForClick = false;
    UpdateHover(nullptr); // a lifted finger hovers nothing
}

} // namespace engine::ui

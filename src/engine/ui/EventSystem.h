#pragma once
// The UI event dispatcher: each frame it finds the topmost raycast target under the pointer
// and sends the pointer events (enter, exit, down, up, click, drag, scroll) to the handlers
// above it (see PointerHandlers.h). Disabled, it delivers nothing and no UI control reacts.
// Usually one lives for the whole process. With several, the one enabled last is current; when
// it is destroyed, the one enabled before it takes over (see UiSystem::CurrentEventSystem).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerInput.h"

#include <optional>
#include <vector>

namespace engine::ui
{

class EventSystem : public Component
{
  public:
    /// The current dispatcher of p_engine (it may be disabled now), or nullptr when none lives.
    static EventSystem* Current(Engine& p_engine);

    /// Whether the pointer was over a raycast target at the last processed frame
    /// (false while disabled).
    bool IsPointerOverGameObject() const;
    /// The topmost raycast target under the pointer at the last processed frame.
    GameObject* CurrentRaycast() const { return m_data.currentRaycast.Get(); }
    /// Whether the pointer is down now on p_object as the target of a drag it may start (a
    /// finger resting on a scroll view, before or during a drag; false while disabled).
    bool IsHoldingDragTarget(const GameObject& p_object) const
    {
        return IsActiveAndEnabled() && m_data.pressed && m_data.pointerDrag.Get() == &p_object;
    }
    /// Pixels the pointer must travel from the press before a drag begins.
    float GetDragThreshold() const { return m_dragThreshold; }
    void SetDragThreshold(float p_pixels) { m_dragThreshold = p_pixels; }

    /// Handles one frame of pointer input. The UiSystem calls this once per frame (after
    /// input is polled, before Update) while the event system is enabled; tests may call it.
    /// Handlers called from here may disable this event system; the frame is still finished.
    void Process(const PointerInput& p_input);

    /// Another dispatcher was current until now (the UiSystem calls this): forget this one's
    /// own press, drag and hover, and take the pointer as the other one last saw it, so a
    /// finger held across the change is not a new press.
    void TakeOver(bool p_pointerWasPressed)
    {
        m_resetPending = true;
        m_takeOverPressed = p_pointerWasPressed;
    }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    // Process's steps for a pointer that went down, stays down, or came up this frame.
    void Press(const PointerInput& p_input, GameObject* p_hit);
    void Hold(const PointerInput& p_input, GameObject* p_hit);
    void Release(const PointerInput& p_input);
    void DropStalePress();
    void UpdateHover(GameObject* p_target);

    PointerEventData m_data;
    std::vector<Ref<GameObject>> m_hovered; // pointerEnter and its ancestors with enter/exit sent
    bool m_wasPressed = false;
    bool m_resetPending = false;
    std::optional<bool> m_takeOverPressed;
    bool m_hasPosition = false;
    Vec2 m_lastPosition;
    float m_dragThreshold = 10.0f;
};

} // namespace engine::ui

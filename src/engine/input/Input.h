#pragma once
// Touches, mouse and keys for one frame. Platform events (and injected ones) are queued and
// applied in the engine's input step, so every query gives the same answer for the whole frame.
// A change that would hide another in the same frame (a finger that goes down and up between two
// frames, a click inside one frame) is spread over consecutive frames instead of being lost.
#include "engine/core/Subsystem.h"
#include "engine/input/InputEvent.h"
#include "engine/input/KeyCode.h"
#include "engine/input/Touch.h"

#include <array>
#include <functional>
#include <map>
#include <set>
#include <vector>

namespace engine
{

class Input final : public Subsystem
{
  public:
    static constexpr int MOUSE_BUTTONS = 3;

    explicit Input(Engine& p_engine) : Subsystem(p_engine) {}

    // --- Touches (this frame)
    int TouchCount() const { return static_cast<int>(m_touches.size()); }
    /// Touches in the order their fingers went down. Throws std::out_of_range.
    const Touch& GetTouch(int p_index) const { return m_touches.at(static_cast<size_t>(p_index)); }
    const std::vector<Touch>& Touches() const { return m_touches; }
    /// Off: only the first finger is tracked; others are ignored until they lift. Default on.
    bool MultiTouchEnabled() const { return m_multiTouch; }
    void SetMultiTouchEnabled(bool p_enabled) { m_multiTouch = p_enabled; }
    /// On (the default): the left mouse button also acts as a finger, for desktop play.
    bool MouseStandsInForTouch() const { return m_mouseAsTouch; }
    void SetMouseStandsInForTouch(bool p_enabled) { m_mouseAsTouch = p_enabled; }

    // --- Mouse (this frame); buttons 0 left, 1 right, 2 middle
    bool GetMouseButtonDown(int p_button) const
    {
        return Valid(p_button) && m_mouseDown[static_cast<size_t>(p_button)];
    }
    bool GetMouseButton(int p_button) const
    {
        return Valid(p_button) && m_mouseHeld[static_cast<size_t>(p_button)];
    }
    bool GetMouseButtonUp(int p_button) const
    {
        return Valid(p_button) && m_mouseUp[static_cast<size_t>(p_button)];
    }
    /// Screen pixels, origin bottom-left.
    Vec2 MousePosition() const { return m_mousePosition; }
    Vec2 MouseScrollDelta() const { return m_wheel; }

    // --- Keys (this frame)
    bool GetKeyDown(KeyCode p_key) const { return m_keyDown[Index(p_key)]; }
    bool GetKey(KeyCode p_key) const { return m_keyHeld[Index(p_key)]; }
    bool GetKeyUp(KeyCode p_key) const { return m_keyUp[Index(p_key)]; }
    /// The back key (Escape, and the platform back button, which arrives as Escape) went down.
    bool BackKeyDown() const { return GetKeyDown(KeyCode::Escape); }
    bool AnyKeyDown() const;

    // --- Injection: the window, tests, replays and automatic play all feed this queue.
    /// Queues p_event for the next input step. Synthesized events are dropped here.
    void Inject(const InputEvent& p_event);
    void InjectFingerDown(std::int64_t p_finger, Vec2 p_position);
    void InjectFingerMove(std::int64_t p_finger, Vec2 p_position);
    void InjectFingerUp(std::int64_t p_finger, Vec2 p_position);
    void InjectMouseButton(int p_button, bool p_down, Vec2 p_position);
    void InjectMouseMove(Vec2 p_position);
    void InjectMouseWheel(Vec2 p_steps);
    void InjectKey(KeyCode p_key, bool p_down);
    /// Cancels touches and releases buttons and keys at the next input step (focus lost).
    void InjectCancelAll();
    /// Called for every event as it is applied, in order, inside the input step (a replay
    /// recorder keeps them with the frame number). Must not inject events itself.
    void SetEventObserver(std::function<void(const InputEvent&)> p_observer)
    {
        m_observer = std::move(p_observer);
    }
    size_t PendingEventCount() const { return m_queue.size(); }
    /// A left-button press is held back for a later input step: a finger holds the screen, and
    /// the press becomes touch 0 once it lifts.
    bool MousePressWaiting() const;

    void PollInput() override;

  private:
    static constexpr std::int64_t MOUSE_FINGER = INT64_MIN; // the mouse standing in for a finger

    static bool Valid(int p_button) { return p_button >= 0 && p_button < MOUSE_BUTTONS; }
    static size_t Index(KeyCode p_key)
    {
        size_t i = static_cast<size_t>(p_key);
        return i < static_cast<size_t>(KeyCode::COUNT) ? i : 0;
    }
    /// Applies p_event; false when it has to wait for the next frame.
    bool Apply(const InputEvent& p_event);
    // Apply's steps for the mouse's buttons, the keys and a cancel of everything held.
    bool ApplyMouseButtonDown(const InputEvent& p_event);
    bool ApplyMouseButtonUp(const InputEvent& p_event);
    bool ApplyKeyDown(const InputEvent& p_event);
    bool ApplyKeyUp(const InputEvent& p_event);
    bool ApplyCancelAll();
    bool FingerDown(std::int64_t p_finger, Vec2 p_position);
    bool FingerMove(std::int64_t p_finger, Vec2 p_position);
    bool FingerEnd(std::int64_t p_finger, Vec2 p_position, TouchPhase p_phase, bool p_usePosition);
    Touch* FindTouch(std::int64_t p_finger);
    bool RealTouchActive() const;

    std::vector<InputEvent> m_queue;
    std::vector<Touch> m_touches;
    std::vector<std::int64_t> m_touchFingers; // platform id of each touch in m_touches
    std::set<std::int64_t> m_ignoredFingers;
    bool m_multiTouch = true;
    bool m_mouseAsTouch = true;

    std::array<bool, MOUSE_BUTTONS> m_mouseDown{}, m_mouseHeld{}, m_mouseUp{};
    Vec2 m_mousePosition;
    Vec2 m_wheel;
    std::array<bool, static_cast<size_t>(KeyCode::COUNT)> m_keyDown{}, m_keyHeld{}, m_keyUp{};
    std::function<void(const InputEvent&)> m_observer;
};

} // namespace engine

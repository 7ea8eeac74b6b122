/*
 * Turns queued raw events into the touch, mouse and key state that stays fixed for one frame. The
 * injectors only append to m_queue; PollInput then clears last frame's edges and passes the
 * waiting events to Apply in order. A step called by Apply returns true when the event is used up,
 * even if it changed nothing, and false, before touching any state, when it must be retried next
 * frame. m_touches and m_touchFingers are parallel, so an entry must be added to or removed from
 * both together.
 */
#include "engine/input/Input.h"

#include <algorithm>

namespace engine
{

namespace
{
bool IsDown(TouchPhase p_phase)
{
    return p_phase != TouchPhase::Ended && p_phase != TouchPhase::Canceled;
}
} // namespace

bool Input::AnyKeyDown() const
{
    // Slot 0 is skipped because Index sends every out-of-range key code there. Mouse buttons count
    // as keys here.
    return std::any_of(m_keyDown.begin() + 1, m_keyDown.end(), [](bool down) { return down; }) ||
           std::any_of(m_mouseDown.begin(), m_mouseDown.end(), [](bool down) { return down; });
}

// ---------------------------------------------------------------- injection

void Input::Inject(const InputEvent& p_event)
{
    // Dropped before queueing, so neither the frame state nor the observer ever sees a synthesized
    // event.
    if (p_event.synthesized)
        return;
    m_queue.push_back(p_event);
}

void Input::InjectFingerDown(std::int64_t p_finger, Vec2 p_position)
{
    Inject({.type = InputEvent::Type::FingerDown, .finger = p_finger, .position = p_position});
}

void Input::InjectFingerMove(std::int64_t p_finger, Vec2 p_position)
{
    Inject({.type = InputEvent::Type::FingerMove, .finger = p_finger, .position = p_position});
}

void Input::InjectFingerUp(std::int64_t p_finger, Vec2 p_position)
{
    Inject({.type = InputEvent::Type::FingerUp, .finger = p_finger, .position = p_position});
}

void Input::InjectMouseButton(int p_button, bool p_down, Vec2 p_position)
{
    Inject({.type = p_down ? InputEvent::Type::MouseButtonDown : InputEvent::Type::MouseButtonUp,
            .position = p_position,
            .button = p_button});
}

void Input::InjectMouseMove(Vec2 p_position)
{
    Inject({.type = InputEvent::Type::MouseMove, .position = p_position});
}

void Input::InjectMouseWheel(Vec2 p_steps)
{
    Inject({.type = InputEvent::Type::MouseWheel, .wheel = p_steps});
}

void Input::InjectKey(KeyCode p_key, bool p_down)
{
    Inject({.type = p_down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp, .key = p_key});
}

void Input::InjectCancelAll()
{
    Inject({.type = InputEvent::Type::CancelAll});
}

// ---------------------------------------------------------------- the input step

void Input::PollInput()
{
    // Last frame's endings go; what stays down is stationary until an event says otherwise.
    for (size_t i = m_touches.size(); i-- > 0;)
        if (!IsDown(m_touches[i].phase))
        {
            // Going from the back keeps the lower indices valid after an erase, and the same index
            // leaves both vectors so they stay parallel.
            m_touches.erase(m_touches.begin() + static_cast<long>(i));
            m_touchFingers.erase(m_touchFingers.begin() + static_cast<long>(i));
        }
    for (Touch& touch : m_touches)
    {
        // This also replaces Began, which lets a held-back release through. With a down and an up
        // queued together, the first step shows Began, the second shows Ended, and the third
        // removes the touch.
        touch.phase = TouchPhase::Stationary;
        touch.deltaPosition = {};
        touch.moves.clear();
    }
    m_mouseDown.fill(false);
    m_mouseUp.fill(false);
    m_keyDown.fill(false);
    m_keyUp.fill(false);
    m_wheel = {};

    // Apply in order. An event that must wait holds back every later event of its finger,
    // button or key, so that their order survives.
    std::vector<InputEvent> queue;
    // Swapping leaves m_queue empty, so an injection made while events are applied cannot disturb
    // the vector being looped over.
    queue.swap(m_queue);
    std::vector<InputEvent> deferred;
    std::set<std::int64_t> blockedFingers;
    std::set<KeyCode> blockedKeys;
    bool blockedMouse = false;
    bool blockedAll = false;
    for (const InputEvent& event : queue)
    {
        using Type = InputEvent::Type;
        bool isFinger = event.type == Type::FingerDown || event.type == Type::FingerMove ||
                        event.type == Type::FingerUp || event.type == Type::FingerCancel;
        bool isKey = event.type == Type::KeyDown || event.type == Type::KeyUp;
        // Example: for down 7, up 7, down 7, down 8, the first down is applied and the up must
        // wait, so the second down of 7 waits behind it while finger 8 still begins now. Mouse
        // moves and wheel steps share one block with the buttons, and a waiting CancelAll stops
        // everything after it.
        bool blocked = blockedAll || (isFinger && blockedFingers.count(event.finger) > 0) ||
                       (isKey && blockedKeys.count(event.key) > 0) || (!isFinger && !isKey && blockedMouse);
        if (!blocked && Apply(event))
        {
            // Reported in the frame where the event is applied, not where it was injected, so a
            // deferred event is seen once, in its later frame.
            if (m_observer)
                m_observer(event);
            continue;
        }
        deferred.push_back(event);
        if (event.type == Type::CancelAll)
            blockedAll = true;
        else if (isFinger)
            blockedFingers.insert(event.finger);
        else if (isKey)
            blockedKeys.insert(event.key);
        else
            blockedMouse = true;
    }
    // Events injected by the observer (it should not) stay behind the deferred ones.
    deferred.insert(deferred.end(), m_queue.begin(), m_queue.end());
    m_queue = std::move(deferred);
}

bool Input::Apply(const InputEvent& p_event)
{
    using Type = InputEvent::Type;
    switch (p_event.type)
    {
    case Type::FingerDown:
        return FingerDown(p_event.finger, p_event.position);
    case Type::FingerMove:
        return FingerMove(p_event.finger, p_event.position);
    case Type::FingerUp:
        return FingerEnd(p_event.finger, p_event.position, TouchPhase::Ended, true);
    case Type::FingerCancel:
        return FingerEnd(p_event.finger, p_event.position, TouchPhase::Canceled, false);
    case Type::MouseButtonDown:
        return ApplyMouseButtonDown(p_event);
    case Type::MouseButtonUp:
        return ApplyMouseButtonUp(p_event);
    case Type::MouseMove:
        m_mousePosition = p_event.position;
        if (FindTouch(MOUSE_FINGER) != nullptr)
            FingerMove(MOUSE_FINGER, p_event.position);
        return true;
    case Type::MouseWheel:
        m_wheel += p_event.wheel;
        return true;
    case Type::KeyDown:
        return ApplyKeyDown(p_event);
    case Type::KeyUp:
        return ApplyKeyUp(p_event);
    case Type::CancelAll:
        return ApplyCancelAll();
    }
    return true;
}

bool Input::ApplyMouseButtonDown(const InputEvent& p_event)
{
    // An unknown button is used up rather than deferred, since it would otherwise be retried at
    // every step and block the mouse.
    if (!Valid(p_event.button))
        return true;
    size_t b = static_cast<size_t>(p_event.button);
    if (m_mouseHeld[b])
        return true;
    if (m_mouseUp[b])
        return false; // released this frame already: the new press shows next frame
    // While a finger holds the screen the press waits, and becomes touch 0 once it lifts:
    // a click is never lost to it (the automatic player's finger in the window).
    if (p_event.button == 0 && m_mouseAsTouch &&
        (RealTouchActive() || !FingerDown(MOUSE_FINGER, p_event.position)))
        return false;
    m_mouseDown[b] = m_mouseHeld[b] = true;
    m_mousePosition = p_event.position;
    return true;
}

bool Input::ApplyMouseButtonUp(const InputEvent& p_event)
{
    if (!Valid(p_event.button))
        return true;
    size_t b = static_cast<size_t>(p_event.button);
    if (!m_mouseHeld[b])
        return true;
    if (m_mouseDown[b])
        return false; // pressed this frame: the release shows next frame
    // Looks for the touch itself instead of asking m_mouseAsTouch, so a touch begun by the mouse
    // still ends if the setting is switched off during the press.
    if (p_event.button == 0 && FindTouch(MOUSE_FINGER) != nullptr &&
        !FingerEnd(MOUSE_FINGER, p_event.position, TouchPhase::Ended, true))
        return false;
    m_mouseHeld[b] = false;
    m_mouseUp[b] = true;
    m_mousePosition = p_event.position;
    return true;
}

bool Input::ApplyKeyDown(const InputEvent& p_event)
{
    size_t k = Index(p_event.key);
    if (k == 0 || m_keyHeld[k])
        return true; // key repeat
    // Released earlier in this frame: showing the new press now would put both edges in one frame,
    // so it waits.
    if (m_keyUp[k])
        return false;
    m_keyDown[k] = m_keyHeld[k] = true;
    return true;
}

bool Input::ApplyKeyUp(const InputEvent& p_event)
{
    size_t k = Index(p_event.key);
    if (k == 0 || !m_keyHeld[k])
        return true;
    // The mirror case of ApplyKeyDown: a key pressed and released between two frames reports down
    // in one frame and up in the next.
    if (m_keyDown[k])
        return false;
    m_keyHeld[k] = false;
    m_keyUp[k] = true;
    return true;
}

// Ends everything held in a single step, leaving the same up edges and canceled touches that
// separate events would, so readers of the frame state need no special case.
bool Input::ApplyCancelAll()
{
    // Anything that started this frame must be seen starting before it is taken away.
    bool fresh = std::any_of(m_touches.begin(), m_touches.end(),
                             [](const Touch& t) { return t.phase == TouchPhase::Began; }) ||
                 std::any_of(m_mouseDown.begin(), m_mouseDown.end(), [](bool d) { return d; }) ||
                 std::any_of(m_keyDown.begin(), m_keyDown.end(), [](bool d) { return d; });
    if (fresh)
        return false;
    for (Touch& touch : m_touches)
        if (IsDown(touch.phase))
            touch.phase = TouchPhase::Canceled;
    // Forgotten fingers may still send an up later; FingerEnd then finds no touch and uses the
    // event up.
    m_ignoredFingers.clear();
    for (size_t b = 0; b < m_mouseHeld.size(); ++b)
        if (m_mouseHeld[b])
            m_mouseHeld[b] = false, m_mouseUp[b] = true;
    for (size_t k = 0; k < m_keyHeld.size(); ++k)
        if (m_keyHeld[k])
            m_keyHeld[k] = false, m_keyUp[k] = true;
    return true;
}

// Skips touches that have ended, since these stay listed until the next input step. The pointer
// goes into m_touches and is valid only until that vector grows or shrinks.
Touch* Input::FindTouch(std::int64_t p_finger)
{
    for (size_t i = 0; i < m_touches.size(); ++i)
        if (m_touchFingers[i] == p_finger && IsDown(m_touches[i].phase))
            return &m_touches[i];
    return nullptr;
}

bool Input::MousePressWaiting() const
{
    // PollInput puts deferred events back into m_queue, so a held-back press is found there.
    return std::any_of(m_queue.begin(), m_queue.end(),
                       [](const InputEvent& p_event)
                       { return p_event.type == InputEvent::Type::MouseButtonDown && p_event.button == 0; });
}

bool Input::RealTouchActive() const
{
    for (size_t i = 0; i < m_touches.size(); ++i)
        if (m_touchFingers[i] != MOUSE_FINGER && IsDown(m_touches[i].phase))
            return true;
    return false;
}

// Starts a touch, or decides that the finger is ignored or must wait. The checks run from the
// finger's own state to the single-touch rule, and only a finger passing them all gets a new
// entry.
bool Input::FingerDown(std::int64_t p_finger, Vec2 p_position)
{
    if (m_ignoredFingers.count(p_finger) > 0)
        return true;
    if (FindTouch(p_finger) != nullptr)
        return FingerMove(p_finger, p_position); // a lost "up": treat the new "down" as a move
    for (size_t i = 0; i < m_touches.size(); ++i)
        if (m_touchFingers[i] == p_finger)
            return false; // this finger ended this frame; it begins again next frame
    if (!m_multiTouch && !m_touches.empty())
    {
        bool anyDown =
            std::any_of(m_touches.begin(), m_touches.end(), [](const Touch& t) { return IsDown(t.phase); });
        if (anyDown)
        {
            // Remembered until its up, its cancel or a CancelAll, so it does not turn into a touch
            // halfway through when the tracked finger lifts.
            m_ignoredFingers.insert(p_finger);
            return true;
        }
        return false; // the tracked finger lifted this frame; this one becomes touch 0 next frame
    }
    // Takes the smallest id not in the list, where ended touches still hold theirs. With 0 and 1
    // down and 0 lifting, another finger landing in the same frame gets 2, but one landing a frame
    // later gets 0.
    int id = 0;
    while (std::any_of(m_touches.begin(), m_touches.end(), [id](const Touch& t) { return t.fingerId == id; }))
        ++id;
    m_touches.push_back({id, p_position, {}, TouchPhase::Began});
    m_touchFingers.push_back(p_finger);
    return true;
}

bool Input::FingerMove(std::int64_t p_finger, Vec2 p_position)
{
    Touch* touch = FindTouch(p_finger);
    if (touch == nullptr)
        return true; // ignored finger, or a move without a down
    // A move to the same spot leaves the touch Stationary and adds no entry to moves.
    if (p_position == touch->position)
        return true;
    // Several moves in one frame add up: x going 10, 13, 12 gives a delta of 2, while moves keeps
    // both 13 and 12.
    touch->deltaPosition += p_position - touch->position;
    touch->position = p_position;
    touch->moves.push_back(p_position);
    // Began outranks Moved, so a touch that starts and moves in one frame is still seen starting,
    // with its delta already set.
    if (touch->phase != TouchPhase::Began)
        touch->phase = TouchPhase::Moved;
    return true;
}

bool Input::FingerEnd(std::int64_t p_finger, Vec2 p_position, TouchPhase p_phase, bool p_usePosition)
{
    // An ignored finger never had a touch; its lifting only frees the id for a later down.
    if (m_ignoredFingers.erase(p_finger) > 0)
        return true;
    Touch* touch = FindTouch(p_finger);
    if (touch == nullptr)
        return true;
    if (touch->phase == TouchPhase::Began)
        return false; // a tap inside one frame: it ends next frame, so its beginning is seen
    // A lift can carry a last bit of motion, which is added to the delta before the phase changes.
    // A cancel passes false and keeps the last known position.
    if (p_usePosition && p_position != touch->position)
    {
        touch->deltaPosition += p_position - touch->position;
        touch->position = p_position;
        touch->moves.push_back(p_position);
    }
    touch->phase = p_phase;
    return true;
}

} // namespace engine

/*
 * Runs a controller's state machine for one object, which keeps its own parameter values and
 * playhead. Advance enters the default state if there is none, samples a newly entered state, then
 * moves the playhead, samples again, fires the events passed and lastly tries transitions. Game
 * code steers it through parameters, which the transition conditions read, and through Play, whose
 * pose appears at the next Advance. Event handlers can call back into the animator in mid-step, so
 * m_generation counts changes of state, controller and enabling, and a step that finds the count
 * changed stops.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <cmath>

namespace engine
{

namespace
{
const char* TypeName(AnimatorParameterType p_type)
{
    switch (p_type)
    {
    case AnimatorParameterType::Bool:
        return "bool";
    case AnimatorParameterType::Int:
        return "int";
    case AnimatorParameterType::Float:
        return "float";
    case AnimatorParameterType::Trigger:
        return "trigger";
    }
    return "?";
}

// A cap on loops walked in one step, so a huge frame on a tiny looping clip stays cheap.
constexpr double MAX_LOOPS_PER_STEP = 64.0;
} // namespace

// ---------------------------------------------------------------- setup

void Animator::Awake()
{
    ResetParameters();
}

void Animator::OnEnable()
{
    if (!m_registered)
    {
        GetEngine().GetSubsystem<AnimationSystem>().Register(*this);
        m_registered = true;
    }
    // State -1 makes the next Advance enter the default state; m_values is not touched, which is
    // how parameters survive a disable.
    if (!m_keepStateOnDisable)
        m_state = -1;
    ++m_generation;
}

void Animator::OnDisable()
{
    if (m_registered)
    {
        // The subsystem pointer may be null, and then there is no list left to leave.
        if (auto* system = GetEngine().FindSubsystem<AnimationSystem>())
            system->Unregister(*this);
        m_registered = false;
    }
    ++m_generation;
}

void Animator::SetController(std::shared_ptr<const AnimatorController> p_controller)
{
    m_controller = std::move(p_controller);
    // The bound curves hold raw pointers to clips and bindings that the old controller may have
    // been the last to keep alive, so they must go with it.
    m_bound.clear();
    m_state = -1;
    ++m_generation;
    ResetParameters();
}

void Animator::SetController(const std::string& p_path)
{
    SetController(GetEngine().GetSubsystem<AnimationSystem>().GetController(p_path));
}

void Animator::ResetParameters()
{
    m_values.clear();
    if (!m_controller)
        return;
    // Filled in the controller's own order, so one index serves both m_values and Parameters();
    // conditions and state parameters rely on that.
    for (const AnimatorParameter& parameter : m_controller->Parameters())
        m_values.push_back({parameter.defaultFloat, parameter.defaultInt, parameter.defaultBool});
}

// ---------------------------------------------------------------- parameters

int Animator::Parameter(const std::string& p_name, AnimatorParameterType p_type, bool p_forWrite) const
{
    const std::string controller = m_controller ? m_controller->Name() : std::string("(none)");
    int index = m_controller ? m_controller->FindParameter(p_name) : -1;
    if (index < 0)
    {
        // The key names the controller and the parameter but not the object, so objects sharing a
        // controller share one warning.
        Log::WarningOnce("animator-parameter:" + controller + ":" + p_name, "animator on \"",
                         GetGameObject().GetName(), "\": controller ", controller, " has no parameter \"",
                         p_name, "\"");
        return -1;
    }
    AnimatorParameterType actual = m_controller->Parameters()[index].type;
    if (actual != p_type)
    {
        Log::WarningOnce("animator-parameter-type:" + controller + ":" + p_name, "animator on \"",
                         GetGameObject().GetName(), "\": parameter \"", p_name, "\" is a ", TypeName(actual),
                         ", not a ", TypeName(p_type), p_forWrite ? " (ignored)" : "");
        return -1;
    }
    return index;
}

void Animator::SetBool(const std::string& p_name, bool p_value)
{
    if (int i = Parameter(p_name, AnimatorParameterType::Bool, true); i >= 0)
        m_values[i].b = p_value;
}

bool Animator::GetBool(const std::string& p_name) const
{
    int i = Parameter(p_name, AnimatorParameterType::Bool, false);
    return i >= 0 && m_values[i].b;
}

void Animator::SetInteger(const std::string& p_name, int p_value)
{
    if (int i = Parameter(p_name, AnimatorParameterType::Int, true); i >= 0)
        m_values[i].i = p_value;
}

int Animator::GetInteger(const std::string& p_name) const
{
    int i = Parameter(p_name, AnimatorParameterType::Int, false);
    return i >= 0 ? m_values[i].i : 0;
}

void Animator::SetFloat(const std::string& p_name, float p_value)
{
    if (int i = Parameter(p_name, AnimatorParameterType::Float, true); i >= 0)
        m_values[i].f = p_value;
}

float Animator::GetFloat(const std::string& p_name) const
{
    int i = Parameter(p_name, AnimatorParameterType::Float, false);
    return i >= 0 ? m_values[i].f : 0.0f;
}

void Animator::SetTrigger(const std::string& p_name)
{
    if (int i = Parameter(p_name, AnimatorParameterType::Trigger, true); i >= 0)
        m_values[i].b = true;
}

void Animator::ResetTrigger(const std::string& p_name)
{
    if (int i = Parameter(p_name, AnimatorParameterType::Trigger, true); i >= 0)
        m_values[i].b = false;
}

bool Animator::HasParameter(const std::string& p_name) const
{
    return m_controller && m_controller->FindParameter(p_name) >= 0;
}

// ---------------------------------------------------------------- state queries

const std::string& Animator::CurrentStateName() const
{
    static const std::string s_none;
    if (!m_controller)
        return s_none;
    // Before the first Advance there is no current state yet, so the default state, which that
    // step will enter, answers instead.
    int state = m_state >= 0 ? m_state : m_controller->DefaultState();
    return m_controller->States()[state].name;
}

float Animator::CurrentStateLength() const
{
    if (!m_controller)
        return 0.0f;
    const AnimatorState& state =
        m_controller->States()[m_state >= 0 ? m_state : m_controller->DefaultState()];
    float length = state.clip ? state.clip->Length() : 0.0f;
    // A 2 second clip at state speed 0.5 lasts 4 seconds. At speed 0 the plain clip length is
    // returned, which avoids a division by zero; a speed parameter is not counted.
    return state.speed > 0.0f ? length / state.speed : length;
}

float Animator::CurrentNormalizedTime() const
{
    if (!m_controller || m_state < 0)
        return 0.0f;
    const AnimatorState& state = m_controller->States()[m_state];
    float length = state.clip ? state.clip->Length() : 0.0f;
    // The playhead is not wrapped at the clip's end, so 5 seconds into a looping 2 second clip
    // gives 2.5.
    return length > 0.0f ? static_cast<float>(m_time / length) : 0.0f;
}

void Animator::Play(const std::string& p_state, float p_normalizedTime)
{
    int index = m_controller ? m_controller->FindState(p_state) : -1;
    if (index < 0)
    {
        Log::WarningOnce("animator-state:" + (m_controller ? m_controller->Name() : std::string()) + ":" +
                             p_state,
                         "animator on \"", GetGameObject().GetName(), "\": no state \"", p_state, "\"");
        return;
    }
    const AnimatorState& state = m_controller->States()[index];
    float length = state.clip ? state.clip->Length() : 0.0f;
    // 0.5 on a 2 second clip starts at 1 second. The state's cycle offset plays no part here,
    // unlike in a start through a transition or as default state.
    Enter(index, static_cast<double>(p_normalizedTime) * length);
}

// ---------------------------------------------------------------- playback

void Animator::Enter(int p_state, double p_time)
{
    // Clearing m_entered makes the next Advance sample the state and fire the events at its start
    // time; the new generation ends any step that is still under way.
    m_state = p_state;
    m_time = p_time < 0.0 ? 0.0 : p_time;
    m_entered = false;
    ++m_generation;
}

double Animator::StateRate() const
{
    const AnimatorState& state = m_controller->States()[m_state];
    double rate = state.speed;
    // A negative parameter counts as 0, because the event window and the exit-time test both
    // expect a playhead that does not move backwards.
    if (state.speedParameter >= 0)
        rate *= std::max(0.0f, m_values[state.speedParameter].f);
    return rate;
}

double Animator::StartTime(const AnimatorState& p_state) const
{
    if (!p_state.clip)
        return 0.0;
    double offset = p_state.cycleOffset;
    if (p_state.cycleOffsetParameter >= 0)
        offset += m_values[p_state.cycleOffsetParameter].f;
    // An offset of 0.75 plus a parameter of 0.5 makes 1.25: a looping state wraps it to 0.25, or
    // 0.5 seconds into a 2 second clip, while any other state is held at 1, the clip's end.
    // Wrapping also takes -0.25 to 0.75.
    if (p_state.loop)
        offset -= std::floor(offset);
    else
        offset = std::clamp(offset, 0.0, 1.0);
    return offset * p_state.clip->Length();
}

bool Animator::StillRunning(unsigned long p_generation) const
{
    // The counter catches changes made through this class; the other two tests cover an object
    // that is switched off or about to be destroyed.
    return m_generation == p_generation && IsActiveAndEnabled() && !GetGameObject().IsDestroyPending();
}

void Animator::Advance(float p_deltaTime)
{
    if (!m_controller || m_inEvent)
        return;
    if (m_state < 0)
    {
        int initial = m_controller->DefaultState();
        Enter(initial, StartTime(m_controller->States()[initial]));
    }
    // Taken after the Enter above, which bumps the counter; an earlier copy would make the first
    // step look interrupted.
    unsigned long generation = m_generation;
    if (!m_entered)
    {
        // Set before the events fire: a handler that calls Play clears the flag again, and setting
        // it afterwards would lose the new state's entry.
        m_entered = true;
        const AnimatorState& state = m_controller->States()[m_state];
        // Comes before the speed check below, so an animator at speed 0 still samples its entry
        // pose.
        Sample(state, m_time);
        if (!FireEvents(state, m_time, m_time, true))
            return;
    }
    if (m_speed <= 0.0f || p_deltaTime <= 0.0f)
        return;

    const AnimatorState& state = m_controller->States()[m_state];
    double from = m_time;
    double to = from + static_cast<double>(p_deltaTime) * m_speed * StateRate();
    // Stored before the events fire, so handlers that ask for the time see the new one and a Play
    // from a handler is not overwritten.
    m_time = to;
    Sample(state, to);
    // Once a handler has changed the state, from and to no longer belong to the current one and
    // must not reach the transitions.
    if (!FireEvents(state, from, to, false) || !StillRunning(generation))
        return;
    TryTransitions(from, to);
}

// Conditions are joined by "and", and an empty list holds, which leaves the exit time, if there is
// one, to decide alone.
bool Animator::ConditionsHold(const AnimatorTransition& p_transition) const
{
    for (const AnimatorCondition& condition : p_transition.conditions)
    {
        const ParameterValue& value = m_values[condition.parameter];
        AnimatorParameterType type = m_controller->Parameters()[condition.parameter].type;
        float number = type == AnimatorParameterType::Int ? static_cast<float>(value.i) : value.f;
        bool holds = false;
        switch (condition.mode)
        {
        case ConditionMode::If:
            holds = value.b;
            break;
        case ConditionMode::IfNot:
            holds = !value.b;
            break;
        case ConditionMode::Greater:
            holds = number > condition.threshold;
            break;
        case ConditionMode::Less:
            holds = number < condition.threshold;
            break;
        case ConditionMode::Equals:
            // The threshold is rounded to the nearest whole number, so 2.6 compares as 3. Only int
            // parameters get here, since AddTransition refuses these modes for the other types.
            holds = value.i == static_cast<int>(std::lround(condition.threshold));
            break;
        case ConditionMode::NotEqual:
            holds = value.i != static_cast<int>(std::lround(condition.threshold));
            break;
        }
        if (!holds)
            return false;
    }
    return true;
}

// The caller must have checked that exitTime is set, as it is dereferenced here. Times are
// measured in clip lengths, with p_from and p_to as the step's two ends.
bool Animator::ExitTimeReached(const AnimatorTransition& p_transition, double p_from, double p_to) const
{
    const AnimatorState& state = m_controller->States()[m_state];
    double length = state.clip ? state.clip->Length() : 0.0;
    if (length <= 0.0)
        return true; // an empty state is over at once
    double exit = *p_transition.exitTime;
    double n0 = p_from / length, n1 = p_to / length;
    // With exit 0.75, a step from 1.7 to 1.8 lengths gives floor(1.05) = 1 against floor(0.95) = 0
    // and passes. The next step, 1.8 to 1.9, gives 1 against 1 and fails, so the chance returns
    // only at 2.75.
    if (state.loop && exit < 1.0)
        return std::floor(n1 - exit) > std::floor(n0 - exit); // crossed k + exit for some k
    // Stays true once reached, so a condition that turns true later still passes. In a looping
    // state an exit of 2.5 means two and a half loops after time 0.
    return n1 >= exit;
}

// Takes the first transition that passes, in list order, and at most one per step. AddTransition
// puts the any-state ones first, so they win over the state's own.
bool Animator::TryTransitions(double p_from, double p_to)
{
    for (const AnimatorTransition& transition : m_controller->Transitions())
    {
        if (transition.from != m_state && transition.from != -1)
            continue;
        // Without this, an any-state transition whose bool stays true would restart its own target
        // at every step.
        if (transition.from == -1 && transition.to == m_state && !transition.canTransitionToSelf)
            continue;
        if (!ConditionsHold(transition))
            continue;
        if (transition.exitTime && !ExitTimeReached(transition, p_from, p_to))
            continue;
        // Triggers are used up only now that the exit time has passed too, so one set early waits
        // for it. Those tested by other transitions stay set.
        for (const AnimatorCondition& condition : transition.conditions)
            if (m_controller->Parameters()[condition.parameter].type == AnimatorParameterType::Trigger)
                m_values[condition.parameter].b = false;
        const AnimatorState& target = m_controller->States()[transition.to];
        Enter(transition.to, StartTime(target));
        // The entry pose and events are handled right here, so the next Advance must not repeat
        // them. It has to follow Enter, which clears the flag, and precede the events, whose
        // handlers may call Play.
        m_entered = true;
        Sample(target, m_time);
        FireEvents(target, m_time, m_time, true);
        return true;
    }
    return false;
}

bool Animator::FireEvents(const AnimatorState& p_state, double p_from, double p_to, bool p_inclusive)
{
    if (!p_state.clip || p_state.clip->Events().empty())
        return true;
    const AnimationClip& clip = *p_state.clip;
    double length = clip.Length();
    unsigned long generation = m_generation;

    auto fire = [&](const AnimationEvent& p_event)
    {
        // Makes an Advance called by the handler return at once. The flag is cleared on the
        // throwing path as well, or the animator would stay frozen after an exception.
        m_inEvent = true;
        bool handled = false;
        try
        {
            handled = GetGameObject().InvokeOperation(p_event.function, p_event.args);
        }
        catch (...)
        {
            m_inEvent = false;
            throw;
        }
        m_inEvent = false;
        if (!handled)
            Log::WarningOnce("animation-event:" + GetGameObject().GetName() + ":" + p_event.function,
                             "animation event \"", p_event.function, "\" of clip ", clip.Name(),
                             ": no component of \"", GetGameObject().GetName(), "\" has that operation");
        // Asked after each event, so the old state's remaining events are skipped once a handler
        // has changed the state.
        return StillRunning(generation);
    };
    auto inWindow = [&](double p_at, double p_lo, double p_hi)
    { return (p_inclusive ? p_at >= p_lo : p_at > p_lo) && p_at <= p_hi; };

    if (!p_state.loop || length <= 0.0)
    {
        // Both ends are held at the clip's end. In a 2 second clip a step from 1.9 to 2.3 covers
        // times after 1.9 up to 2.0, and the next step has lo = hi and returns, so an event at 2.0
        // fires once. The inclusive call on entry passes with lo = hi on purpose.
        double lo = std::min(p_from, length), hi = std::min(p_to, length);
        if (!p_inclusive && lo >= hi)
            return true;
        for (const AnimationEvent& event : clip.Events())
            if (inWindow(event.time, lo, hi) && !fire(event))
                return false;
        return true;
    }

    // Each cycle shifts the events by whole clip lengths. In a 2 second clip, a step from 1.5 to
    // 4.5 walks cycles 0 to 2, and an event at 0.5 lands at 0.5, 2.5 and 4.5, of which the last
    // two fire.
    double first = std::floor(p_from / length);
    // Past the cap, events of the remaining cycles are dropped, though the playhead has already
    // moved the full distance.
    double last = std::min(std::floor(p_to / length), first + MAX_LOOPS_PER_STEP);
    for (double cycle = first; cycle <= last; cycle += 1.0)
        for (const AnimationEvent& event : clip.Events())
            if (inWindow(cycle * length + event.time, p_from, p_to) && !fire(event))
                return false;
    return true;
}

} // namespace engine

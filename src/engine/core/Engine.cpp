/*
 * Drives the game frame by frame: Tick advances the clock, then runs input, fixed physics steps,
 * updates, coroutines, animation and drawing, and ends with deferred destruction and scene
 * changes. A component waits in m_pendingStart until RunPendingStarts calls its Start, and
 * ForEachLive passes over it until then. Walks go by index over the count at entry, because
 * callbacks may add components or subsystems. Errors thrown by guarded callbacks end up in
 * HandleCallbackError, which counts them and either logs or rethrows.
 */
#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace engine
{

namespace
{
// Caps the physics work of one frame; time owed beyond it may be dropped, so fixed time can fall
// behind scaled time.
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
} // namespace

Engine::Engine(std::unique_ptr<Resources> p_resources) : m_resources(std::move(p_resources))
{
    m_scenes.push_back(std::make_unique<Scene>(Scene::PERSISTENT_INDEX, "DontDestroyOnLoad"));
    m_scenes.push_back(std::make_unique<Scene>(-1, "Untitled"));
    m_activeScene = m_scenes.back().get();
}

// Rethrowing is switched off first because an exception leaving a destructor ends the process;
// callback errors during the teardown are logged instead.
Engine::~Engine()
{
    // Scenes go first, while the subsystems their components talk to still exist.
    m_rethrowErrors = false;
    // The list is emptied from the back, and a scene stays in it until DestroyScene has returned.
    while (m_scenes.size() > 0)
    {
        DestroyScene(*m_scenes.back());
        m_scenes.pop_back();
    }
    m_listeners.clear();
}

// ---------------------------------------------------------------- frame loop

void Engine::Tick(double p_frameSeconds, bool p_draw)
{
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point p_from, Clock::time_point p_to)
    { return std::chrono::duration<double>(p_to - p_from).count(); };
    const Clock::time_point start = Clock::now();
    ++m_time.m_frameCount;
    // A negative frame time becomes 0 and a long stall is cut to MAXIMUM_DELTA, for both clocks.
    // With a time scale of 0.5, a clamped frame of 0.02 s adds 0.02 to unscaled time and 0.01 to
    // scaled time.
    double frame = std::clamp(p_frameSeconds, 0.0, Time::MAXIMUM_DELTA);
    m_time.m_unscaledDeltaTime = static_cast<float>(frame);
    m_time.m_unscaledTime += frame;
    double scaled = frame * m_time.m_timeScale;
    m_time.m_deltaTime = static_cast<float>(scaled);
    m_time.m_time += scaled;

    ForEachSubsystem("input", [&](Subsystem& p_subsystem) { p_subsystem.PollInput(); });

    // Runs before the fixed steps so that a component that is ready gets its Start before its
    // first FixedUpdate.
    RunPendingStarts();
    m_time.m_fixedAccumulator += scaled;
    const Clock::time_point stepsStart = Clock::now();
    RunFixedSteps();
    const Clock::time_point stepsEnd = Clock::now();
    // A pass handles only what was pending when it began, so components created by a Start in the
    // last pass get their turn here, ahead of Update.
    RunPendingStarts();

    ForEachLive("Update", [](Component& c) { c.Update(); });

    // Neither this loop nor StepCoroutines looks at m_enabled; what holds a routine back is an
    // inactive or dying owner.
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = m_components[i];
        if (component != nullptr && !component->m_coroutines.empty())
            component->StepCoroutines();
    }

    // Placed between Update and LateUpdate, so LateUpdate can still adjust what animation has set.
    // The step is scaled time, so a time scale of 0 passes 0.
    ForEachSubsystem("animation", [&](Subsystem& p_subsystem) { p_subsystem.Animate(m_time.m_deltaTime); });

    ForEachLive("LateUpdate", [](Component& c) { c.LateUpdate(); });

    const Clock::time_point drawStart = Clock::now();
    if (p_draw)
        ForEachSubsystem("render", [&](Subsystem& p_subsystem) { p_subsystem.Render(); });
    const Clock::time_point drawEnd = Clock::now();

    // Destruction waits until the callbacks and the drawing of this frame are over, so nothing
    // before this point loses an object it is using.
    FlushDestroys();
    ProcessSceneChanges();
    ForEachSubsystem("end of frame", [&](Subsystem& p_subsystem) { p_subsystem.EndFrame(); });
    const Clock::time_point end = Clock::now();
    m_frameCosts.physics = seconds(stepsStart, stepsEnd);
    m_frameCosts.draw = seconds(drawStart, drawEnd);
    // Update is whatever physics and drawing leave over: 10 ms in all with 2 for physics and 3 for
    // drawing gives 5. The max keeps rounding from making it negative.
    m_frameCosts.update = std::max(0.0, seconds(start, end) - m_frameCosts.physics - m_frameCosts.draw);
}

void Engine::RunFixedSteps()
{
    int steps = 0;
    // With 2.5 steps owed, two run and half a step stays for the next frame. The epsilon lets a
    // sum that rounding left just short of a full step still count as one.
    while (m_time.m_fixedAccumulator + Time::STEP_EPSILON >= Time::FIXED_STEP)
    {
        // Reached only when a further step is due after the eighth: with 9.5 steps owed, 8 run and
        // the other 1.5 are discarded.
        if (steps == MAX_FIXED_STEPS_PER_FRAME)
        {
            m_time.m_fixedAccumulator = 0.0; // a slow frame must not spiral
            break;
        }
        ++steps;
        m_time.m_fixedAccumulator -= Time::FIXED_STEP;
        m_time.m_fixedTime += Time::FIXED_STEP;
        m_time.m_inFixedStep = true;
        // FixedUpdate comes before FixedStep so that its changes are in place for the same step,
        // and events are delivered once that step is done.
        ForEachSubsystem("physics step", [&](Subsystem& p_subsystem) { p_subsystem.BeginFixedStep(); });
        ForEachLive("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        ForEachSubsystem("physics step",
                         [&](Subsystem& p_subsystem) { p_subsystem.FixedStep(Time::FIXED_STEP); });
        ForEachSubsystem("physics events",
                         [&](Subsystem& p_subsystem) { p_subsystem.DeliverFixedStepEvents(); });
        m_time.m_inFixedStep = false;
        // Cleaning up and starting after each step means the next step of the same frame already
        // works with the changed set of components.
        FlushDestroys();
        RunPendingStarts();
    }
    // A step taken thanks to the epsilon can leave the accumulator slightly below zero.
    if (m_time.m_fixedAccumulator < 0.0)
        m_time.m_fixedAccumulator = 0.0;
    // The fraction of a step still owed: half a step left over gives 0.5. Subsystems receive it
    // even in a frame where no step ran.
    double alpha = std::clamp(m_time.m_fixedAccumulator / Time::FIXED_STEP, 0.0, 1.0);
    m_time.m_fixedAlpha = static_cast<float>(alpha);
    ForEachSubsystem("physics step", [&](Subsystem& p_subsystem) { p_subsystem.EndFixedSteps(alpha); });
}

template <typename F> void Engine::ForEachSubsystem(const char* p_what, F&& p_call)
{
    // By index over the count at entry: a hook's callback may make a subsystem (game state is
    // made on first use), which joins from the next walk on.
    size_t count = m_subsystems.size();
    // Each call has its own Guard, so when errors are only logged, one failing subsystem does not
    // keep the rest from running.
    for (size_t i = 0; i < count; ++i)
        Guard(p_what, [&] { p_call(*m_subsystems[i]); });
}

template <typename F> void Engine::ForEachLive(const char* p_what, F&& p_call)
{
    // Index loop over the count at entry: components created by callbacks wait for their Start.
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        // The state is read right before each call, so a component that an earlier callback in
        // this walk disabled or destroyed is skipped. Empty slots are null.
        Component* component = m_components[i];
        if (component == nullptr || !component->m_started || !component->m_enabled ||
            component->m_destroyPending)
            continue;
        GameObject& object = component->GetGameObject();
        if (object.m_destroyPending || !object.ActiveInHierarchy())
            continue;
        Guard(p_what, [&] { p_call(*component); });
    }
}

void Engine::RunPendingStarts()
{
    // Components wait here while inactive or disabled; they can only become ready to start
    // through a registration, an Awake or an OnEnable, so with none since the last pass there
    // is nothing to do.
    if (m_pendingStart.empty() || m_startsCheckedAt == m_startReadiness)
        return;
    // Noted before any Start runs, so a registration made inside one leaves the two counters
    // different and the next pass looks again.
    m_startsCheckedAt = m_startReadiness;
    // Refs are held because one Start may remove a component further down the list. After the
    // swap, newcomers collect in the emptied member and wait for the next pass.
    std::vector<Ref<Component>> pending;
    pending.swap(m_pendingStart);
    for (auto& ref : pending)
    {
        Component* component = ref.Get();
        if (component == nullptr || component->m_started || component->m_destroyPending)
            continue;
        if (!component->m_awoken || !component->IsActiveAndEnabled() ||
            component->GetGameObject().m_destroyPending)
        {
            m_pendingStart.push_back(ref);
            continue;
        }
        // Set before the call, so a Start that throws is not repeated and the component still gets
        // its updates.
        component->m_started = true;
        Guard("Start", [&] { component->Start(); });
    }
}

// Must be called while an exception is being handled: the bare throw rethrows the current one, and
// without one the process would terminate.
void Engine::HandleCallbackError(const char* p_what)
{
    ++m_callbackErrors;
    if (m_rethrowErrors)
        throw;
    // Throwing again inside a try sorts the error by type, so the message can be logged when it is
    // a std::exception.
    try
    {
        throw;
    }
    catch (const std::exception& error)
    {
        Log::Error("in ", p_what, ": ", error.what());
    }
    catch (...)
    {
        Log::Error("in ", p_what, ": unknown error");
    }
}

// ---------------------------------------------------------------- application events

void Engine::SendApplicationPause(bool p_paused)
{
    // The observer hears of the event before the components do. They need only be awake and
    // active, so one still waiting for its Start is told too.
    if (m_applicationObserver)
        m_applicationObserver(ApplicationEvent::Pause, p_paused);
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = m_components[i]; c != nullptr && c->m_awoken && c->IsActiveAndEnabled())
            Guard("OnApplicationPause", [&] { c->OnApplicationPause(p_paused); });
}

void Engine::SendApplicationFocus(bool p_focused)
{
    if (m_applicationObserver)
        m_applicationObserver(ApplicationEvent::Focus, p_focused);
    // Components added by a callback during this walk lie beyond the count and do not get this
    // event.
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = m_components[i]; c != nullptr && c->m_awoken && c->IsActiveAndEnabled())
            Guard("OnApplicationFocus", [&] { c->OnApplicationFocus(p_focused); });
}

} // namespace engine

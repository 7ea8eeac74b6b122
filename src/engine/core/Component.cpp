/*
 * Links a component to its object and engine, runs its coroutines and keeps its named operations.
 * StartCoroutine runs a routine up to its first wait and stores it; the engine's frame loop then
 * calls StepCoroutines to resume it. Stopping only sets a mark, and the end of a stepping pass
 * erases marked entries. Calls that reach the object or the engine use m_gameObject unchecked, so
 * the component must be attached first.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

#include <algorithm>

namespace engine
{

namespace
{
// Shared by all components and raised before use, so the first id is 1 and 0 is left to mean "not
// started".
CoroutineId s_nextCoroutineId = 0;
}

Component::~Component()
{
    // SIZE_MAX means the component holds no registry slot, so there is nothing to unregister.
    if (m_gameObject != nullptr && m_registryIndex != SIZE_MAX)
        m_gameObject->GetEngine().UnregisterComponent(*this);
}

Transform& Component::GetTransform() const
{
    return m_gameObject->GetTransform();
}

Engine& Component::GetEngine() const
{
    return m_gameObject->GetEngine();
}

const Time& Component::GetTime() const
{
    return m_gameObject->GetEngine().GetTime();
}

bool Component::IsActiveAndEnabled() const
{
    return m_enabled && !m_destroyPending && m_gameObject->ActiveInHierarchy();
}

void Component::SetEnabled(bool p_enabled)
{
    if (m_enabled == p_enabled)
        return;
    m_enabled = p_enabled;
    // The flag is already stored, so a component that is not awake yet or sits on an inactive
    // object just keeps the new value without a callback.
    if (!m_awoken || m_destroyPending || !m_gameObject->ActiveInHierarchy())
        return;
    if (p_enabled)
        GetEngine().CallEnable(*this);
    else
        GetEngine().CallDisable(*this);
}

CoroutineId Component::StartCoroutine(Coroutine p_routine)
{
    if (!p_routine.Valid())
        return 0;
    if (!m_gameObject->ActiveInHierarchy())
    {
        Log::Warning("coroutine not started: \"", m_gameObject->GetName(), "\" is inactive");
        return 0;
    }
    auto entry = std::make_unique<RunningCoroutine>();
    entry->id = ++s_nextCoroutineId;
    entry->routine = std::move(p_routine);
    // The entry is held by pointer, so this address stays good if the routine starts another
    // coroutine and the vector grows.
    RunningCoroutine* running = entry.get();
    m_coroutines.push_back(std::move(entry));
    // Starts as true so that a routine whose Step throws counts as finished when the engine only
    // logs the error.
    bool done = true;
    GetEngine().Guard("coroutine", [&] { done = running->routine.Step(GetTime()); });
    if (done)
        running->stopped = true;
    return running->id;
}

void Component::StopCoroutine(CoroutineId p_id)
{
    // Only marked here: the coroutine may be the one running right now. The engine's
    // coroutine pass destroys stopped ones.
    for (auto& entry : m_coroutines)
        if (entry->id == p_id)
            entry->stopped = true;
}

void Component::StopAllCoroutines()
{
    for (auto& entry : m_coroutines)
        entry->stopped = true;
}

bool Component::IsCoroutineRunning(CoroutineId p_id) const
{
    return std::any_of(m_coroutines.begin(), m_coroutines.end(),
                       [p_id](const auto& entry) { return entry->id == p_id && !entry->stopped; });
}

void Component::StepCoroutines()
{
    // A nested pass would erase entries the outer loop is still walking.
    if (m_steppingCoroutines)
        return;
    m_steppingCoroutines = true;
    // Coroutines started during this pass have already run to their first wait, so they are left
    // for the next one.
    size_t count = m_coroutines.size();
    for (size_t i = 0; i < count; ++i)
    {
        RunningCoroutine* entry = m_coroutines[i].get();
        if (entry->stopped)
            continue;
        // An earlier step may have destroyed or deactivated the object; the remaining routines are
        // then not resumed.
        if (m_destroyPending || !m_gameObject->ActiveInHierarchy())
            break;
        bool done = true;
        GetEngine().Guard("coroutine", [&] { done = entry->routine.Step(GetTime()); });
        if (done)
            entry->stopped = true;
    }
    m_steppingCoroutines = false;
    // Erasing an entry destroys its coroutine frame, so it waits until no routine of this pass is
    // running.
    std::erase_if(m_coroutines, [](const auto& entry) { return entry->stopped; });
}

void Component::RegisterOperation(const std::string& p_name, Operation p_operation)
{
    // Replacing in place keeps names unique, so the first match in InvokeOperation is the only
    // one.
    for (auto& [name, operation] : m_operations)
    {
        if (name == p_name)
        {
            operation = std::move(p_operation);
            return;
        }
    }
    m_operations.emplace_back(p_name, std::move(p_operation));
}

bool Component::InvokeOperation(const std::string& p_name, const OperationArgs& p_args)
{
    for (auto& [name, operation] : m_operations)
    {
        if (name == p_name)
        {
            Operation call = operation; // the operation may re-register itself
            call(p_args);
            return true;
        }
    }
    return false;
}

} // namespace engine

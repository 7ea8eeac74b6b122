/*
 * Keeps the registry of live components and runs their Awake, OnEnable and OnDisable in step with
 * construction and activation. A newly registered component is awoken at once, or waits in
 * m_awakeQueue while a builder runs and is awoken when the outermost EndConstruction drains the
 * queue. The m_awoken and m_enableCalled flags on the component keep repeated passes over a tree
 * from doubling its callbacks. Removal leaves null slots in the registry and the type lists until
 * CompactRegistry closes the gaps, so whoever walks them must skip nulls.
 */
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <stdexcept>

// The component registry and the lifecycle callbacks: Awake, OnEnable and OnDisable as objects
// are made, activated and deactivated.

namespace engine
{

void Engine::RegisterComponent(Component& p_component)
{
    p_component.m_registryIndex = m_components.size();
    m_components.push_back(&p_component);
    for (size_t list = 0; list < m_typeLists.size(); ++list)
        if (m_typeLists[list].matches(&p_component))
        {
            m_typeLists[list].components.push_back(&p_component);
            p_component.m_typeLists.push_back(list);
        }
    m_pendingStart.emplace_back(&p_component);
    ++m_startReadiness;
    if (Constructing())
        m_awakeQueue.emplace_back(&p_component);
    else
        AwakeAndEnable(p_component);
}

void Engine::UnregisterComponent(Component& p_component)
{
    // The slot is nulled, not erased, so the m_registryIndex of the other components stays right
    // until the next compaction.
    if (p_component.m_registryIndex < m_components.size() &&
        m_components[p_component.m_registryIndex] == &p_component)
        m_components[p_component.m_registryIndex] = nullptr;
    p_component.m_registryIndex = SIZE_MAX;
    for (size_t list : p_component.m_typeLists)
    {
        std::vector<Component*>& components = m_typeLists[list].components;
        // The newest go first most often (lines, effects): look from the back.
        auto it = std::find(components.rbegin(), components.rend(), &p_component);
        if (it != components.rend())
            *it = nullptr;
    }
    p_component.m_typeLists.clear();
    m_registryDirty = true;
}

const std::vector<Component*>& Engine::ComponentsOfType(std::type_index p_type,
                                                        bool (*p_matches)(const Component*)) const
{
    auto it = m_typeListIndex.find(p_type);
    if (it != m_typeListIndex.end())
        return m_typeLists[it->second].components;
    // Components remember this position in their own m_typeLists, so lists must not be removed or
    // reordered. The returned reference holds only until another type is first asked for, as
    // growing m_typeLists may move its elements.
    size_t list = m_typeLists.size();
    TypeList& created = m_typeLists.emplace_back(TypeList{p_matches, {}});
    for (Component* component : m_components)
        if (component != nullptr && p_matches(component))
        {
            created.components.push_back(component);
            component->m_typeLists.push_back(list);
        }
    m_typeListIndex.emplace(p_type, list);
    return created.components;
}

void Engine::CompactRegistry()
{
    if (!m_registryDirty)
        return;
    // Slides live entries down in place and keeps creation order: with [A, null, C], C moves from
    // slot 2 to slot 1 and its m_registryIndex becomes 1.
    size_t out = 0;
    for (Component* component : m_components)
    {
        if (component == nullptr)
            continue;
        component->m_registryIndex = out;
        m_components[out++] = component;
    }
    m_components.resize(out);
    for (TypeList& list : m_typeLists)
        std::erase(list.components, nullptr);
    m_registryDirty = false;
}

void Engine::AwakeAndEnable(Component& p_component)
{
    ++m_startReadiness;
    GameObject& object = p_component.GetGameObject();
    // A component on an inactive object stays unawoken here; ActivateTree brings it back once the
    // object is active.
    if (p_component.m_destroyPending || object.m_destroyPending || !object.ActiveInHierarchy())
        return;
    if (!p_component.m_awoken)
    {
        // Set before the call, so an Awake that leads back here, or that throws, is not run a
        // second time.
        p_component.m_awoken = true;
        Guard("Awake", [&] { p_component.Awake(); });
    }
    // Checked again because Awake may have disabled or destroyed the component, or deactivated its
    // object.
    if (p_component.m_enabled && !p_component.m_destroyPending && object.ActiveInHierarchy())
        CallEnable(p_component);
}

void Engine::CallEnable(Component& p_component)
{
    ++m_startReadiness;
    if (p_component.m_enableCalled)
        return;
    p_component.m_enableCalled = true;
    Guard("OnEnable", [&] { p_component.OnEnable(); });
}

void Engine::CallDisable(Component& p_component)
{
    // Only a component whose OnEnable was called gets OnDisable, so the two stay paired however
    // often a tree is deactivated.
    if (!p_component.m_enableCalled)
        return;
    p_component.m_enableCalled = false;
    Guard("OnDisable", [&] { p_component.OnDisable(); });
}

void Engine::ActivateTree(GameObject& p_object)
{
    if (!p_object.ActiveInHierarchy())
        return;
    // Copies: callbacks may add components or children.
    std::vector<Ref<Component>> components;
    for (size_t i = 1; i < p_object.m_components.size(); ++i)
        components.emplace_back(p_object.m_components[i].get());
    for (auto& ref : components)
    {
        Component* component = ref.Get();
        if (component == nullptr)
            continue;
        if (!component->m_awoken && Constructing())
            continue; // the construction queue awakes it
        AwakeAndEnable(*component);
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : p_object.GetTransform().Children())
        children.emplace_back(&child->GetGameObject());
    // A child switched off by its own m_activeSelf stays inactive together with everything below
    // it.
    for (auto& ref : children)
        if (GameObject* child = ref.Get(); child != nullptr && child->m_activeSelf)
            ActivateTree(*child);
}

void Engine::DeactivateTree(GameObject& p_object)
{
    std::vector<Ref<Component>> components;
    for (size_t i = 1; i < p_object.m_components.size(); ++i)
        components.emplace_back(p_object.m_components[i].get());
    for (auto& ref : components)
    {
        if (Component* component = ref.Get())
        {
            CallDisable(*component);
            component->StopAllCoroutines();
        }
    }
    std::vector<Ref<GameObject>> children;
    for (Transform* child : p_object.GetTransform().Children())
        children.emplace_back(&child->GetGameObject());
    for (auto& ref : children)
        if (GameObject* child = ref.Get(); child != nullptr && child->m_activeSelf)
            DeactivateTree(*child);
}

void Engine::EndConstruction()
{
    // Only the outermost construction awakes anything: a Build inside a builder takes the depth
    // from 2 to 1 and returns here, and the outer one reaches 0 and drains the queue.
    if (--m_constructionDepth > 0)
        return;
    while (!m_awakeQueue.empty())
    {
        std::vector<Ref<Component>> queue;
        // Swapped out first, since an Awake may build more objects and add to m_awakeQueue while
        // this batch is being walked.
        queue.swap(m_awakeQueue);
        for (auto& ref : queue)
            if (Component* component = ref.Get())
                AwakeAndEnable(*component);
    }
}

} // namespace engine

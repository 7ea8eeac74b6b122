#include "engine/core/Engine.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace engine
{

namespace
{
constexpr int MAX_FIXED_STEPS_PER_FRAME = 8;
constexpr double STEP_EPSILON = 1e-9;

void CollectTree(GameObject& p_object, std::vector<GameObject*>& p_out)
{
    p_out.push_back(&p_object);
    for (Transform* child : p_object.GetTransform().Children())
        CollectTree(child->GetGameObject(), p_out);
}
} // namespace

Engine::Engine(std::unique_ptr<Resources> p_resources) : m_resources(std::move(p_resources))
{
    m_scenes.push_back(std::make_unique<Scene>(Scene::PERSISTENT_INDEX, "DontDestroyOnLoad"));
    m_scenes.push_back(std::make_unique<Scene>(-1, "Untitled"));
    m_activeScene = m_scenes.back().get();
}

Engine::~Engine()
{
    // Scenes go first, while the subsystems their components talk to still exist.
    m_rethrowErrors = false;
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
    auto seconds = [](Clock::time_point p_from, Clock::time_point p_to) { return std::chrono::duration<double>(p_to - p_from).count(); };
    const Clock::time_point start = Clock::now();
    ++m_time.m_frameCount;
    double frame = std::clamp(p_frameSeconds, 0.0, Time::MAXIMUM_DELTA);
    m_time.m_unscaledDeltaTime = static_cast<float>(frame);
    m_time.m_unscaledTime += frame;
    double scaled = frame * m_time.m_timeScale;
    m_time.m_deltaTime = static_cast<float>(scaled);
    m_time.m_time += scaled;

    for (auto& subsystem : m_subsystems)
        Guard("input", [&] { subsystem->PollInput(); });

    RunPendingStarts();
    m_time.m_fixedAccumulator += scaled;
    const Clock::time_point stepsStart = Clock::now();
    RunFixedSteps();
    const Clock::time_point stepsEnd = Clock::now();
    RunPendingStarts();

    ForEachLive("Update", [](Component& c) { c.Update(); });

    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = m_components[i];
        if (component != nullptr && !component->m_coroutines.empty())
            component->StepCoroutines();
    }

    for (auto& subsystem : m_subsystems)
        Guard("animation", [&] { subsystem->Animate(m_time.m_deltaTime); });

    ForEachLive("LateUpdate", [](Component& c) { c.LateUpdate(); });

    const Clock::time_point drawStart = Clock::now();
    if (p_draw)
        for (auto& subsystem : m_subsystems)
            Guard("render", [&] { subsystem->Render(); });
    const Clock::time_point drawEnd = Clock::now();

    FlushDestroys();
    ProcessSceneChanges();
    for (auto& subsystem : m_subsystems)
        Guard("end of frame", [&] { subsystem->EndFrame(); });
    const Clock::time_point end = Clock::now();
    m_frameCosts.physics = seconds(stepsStart, stepsEnd);
    m_frameCosts.draw = seconds(drawStart, drawEnd);
    m_frameCosts.update = std::max(0.0, seconds(start, end) - m_frameCosts.physics - m_frameCosts.draw);
}

void Engine::RunFixedSteps()
{
    int steps = 0;
    while (m_time.m_fixedAccumulator + STEP_EPSILON >= Time::FIXED_STEP)
    {
        if (steps == MAX_FIXED_STEPS_PER_FRAME)
        {
            m_time.m_fixedAccumulator = 0.0; // a slow frame must not spiral
            break;
        }
        ++steps;
        m_time.m_fixedAccumulator -= Time::FIXED_STEP;
        m_time.m_fixedTime += Time::FIXED_STEP;
        m_time.m_inFixedStep = true;
        for (auto& subsystem : m_subsystems)
            Guard("physics step", [&] { subsystem->BeginFixedStep(); });
        ForEachLive("FixedUpdate", [](Component& c) { c.FixedUpdate(); });
        for (auto& subsystem : m_subsystems)
            Guard("physics step", [&] { subsystem->FixedStep(Time::FIXED_STEP); });
        for (auto& subsystem : m_subsystems)
            Guard("physics events", [&] { subsystem->DeliverFixedStepEvents(); });
        m_time.m_inFixedStep = false;
        FlushDestroys();
        RunPendingStarts();
    }
    if (m_time.m_fixedAccumulator < 0.0)
        m_time.m_fixedAccumulator = 0.0;
    double alpha = std::clamp(m_time.m_fixedAccumulator / Time::FIXED_STEP, 0.0, 1.0);
    m_time.m_fixedAlpha = static_cast<float>(alpha);
    for (auto& subsystem : m_subsystems)
        Guard("physics step", [&] { subsystem->EndFixedSteps(alpha); });
}

template <typename F> void Engine::ForEachLive(const char* p_what, F&& p_call)
{
    // Index loop over the count at entry: components created by callbacks wait for their Start.
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
    {
        Component* component = m_components[i];
        if (component == nullptr || !component->m_started || !component->m_enabled || component->m_destroyPending)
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
    m_startsCheckedAt = m_startReadiness;
    std::vector<Ref<Component>> pending;
    pending.swap(m_pendingStart);
    for (auto& ref : pending)
    {
        Component* component = ref.Get();
        if (component == nullptr || component->m_started || component->m_destroyPending)
            continue;
        if (!component->m_awoken || !component->IsActiveAndEnabled() || component->GetGameObject().m_destroyPending)
        {
            m_pendingStart.push_back(ref);
            continue;
        }
        component->m_started = true;
        Guard("Start", [&] { component->Start(); });
    }
}

void Engine::HandleCallbackError(const char* p_what)
{
    ++m_callbackErrors;
    if (m_rethrowErrors)
        throw;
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

// ---------------------------------------------------------------- lifecycle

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

const std::vector<Component*>& Engine::ComponentsOfType(std::type_index p_type, bool (*p_matches)(const Component*)) const
{
    auto it = m_typeListIndex.find(p_type);
    if (it != m_typeListIndex.end())
        return m_typeLists[it->second].components;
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
    if (p_component.m_destroyPending || object.m_destroyPending || !object.ActiveInHierarchy())
        return;
    if (!p_component.m_awoken)
    {
        p_component.m_awoken = true;
        Guard("Awake", [&] { p_component.Awake(); });
    }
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
    if (--m_constructionDepth > 0)
        return;
    while (!m_awakeQueue.empty())
    {
        std::vector<Ref<Component>> queue;
        queue.swap(m_awakeQueue);
        for (auto& ref : queue)
            if (Component* component = ref.Get())
                AwakeAndEnable(*component);
    }
}

// ---------------------------------------------------------------- objects

GameObject& Engine::NewObject(Scene& p_scene, const std::string& p_name)
{
    p_scene.m_objects.push_back(std::make_unique<GameObject>(*this, p_scene, p_name));
    return *p_scene.m_objects.back();
}

GameObject& Engine::CreateObject(const std::string& p_name, Transform* p_parent)
{
    Scene& scene = p_parent != nullptr ? p_parent->GetGameObject().GetScene() : *m_activeScene;
    GameObject& object = NewObject(scene, p_name);
    if (p_parent != nullptr)
        object.GetTransform().SetParent(p_parent, false);
    return object;
}

GameObject& Engine::Build(const std::string& p_name, const TemplateBuilder& p_builder, Transform* p_parent)
{
    BeginConstruction();
    try
    {
        GameObject& root = CreateObject(p_name, p_parent);
        p_builder(root);
        EndConstruction();
        return root;
    }
    catch (...)
    {
        EndConstruction();
        throw;
    }
}

GameObject& Engine::Instantiate(const std::string& p_template, Transform* p_parent, bool p_worldPositionStays)
{
    return InstantiateWith(p_template, p_parent, [&](GameObject& p_root) {
        if (p_parent != nullptr)
            p_root.GetTransform().SetParent(p_parent, p_worldPositionStays);
    });
}

GameObject& Engine::Instantiate(const std::string& p_template, Vec3 p_position, float p_rotation, Transform* p_parent)
{
    return InstantiateWith(p_template, p_parent, [&](GameObject& p_root) {
        if (p_parent != nullptr)
            p_root.GetTransform().SetParent(p_parent, true);
        p_root.GetTransform().SetPosition(p_position);
        p_root.GetTransform().SetRotation(p_rotation);
    });
}

GameObject& Engine::InstantiateWith(const std::string& p_template, Transform* p_parent,
                                    const std::function<void(GameObject&)>& p_place)
{
    const TemplateBuilder& builder = m_resources->GetTemplate(p_template);
    std::string name = p_template.substr(p_template.find_last_of('/') + 1);
    // Placed before EndConstruction, so Awake already sees the final parent and position.
    BeginConstruction();
    try
    {
        GameObject& root = NewObject(p_parent != nullptr ? p_parent->GetGameObject().GetScene() : *m_activeScene, name);
        builder(root);
        p_place(root);
        EndConstruction();
        return root;
    }
    catch (...)
    {
        EndConstruction();
        throw;
    }
}

void Engine::MarkForDestroy(GameObject& p_object)
{
    p_object.m_destroyPending = true;
    for (Transform* child : p_object.GetTransform().Children())
        MarkForDestroy(child->GetGameObject());
}

void Engine::Destroy(GameObject& p_object)
{
    if (p_object.m_destroyPending)
        return;
    MarkForDestroy(p_object);
    m_destroyQueue.emplace_back(&p_object);
}

void Engine::Destroy(Component& p_component)
{
    if (dynamic_cast<Transform*>(&p_component) != nullptr)
    {
        Log::Warning("a Transform cannot be destroyed on its own (\"", p_component.GetGameObject().GetName(), "\")");
        return;
    }
    if (p_component.m_destroyPending)
        return;
    p_component.m_destroyPending = true;
    m_componentDestroyQueue.emplace_back(&p_component);
}

void Engine::Destroy(GameObject& p_object, double p_delay)
{
    if (p_delay <= 0.0)
    {
        Destroy(p_object);
        return;
    }
    m_timedDestroys.push_back({Ref<GameObject>(&p_object), m_time.m_time + p_delay});
}

void Engine::FlushDestroys()
{
    if (!m_timedDestroys.empty())
    {
        std::vector<TimedDestroy> timed;
        timed.swap(m_timedDestroys);
        for (auto& entry : timed)
        {
            if (GameObject* object = entry.object.Get())
            {
                if (entry.at <= m_time.m_time + STEP_EPSILON)
                    Destroy(*object);
                else
                    m_timedDestroys.push_back(entry);
            }
        }
    }
    while (!m_destroyQueue.empty() || !m_componentDestroyQueue.empty())
    {
        std::vector<Ref<Component>> components;
        components.swap(m_componentDestroyQueue);
        for (auto& ref : components)
        {
            Component* component = ref.Get();
            if (component == nullptr)
                continue;
            GameObject& object = component->GetGameObject();
            if (object.m_destroyPending)
                continue; // goes with its object
            CallDisable(*component);
            if (component->m_awoken)
                Guard("OnDestroy", [&] { component->OnDestroy(); });
            auto& list = object.m_components;
            auto it = std::find_if(list.begin(), list.end(), [&](const auto& c) { return c.get() == component; });
            if (it != list.end())
                list.erase(it);
        }
        std::vector<Ref<GameObject>> objects;
        objects.swap(m_destroyQueue);
        for (auto& ref : objects)
            if (GameObject* object = ref.Get())
                DestroyNow(*object);
    }
    CompactRegistry();
}

void Engine::DestroyNow(GameObject& p_object)
{
    std::vector<GameObject*> tree;
    CollectTree(p_object, tree);
    for (GameObject* object : tree)
        object->m_destroyPending = true;

    std::vector<Ref<GameObject>> refs(tree.begin(), tree.end());
    for (auto& ref : refs)
        if (GameObject* object = ref.Get())
            for (size_t i = 1; i < object->m_components.size(); ++i)
                CallDisable(*object->m_components[i]);
    for (auto& ref : refs)
    {
        GameObject* object = ref.Get();
        if (object == nullptr)
            continue;
        for (size_t i = 1; i < object->m_components.size(); ++i)
        {
            Component* component = object->m_components[i].get();
            component->StopAllCoroutines();
            if (component->m_awoken)
                Guard("OnDestroy", [&] { component->OnDestroy(); });
        }
    }
    if (!refs.front())
        return;

    Transform& transform = p_object.GetTransform();
    if (transform.m_parent != nullptr)
    {
        std::erase(transform.m_parent->m_children, &transform);
        transform.m_parent = nullptr;
        GameObject::HierarchyChanged();
    }
    // Children go before their parents. Callbacks may have re-parented things, so collect again.
    tree.clear();
    CollectTree(p_object, tree);
    for (auto it = tree.rbegin(); it != tree.rend(); ++it)
    {
        GameObject* object = *it;
        object->GetTransform().m_children.clear();
        auto& owned = object->m_scene->m_objects;
        auto found = std::find_if(owned.begin(), owned.end(), [&](const auto& o) { return o.get() == object; });
        if (found != owned.end())
        {
            std::unique_ptr<GameObject> doomed = std::move(*found);
            owned.erase(found);
            doomed.reset();
        }
    }
}

void Engine::DestroyScene(Scene& p_scene)
{
    p_scene.m_loaded = false;
    // Objects created by OnDestroy callbacks of this scene are destroyed too.
    while (!p_scene.m_objects.empty())
    {
        std::vector<Ref<GameObject>> roots;
        for (const auto& object : p_scene.m_objects)
            if (object->GetTransform().Parent() == nullptr)
                roots.emplace_back(object.get());
        for (auto& ref : roots)
            if (GameObject* root = ref.Get())
                DestroyNow(*root);
    }
    CompactRegistry();
}

void Engine::MoveToScene(GameObject& p_object, Scene& p_target)
{
    std::vector<GameObject*> tree;
    CollectTree(p_object, tree);
    for (GameObject* object : tree)
    {
        Scene& source = *object->m_scene;
        if (&source == &p_target)
            continue;
        auto found = std::find_if(source.m_objects.begin(), source.m_objects.end(),
                                  [&](const auto& o) { return o.get() == object; });
        if (found == source.m_objects.end())
            continue;
        p_target.m_objects.push_back(std::move(*found));
        source.m_objects.erase(found);
        object->m_scene = &p_target;
    }
}

void Engine::DontDestroyOnLoad(GameObject& p_object)
{
    GameObject& root = p_object.GetTransform().Root().GetGameObject();
    if (&root != &p_object)
        Log::Warning("DontDestroyOnLoad on \"", p_object.GetName(), "\" keeps its root \"", root.GetName(), "\"");
    MoveToScene(root, *m_scenes.front());
}

GameObject* Engine::Find(const std::string& p_name) const
{
    for (const auto& scene : m_scenes)
        for (const auto& object : scene->m_objects)
            if (object->GetName() == p_name && !object->m_destroyPending && object->ActiveInHierarchy())
                return object.get();
    return nullptr;
}

// ---------------------------------------------------------------- scenes

void Engine::RegisterScene(int p_index, const std::string& p_name, SceneBuilder p_builder)
{
    m_sceneRegistry[p_index] = SceneEntry{p_name, std::move(p_builder)};
}

void Engine::LoadScene(int p_index, LoadSceneMode p_mode) { LoadSceneAsync(p_index, p_mode); }

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int p_index, LoadSceneMode p_mode)
{
    if (m_sceneRegistry.count(p_index) == 0)
        throw std::out_of_range("no scene with index " + std::to_string(p_index));
    auto operation = std::make_shared<AsyncOperation>();
    m_pendingLoads.push_back({p_index, p_mode, operation});
    return operation;
}

std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(int p_index)
{
    auto operation = std::make_shared<AsyncOperation>();
    m_pendingUnloads.push_back({p_index, operation});
    return operation;
}

std::vector<Scene*> Engine::LoadedScenes() const
{
    std::vector<Scene*> scenes;
    for (const auto& scene : m_scenes)
        scenes.push_back(scene.get());
    return scenes;
}

Scene* Engine::GetSceneByIndex(int p_index) const
{
    for (const auto& scene : m_scenes)
        if (scene->Index() == p_index)
            return scene.get();
    return nullptr;
}

void Engine::ProcessSceneChanges()
{
    auto removeScene = [this](Scene* p_scene) {
        DestroyScene(*p_scene);
        bool wasActive = m_activeScene == p_scene;
        std::erase_if(m_scenes, [&](const auto& s) { return s.get() == p_scene; });
        if (wasActive)
        {
            if (m_scenes.size() < 2)
                m_scenes.push_back(std::make_unique<Scene>(-1, "Untitled"));
            m_activeScene = m_scenes.back().get();
        }
    };

    std::vector<PendingUnload> unloads;
    unloads.swap(m_pendingUnloads);
    for (auto& unload : unloads)
    {
        if (Scene* scene = GetSceneByIndex(unload.index); scene != nullptr && scene->Index() != Scene::PERSISTENT_INDEX)
            removeScene(scene);
        unload.operation->isDone = true;
    }

    std::vector<PendingLoad> loads;
    loads.swap(m_pendingLoads);
    for (auto& load : loads)
    {
        const SceneEntry& entry = m_sceneRegistry.at(load.index);
        if (load.mode == LoadSceneMode::Single)
        {
            m_time.SetSpeed(1); // fast-forward belongs to the screen that asked for it
            std::vector<Scene*> doomed;
            for (auto& scene : m_scenes)
                if (scene->Index() != Scene::PERSISTENT_INDEX)
                    doomed.push_back(scene.get());
            for (Scene* scene : doomed)
            {
                DestroyScene(*scene);
                std::erase_if(m_scenes, [&](const auto& s) { return s.get() == scene; });
            }
        }
        m_scenes.push_back(std::make_unique<Scene>(load.index, entry.name));
        Scene& scene = *m_scenes.back();
        Scene* previousActive = load.mode == LoadSceneMode::Additive ? m_activeScene : nullptr;
        m_activeScene = &scene;
        BeginConstruction();
        try
        {
            entry.builder(*this, scene);
        }
        catch (...)
        {
            EndConstruction();
            HandleCallbackError("scene build");
        }
        if (m_constructionDepth > 0)
            EndConstruction();
        if (previousActive != nullptr)
            m_activeScene = previousActive;
        load.operation->isDone = true;

        std::erase_if(m_listeners, [](const Listener& l) { return l.owned && l.owner.expired(); });
        std::vector<Listener> listeners = m_listeners;
        for (auto& listener : listeners)
        {
            if (listener.owned && listener.owner.expired())
                continue;
            Guard("scene loaded", [&] { listener.callback(scene, load.mode); });
        }
        FlushDestroys();
    }
    CompactRegistry();
}

int Engine::AddSceneLoadedListener(SceneLoadedListener p_listener, const Object* p_owner)
{
    Listener listener{m_nextListenerId++, std::move(p_listener), p_owner != nullptr, {}};
    if (p_owner != nullptr)
        listener.owner = p_owner->LifeToken();
    m_listeners.push_back(std::move(listener));
    return m_listeners.back().id;
}

void Engine::RemoveSceneLoadedListener(int p_id)
{
    std::erase_if(m_listeners, [p_id](const Listener& l) { return l.id == p_id; });
}

// ---------------------------------------------------------------- application events

void Engine::SendApplicationPause(bool p_paused)
{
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
    size_t count = m_components.size();
    for (size_t i = 0; i < count; ++i)
        if (Component* c = m_components[i]; c != nullptr && c->m_awoken && c->IsActiveAndEnabled())
            Guard("OnApplicationFocus", [&] { c->OnApplicationFocus(p_focused); });
}

} // namespace engine

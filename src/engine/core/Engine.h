#pragma once
// The component engine: owns scenes, objects, time, the frame loop and the subsystems.
// One Engine per game process (tests make as many as they like; nothing here is global).
//
// Frame order (Tick): input poll; fixed steps (FixedUpdate of every component, the physics
// step, its buffered trigger/contact events, deferred destroys); interpolating bodies drawn
// between their last two steps; Start of components created since; Update; coroutines; animators; LateUpdate;
// render; deferred destroys; pending scene loads and unloads. Start also runs before the fixed steps, so a
// component always gets Start before its first FixedUpdate or Update.
#include "engine/core/GameObject.h"
#include "engine/core/Layers.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Subsystem.h"
#include "engine/core/Time.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace engine
{

/// Builds a scene's objects (in construction mode: Awake runs when the builder returns).
using SceneBuilder = std::function<void(Engine&, Scene&)>;

/// Progress of an asynchronous scene load or unload; done at the end of the frame that did it.
struct AsyncOperation
{
    bool isDone = false;
};

/// What one frame of Tick spent, in seconds of the wall clock.
struct FrameCosts
{
    /// The fixed steps: FixedUpdate, the physics step and its events.
    double physics = 0.0;
    /// Input, starts, Update, coroutines, animation, LateUpdate and the end of the frame.
    double update = 0.0;
    /// The render step.
    double draw = 0.0;
};

class Engine
{
  public:
    /// p_resources: where resources are looked up (the asset folder and the content registries).
    explicit Engine(std::unique_ptr<Resources> p_resources = std::make_unique<Resources>());
    /// Destroys every scene (OnDisable/OnDestroy run) and then the subsystems.
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // --- Frame loop
    /// Runs one frame of p_frameSeconds unscaled time (clamped to Time::MAXIMUM_DELTA). Without
    /// p_draw the render step is left out: a frame fast-forward runs but the window never shows.
    void Tick(double p_frameSeconds, bool p_draw = true);
    Time& GetTime() { return m_time; }
    const Time& GetTime() const { return m_time; }
    /// What the last Tick spent.
    const FrameCosts& LastFrameCosts() const { return m_frameCosts; }
    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    /// When set, an exception escaping a callback propagates out of Tick instead of being
    /// logged (tests and headless checks use this to fail loudly). Default: log and go on.
    void SetRethrowCallbackErrors(bool p_rethrow) { m_rethrowErrors = p_rethrow; }
    /// Exceptions caught in callbacks so far.
    int CallbackErrorCount() const { return m_callbackErrors; }

    // --- Objects
    /// A new empty object in p_parent's scene (or the active scene), at the parent's origin.
    GameObject& CreateObject(const std::string& p_name, Transform* p_parent = nullptr);
    /// Runs a registered template. With a parent, p_worldPositionStays keeps the template's own
    /// placement in world space; otherwise its placement is taken as local to the parent.
    GameObject& Instantiate(const std::string& p_template, Transform* p_parent = nullptr,
                            bool p_worldPositionStays = false);
    GameObject& Instantiate(const std::string& p_template, Vec3 p_position, float p_rotation,
                            Transform* p_parent = nullptr);
    /// Builds an object tree with p_builder in construction mode (Awake after it returns).
    GameObject& Build(const std::string& p_name, const TemplateBuilder& p_builder,
                      Transform* p_parent = nullptr);
    /// Marks the object (with its children) or the component; removal happens after the step.
    void Destroy(GameObject& p_object);
    void Destroy(Component& p_component);
    /// Destroys the object once p_delay seconds of scaled time have passed.
    void Destroy(GameObject& p_object, double p_delay);
    /// Moves a root object (and its children) into the persistent scene.
    void DontDestroyOnLoad(GameObject& p_object);
    /// First active object with that name in any loaded scene, or nullptr.
    GameObject* Find(const std::string& p_name) const;
    /// Every component of type T on active objects, in creation order. The engine keeps the
    /// components of each type asked for, so a search walks those, not every component.
    template <typename T> std::vector<T*> FindObjectsOfType() const
    {
        static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
        const std::vector<Component*>& candidates =
            ComponentsOfType(typeid(T), [](const Component* p_component)
                             { return dynamic_cast<const T*>(p_component) != nullptr; });
        std::vector<T*> result;
        for (Component* component : candidates)
            if (component != nullptr && !component->m_destroyPending &&
                component->GetGameObject().ActiveInHierarchy())
                result.push_back(static_cast<T*>(component));
        return result;
    }

    // --- Scenes
    void RegisterScene(int p_index, const std::string& p_name, SceneBuilder p_builder);
    /// Loads at the end of this frame. Single unloads every scene but the persistent one.
    void LoadScene(int p_index, LoadSceneMode p_mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int p_index, LoadSceneMode p_mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int p_index);
    /// Runs every pending load and unload now (used between frames, never inside callbacks).
    void ProcessSceneChanges();
    Scene& ActiveScene() const { return *m_activeScene; }
    void SetActiveScene(Scene& p_scene) { m_activeScene = &p_scene; }
    /// Loaded scenes in load order, the persistent one first.
    std::vector<Scene*> LoadedScenes() const;
    Scene* GetSceneByIndex(int p_index) const;
    using SceneLoadedListener = std::function<void(Scene&, LoadSceneMode)>;
    /// Called after a scene was built and awoken. With p_owner, the listener goes away with it.
    int AddSceneLoadedListener(SceneLoadedListener p_listener, const Object* p_owner = nullptr);
    void RemoveSceneLoadedListener(int p_id);

    // --- Application events (from the window)
    void SendApplicationPause(bool p_paused);
    void SendApplicationFocus(bool p_focused);
    enum class ApplicationEvent
    {
        Pause,
        Focus,
    };
    /// Told of every application event before the components are (a recording keeps them).
    void SetApplicationEventObserver(std::function<void(ApplicationEvent, bool)> p_observer)
    {
        m_applicationObserver = std::move(p_observer);
    }

    // --- Services
    Resources& GetResources() { return *m_resources; }
    const Resources& GetResources() const { return *m_resources; }
    Layers& GetLayers() { return m_layers; }
    const Layers& GetLayers() const { return m_layers; }

    /// The subsystem of type T, created (with this engine) on first request.
    template <typename T> T& GetSubsystem()
    {
        if (T* existing = FindSubsystem<T>())
            return *existing;
        auto created = std::make_unique<T>(*this);
        T& ref = *created;
        m_subsystemIndex[std::type_index(typeid(T))] = created.get();
        m_subsystems.push_back(std::move(created));
        return ref;
    }
    template <typename T> T* FindSubsystem() const
    {
        auto it = m_subsystemIndex.find(std::type_index(typeid(T)));
        return it == m_subsystemIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    /// Runs p_call, logging (or rethrowing, see SetRethrowCallbackErrors) what it throws.
    template <typename F> void Guard(const char* p_what, F&& p_call)
    {
        try
        {
            p_call();
        }
        catch (...)
        {
            HandleCallbackError(p_what);
        }
    }

  private:
    friend class Component;
    friend class GameObject;
    friend class Transform;

    struct SceneEntry
    {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingLoad
    {
        int index;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct PendingUnload
    {
        int index;
        std::shared_ptr<AsyncOperation> operation;
    };
    struct Listener
    {
        int id;
        SceneLoadedListener callback;
        bool owned;
        std::weak_ptr<char> owner;
    };
    struct TimedDestroy
    {
        Ref<GameObject> object;
        double at;
    };

    // Lifecycle plumbing used by GameObject and Component.
    void RegisterComponent(Component& p_component);
    void UnregisterComponent(Component& p_component);
    void AwakeAndEnable(Component& p_component);
    void ActivateTree(GameObject& p_object);
    void DeactivateTree(GameObject& p_object);
    void CallEnable(Component& p_component);
    void CallDisable(Component& p_component);
    void BeginConstruction() { ++m_constructionDepth; }
    void EndConstruction();
    bool Constructing() const { return m_constructionDepth > 0; }

    GameObject& NewObject(Scene& p_scene, const std::string& p_name);
    GameObject& InstantiateWith(const std::string& p_template, Transform* p_parent,
                                const std::function<void(GameObject&)>& p_place);
    void MarkForDestroy(GameObject& p_object);
    void FlushDestroys();
    void DestroyNow(GameObject& p_object);
    void DestroyScene(Scene& p_scene);
    void MoveToScene(GameObject& p_object, Scene& p_target);
    void RunPendingStarts();
    void RunFixedSteps();
    template <typename F> void ForEachLive(const char* p_what, F&& p_call);
    template <typename F> void ForEachSubsystem(const char* p_what, F&& p_call);
    void HandleCallbackError(const char* p_what);
    void CompactRegistry();
    /// The live components that p_matches accepts (with nulls where some were destroyed since),
    /// in creation order; the list is built on the first request and kept up to date after.
    const std::vector<Component*>& ComponentsOfType(std::type_index p_type,
                                                    bool (*p_matches)(const Component*)) const;

    std::unique_ptr<Resources> m_resources;
    Layers m_layers;
    Time m_time;
    FrameCosts m_frameCosts;
    std::vector<std::unique_ptr<Scene>> m_scenes; // [0] is the persistent scene
    Scene* m_activeScene = nullptr;
    std::map<int, SceneEntry> m_sceneRegistry;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<PendingUnload> m_pendingUnloads;
    std::vector<Listener> m_listeners;
    int m_nextListenerId = 1;

    std::vector<Component*> m_components; // every live component in creation order
    bool m_registryDirty = false;
    struct TypeList
    {
        bool (*matches)(const Component*);
        std::vector<Component*> components; // creation order; null where one was destroyed
    };
    // Each type FindObjectsOfType was asked for: a component joins the lists it matches when it
    // is registered (Component::m_typeLists says which) and leaves them when it goes.
    mutable std::vector<TypeList> m_typeLists;
    mutable std::map<std::type_index, size_t> m_typeListIndex;
    std::vector<Ref<Component>> m_awakeQueue;
    std::vector<Ref<Component>> m_pendingStart;
    // Counts what can make a waiting component ready to start; RunPendingStarts skips its pass
    // while the count is what it was at the last one.
    uint64_t m_startReadiness = 0;
    uint64_t m_startsCheckedAt = UINT64_MAX;
    std::vector<Ref<GameObject>> m_destroyQueue;
    std::vector<Ref<Component>> m_componentDestroyQueue;
    std::vector<TimedDestroy> m_timedDestroys;
    int m_constructionDepth = 0;

    std::vector<std::unique_ptr<Subsystem>> m_subsystems;
    std::map<std::type_index, Subsystem*> m_subsystemIndex;

    std::function<void(ApplicationEvent, bool)> m_applicationObserver;
    bool m_quitRequested = false;
    bool m_rethrowErrors = false;
    int m_callbackErrors = 0;
};

} // namespace engine
